// What the producers' tests stand on: the platform tests' application and owner, with a handler for every button of
// the producers' menus, a unit factory for designs, the player's attack-platform levels, and a restart: the unit's
// timed state is written to a record as the base saves it, the unit goes, and a new one is made and resumed from the
// record, as the base loads it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/units/platforms/BuildingPlatform.h"
#include "game/units/platforms/ExtractorPlatform.h"
#include "game/units/platforms/FactoryPlatform.h"
#include "game/units/platforms/HovercraftPlatform.h"
#include "game/units/platforms/WorkshopPlatform.h"
#include "game/world/components/PlatformFixture.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/entity/CommonServices.h"

namespace game::testing {

class ProducerTest : public PlatformTest {
protected:
    void SetUp() override;
    void TearDown() override;

    UnitObject MakeProducer(const std::string& platform, int level, const MountedNames& modules = {});
    template <class P>
    static std::shared_ptr<P> As(const UnitObject& unit) {
        return std::dynamic_pointer_cast<P>(PlatformOf(unit));
    }
    static std::vector<std::string> Menu(const UnitObject& unit);
    // The record the base writes of the unit's timed state.
    static zun::DataPtr Save(const UnitObject& unit);
    // Drops the unit and makes it again from the record (platform and level as saved), resuming what it held.
    UnitObject Restart(UnitObject& unit, const zun::DataPtr& record);

    std::map<std::string, int> attack_levels{{"Tracked", 1}, {"Jeep", 1}};
    std::vector<std::string> presses;
    std::vector<std::optional<ProcessTime>> construction_finishes;
    std::vector<std::optional<ProcessTime>> upgrade_finishes;
    int first_constructions_resumed = 0;
    // What the producers' AttachUnitToGrid does, when set.
    std::function<void(const UnitObject& unit, zun::Vector position)> attach_to_grid;
};

}  // namespace game::testing
