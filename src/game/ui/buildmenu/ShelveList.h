// The shelf page of the build menu: a scrolling row of cards, one per platform the player took off the base with its
// level and modules. A tap on a card that can be had puts the platform back for its price (gems make up a shortage);
// the card's remove icon throws it away for good after a confirmation. No screen of the game hosts the page yet: a
// host makes it, sets it up, fills it and forwards its children's presses and releases.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/ui/buildmenu/BuildMenuCatalogue.h"
#include "game/ui/kit/UIRecord.h"
#include "game/world/entity/UnitScheme.h"
#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game {
class IPlatform;
class Scrolling;
}  // namespace game

namespace game::ui {

struct ShelveEntry {
    std::string id;
    UnitScheme scheme;
};

struct ShelveListCallbacks {
    std::function<void(const UnitScheme& scheme)> PlatformWasSelected;
    // (required, available).
    std::function<std::pair<double, double>(const IPlatform& platform)> GetRequiredAndActualPower;
    std::function<std::vector<ShelveEntry>()> GetShelvePlatformsSchemeList;
    std::function<zun::ObjectPtr(const UnitScheme& scheme)> CreatePlatformWithModules;
    std::function<BuildResourceCheck(const BuildCostList& cost)> CheckIfEnoughResources;
    std::function<void(const BuildCostList& cost)> SpendResources;
    std::function<BuildCostList(const UnitScheme& scheme, int quantity)> GetResourceCostByUnitScheme;
    std::function<std::pair<int, BuildCostList>(const BuildCostList& missing)> GetGemCostByMissingResources;
    NotEnoughResourcesOffer OnNotEnoughResources;
    std::function<void(const std::string& id)> RemovePlatformFromShelve;
    std::function<void(std::function<void()> on_confirm)> ShowRemovePlatformConfirmWindow;
    std::function<bool(const std::string& platform)> IsPlatformQuantityLimitReached;
    std::function<bool(const std::string& platform)> CheckIfConstructionRequirementsMet;
    std::function<std::vector<UIRecord>(const BuildCostList& cost)> PreparePlayerResourceFactoryContent;
    std::function<void()> CloseMenu;
};

class ShelveList : public zun::Script {
public:
    static constexpr const char* kModelPath = "UI/BuildMenu/ShelveList";
    // Pointer travel under this between press and release is a tap.
    static constexpr double kSwipeTraceHold = 50;
    static constexpr double kCardStep = 530;

    void Setup(ShelveListCallbacks callbacks) { callbacks_ = std::move(callbacks); }
    // Builds the row from the shelf as it is now.
    void FillPage();
    void OnChildMouseDown(zun::Object& target, const zun::PointerEvent& event) override;
    void OnChildMouseUp(zun::Object& target, const zun::PointerEvent& event) override;

private:
    zun::ObjectPtr CreateCard(const ShelveEntry& entry, int position);
    void MakeTappable(zun::Object& card, const ShelveEntry& entry, const BuildCostList& price,
                      const BuildResourceCheck& check);
    void Buy(const ShelveEntry& entry, const BuildCostList& price, const BuildResourceCheck& check);

    ShelveListCallbacks callbacks_;
    std::shared_ptr<Scrolling> scrolling_;
};

}  // namespace game::ui
