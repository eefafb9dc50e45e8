// The build menu ("UI/BuildMenu", named "BuildMenu"): the full-screen catalogue from which the player orders a new
// building or platform for the home base. Three tabs ("Resources", "Defenses", "Army") each show a scrolling row of
// cards, one per platform that the model's "Platforms" lists for the tab. A card shows the platform at level 1, its
// name, price, power and construction time, or a greyed platform with the reason it cannot be built now. Tapping an
// available card closes the menu, makes sure the grid has room, charges the price (or offers the shortage in gems) and
// hands the order to the base. The base makes the menu once under its "BaseUI" and opens it from its build button.
//
// The tutorials reach the tabs and cards by name: the tabs hang on the menu under their category's name and each card
// under "ScrollContainer->Container" under its platform's name.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/ui/buildmenu/BuildMenuCatalogue.h"
#include "zun/math/Color.h"
#include "zun/math/Vector.h"
#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game {
class Scrolling;
}

namespace game::ui {

inline constexpr const char* kBuildMenuModel = "UI/BuildMenu";
inline constexpr std::array<const char*, 3> kBuildMenuTabs = {"Resources", "Defenses", "Army"};

// A tab of the build menu: its "Default" face takes the tap, its "Text" is the caption.
class BuildMenuTab : public zun::Script {
public:
    static constexpr zun::Color kUnselectedColor = zun::Color::FromArgb(0xFF1F8DCC);
    static constexpr zun::Color kSelectedColor = zun::Color::FromArgb(0xFFE6F0FA);

    void Setup(std::function<void()> on_click, std::function<void()> reset_all_tabs);
    // The unselected look, tappable again.
    void Reset();
    // Shows this tab's cards and takes the selected look; the face takes no tap until another tab is chosen.
    void Enable();

private:
    std::function<void()> on_click_;
    std::function<void()> reset_all_tabs_;
};

class BuildMenu : public zun::Script {
public:
    static constexpr double kCardWidth = 450;
    static constexpr double kCardHeight = 525;
    static constexpr double kTapTravel = 50;
    static constexpr double kRowHeight = 80;

    using OnConstructionConfirm = std::function<void(const BuildOrder& order)>;

    void Setup(BuildMenuCallbacks callbacks);
    void SetOnConstructionConfirm(OnConstructionConfirm on_confirm) {
        on_construction_confirm_ = std::move(on_confirm);
    }
    void SetOnClose(std::function<void()> on_close) { on_close_ = std::move(on_close); }
    // Shows the menu on its first tab with fresh prices; `on_show_animation_finish` once it has faded in (not called
    // for an opening while the fade of an earlier one still runs).
    void DisplayMenu(std::function<void()> on_show_animation_finish);
    void CloseMenu();
    void ShowMenuAnimation(std::function<void()> on_show_animation_finish);

    void OnChildMouseDown(zun::Object& target, const zun::PointerEvent& event) override;
    void OnChildMouseUp(zun::Object& target, const zun::PointerEvent& event) override;

    const BuildMenuCallbacks& GetCallbacks() const { return callbacks_; }
    const std::vector<zun::ObjectPtr>& GetTabs() const { return tabs_; }
    std::shared_ptr<Scrolling> GetScrolling() const { return scrolling_; }
    // The platform names that the model lists for a tab.
    std::vector<std::string> GetPlatformsOfTab(const std::string& category) const;

private:
    void SetupCategoryTabs();
    void DisplayPlatformsByCategory(const std::string& category);
    zun::ObjectPtr CreateCard(const BuildCardEntry& entry, int position);
    void SetupCatalogueUnit(zun::Object& holder, const BuildCardEntry& entry);
    void AddPriceList(zun::Object& card, const BuildCostList& price, const BuildResourceCheck& check);
    void MakeTappable(zun::Object& card, const BuildCardEntry& entry, const BuildCostList& price,
                      const BuildResourceCheck& check);
    void Buy(const UnitScheme& scheme, const BuildCostList& price, const BuildResourceCheck& check);

    BuildMenuCallbacks callbacks_;
    OnConstructionConfirm on_construction_confirm_;
    std::function<void()> on_close_;
    std::vector<zun::ObjectPtr> tabs_;
    std::shared_ptr<Scrolling> scrolling_;
};

// Decorates a catalogue unit: an extractor carries the turning cube of its liquid in its resource container.
void SetupSpecialItemDisplaying(zun::Object& unit);

}  // namespace game::ui
