// The unit info screen ("UI/UnitInfoMenu", named "UnitInfoMenu"): what a unit of the home base is. The camera zooms
// onto the unit; in its place the screen shows a copy of it, a header with its name (and a platform's level), a
// description and, for a platform, one row per attribute of its current level. Its only control is the close button.
// The base opens it from a unit's "InfoButton"; buildings, the hovercraft and resource deposits offer that button.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/ui/unit/WorldSpaceUI.h"
#include "zun/data/DataStorage.h"

namespace game::ui {

inline constexpr const char* kUnitInfoMenuModel = "UI/UnitInfoMenu";

struct UnitInfoCallbacks {
    WorldSpaceCallbacks world;
    // Nothing when that level does not exist.
    std::function<zun::DataPtr(const std::string& platform, int level)> GetPlatformLevelData;
    // Kept; the screen shows no power figure.
    std::function<double()> GetAvailablePower;
    // A new unit from a unit model, attached nowhere.
    std::function<zun::ObjectPtr(const std::string& model_path)> CreateUnitByPath;
};

class UnitInfoMenu : public WorldSpaceUI {
public:
    static constexpr zun::Vector kUnitCenterOffset{-250, 100};
    static constexpr zun::Vector kHeaderShift{-180, -200};
    static constexpr double kCopyScaleWithoutPlatform = 1.8;
    static constexpr double kFadeTime = 0.5;

    void Init(zun::Object& object) override;
    void Setup(UnitInfoCallbacks callbacks);
    // Opens over any unit; `on_close` when the close button has closed it, `on_appearance_animation_finish` once the
    // content is built, as the fade starts.
    void DisplayMenu(const zun::ObjectPtr& unit, std::function<void()> on_close,
                     std::function<void()> on_appearance_animation_finish);

protected:
    void Close() override;
    void Reset() override;

private:
    zun::ObjectPtr BuildContent();
    void PlaceCopy(const zun::ObjectPtr& copy, double scale);

    UnitInfoCallbacks callbacks_;
    zun::WeakObject unit_;
    std::function<void()> on_close_;
};

}  // namespace game::ui
