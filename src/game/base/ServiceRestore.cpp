/*
 * Copies saved values from a unit's record into whichever of these services the unit has; a
 * missing service is passed over. Troop production, the factory and the workshop go through their
 * init functions, while mining values are set directly on each component that offers the service.
 */
#include "game/base/ServiceRestore.h"

#include "game/base/Base.h"
#include "game/base/PlayerHoldings.h"
#include "game/base/UnitData.h"
#include "game/units/platforms/ExtractorPlatform.h"
#include "game/units/platforms/HovercraftPlatform.h"
#include "game/units/services/AttackUnitProduction.h"
#include "game/units/services/AttackUnitUpgrading.h"
#include "game/units/services/Mining.h"
#include "game/units/services/UnitProductionCycles.h"
#include "game/world/entity/Unit.h"

namespace game {

void RestoreUnitServices(Base& base, const UnitObject& unit, const zun::DataStorage& record) {
    using namespace unit_data;
    Unit* held = unit ? GetUnit(unit) : nullptr;
    if (!held) return;
    if (auto troops = held->GetService<Service_AttackUnitProduction>()) {
        // The lookup may run after this call, so it holds the base weakly and finds it again each
        // time; with the base or its platforms gone, the level is 1.
        zun::WeakObject weak_base = base.GetObject()->GetPtr();
        InitAttackUnitProductionService(*troops, record, [weak_base](const std::string& platform) {
            zun::ObjectPtr object = weak_base.lock();
            Base* found = object ? Base::Of(*object) : nullptr;
            PlayerAttackPlatform* platforms = found ? found->GetPlayerAttackPlatforms() : nullptr;
            return platforms ? platforms->GetPlatformLevel(platform) : 1;
        });
    }
    // CreateUnitData writes this key only when the factory's design names a platform, so without
    // it the service is left as it is.
    if (auto factory = held->GetService<Service_DefensiveUnitProduction>();
        factory && record.HasData(kDefensiveUnitSheme)) {
        std::shared_ptr<IPlatform> platform = held->GetPlatform();
        InitDefensiveUnitProductionService(*factory, record, platform ? platform->GetLevel() : 1);
    }
    if (auto workshop = held->GetService<Service_AttackUnitUpgrading>()) InitAttackUnitUpgrading(*workshop, record);
    for (const std::shared_ptr<IComponent>& component :
         held->GetComponentsWithServices({std::string(Service_Mining::kName)})) {
        auto* extractor = dynamic_cast<Component_ExtractorPlatform*>(component.get());
        auto* mining = component->GetService<Service_Mining>();
        // A time that the record lacks is not set at all, so the extractor keeps the one it has.
        if (extractor && record.HasValue(kStartMiningTime))
            extractor->SetStartMiningTime(record.FindFloat(kStartMiningTime));
        if (extractor && record.HasValue(kFinishMiningTime))
            extractor->SetFinishMiningTime(record.FindFloat(kFinishMiningTime));
        if (mining && record.HasValue(kResourceName)) mining->SetResourceName(record.Get(kResourceName));
    }
}

}  // namespace game
