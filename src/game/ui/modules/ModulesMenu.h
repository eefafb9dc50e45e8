// The engineer's screen of the home base: the player's attack platforms on a diagonal and the modules on stands, four
// to a row, on a layer that scrolls with a drag and glides on after the release. A tap on an unlocked one zooms onto
// it and opens its panel: its level, its attributes with the change at the next level, the cards collected against
// the cards needed, and the price; the upgrade button raises it by one level when both are there. Locked ones are drawn
// dark and take no tap. The base makes the menu hidden; its opener shows it and hides it again on close.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/ui/buildmenu/BuildMenuCatalogue.h"
#include "zun/data/DataStorage.h"
#include "zun/math/Vector.h"
#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game::ui {

struct ModulesMenuCallbacks {
    std::function<BuildResourceCheck(const BuildCostList& cost)> CheckIfEnoughResources;
    std::function<void(const BuildCostList& cost)> SpendResources;
    // Kept for a payment in gems, which this menu does not offer.
    std::function<double(const BuildCostList& missing)> GetGemCostDataByMissingResources;
    // The holdings elements "AttackPlatforms" and "Modules": live storages, one child per item.
    std::function<zun::DataPtr()> GetPlayerVehiclesData;
    std::function<zun::DataPtr()> GetPlayerModulesData;
    // The level tables "PlatformLevels" and "ModuleLevels".
    std::function<zun::DataPtr()> GetGameVehiclesData;
    std::function<zun::DataPtr()> GetGameModulesData;
    // Stores a changed holdings element under its name and saves the holdings.
    std::function<void(const std::string& element, const zun::DataPtr& data)> SetPlayerAttribute;
};

class ModulesMenu : public zun::Script {
public:
    static constexpr const char* kModelPath = "UI/ModulesMenu";
    static constexpr double kInertiaDurationMax = 0.4;
    // "Content" stays within these bounds of its local position.
    static constexpr double kContentRangeX = 800;
    static constexpr double kContentRangeY = 550;
    static constexpr double kSelectedScale = 2.5;
    // A press and release closer than this (squared distance) is a tap; a longer movement scrolls.
    static constexpr double kTapDistanceSquared = 20;

    void Init(zun::Object& object) override;
    // Starts the scroller and the input tracker.
    void Setup(ModulesMenuCallbacks callbacks);
    // Rebuilds the pictures from the current holdings and plays the appearance; `on_show_animation_finish` at its end.
    void DisplayMenu(std::function<void()> on_show_animation_finish);
    void SetOnclose(std::function<void()> on_close) { on_close_ = std::move(on_close); }
    // Plays the disappearance, then calls the close callback; the opener hides the menu.
    void Close();
    void ShowMenuAnimation(std::function<void()> on_finish);

    bool OnInputEvent(const zun::InputEvent& event) override;

    // The holdings record changed to `level` with `count_for_upgrade` cards fewer; the data source is returned.
    static zun::DataPtr SetCurrentLevel(const zun::DataPtr& data_source, const std::string& id, std::int64_t level,
                                        std::int64_t count_for_upgrade);

private:
    struct Item {
        std::string id;
        // Stores the item's changed holdings element ("AttackPlatforms" or "Modules") after an upgrade.
        std::function<void(const zun::DataPtr& changed)> on_upgrade;
        std::function<zun::DataPtr()> player_data;
        std::function<zun::DataPtr()> game_data;
    };

    // Stores a changed holdings element under its name.
    std::function<void(const zun::DataPtr& changed)> SetPlayerAttributeOf(std::string element);
    void Scroll(double dt);
    void SpawnVehicles(zun::Object& content);
    void SpawnModules(zun::Object& content);
    zun::ObjectPtr MakePicture(zun::Object& parent, const std::string& path);
    void BindUserClick(const zun::ObjectPtr& picture, Item item);
    void ObjectClick(const zun::ObjectPtr& picture, const Item& item);
    void CreateAttributeElements(zun::Object& panel, const zun::DataStorage& current, const zun::DataPtr& next);
    void CreateResourceElements(zun::Object& button, const BuildCostList& price);
    static void CreateProgressBarValue(zun::Object& parent, std::int64_t current, std::int64_t max);
    void SelectObject(const zun::ObjectPtr& picture);
    void DeselectObject();
    void ClampContent();
    void PlaceContentSoThat(const zun::Object& picture, zun::Vector screen_point);
    void OnExitButton();

    ModulesMenuCallbacks callbacks_;
    std::function<void()> on_close_;
    bool scroll_enabled_ = true;
    bool mouse_down_ = false;
    zun::Vector pointer_;
    zun::Vector previous_mouse_position_;
    zun::Vector velocity_;
    zun::Vector inertia_force_;
    double inertia_duration_ = kInertiaDurationMax;
    std::optional<zun::Vector> press_position_;
    zun::WeakObject selected_object_;
};

}  // namespace game::ui
