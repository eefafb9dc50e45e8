// The base of the screens that open over one unit of the home base: the unit design, unit info and unit upgrade
// screens. Opening one zooms and pans the base camera until the unit stands at a fixed spot of the screen at a larger
// scale, hides the real unit and lays the screen's content over the world; closing shows the unit again and zooms
// back to the scale the camera had before, centred on the unit. The base also gives the design screen's carousel the
// means to show a unit and its modules with their large menu pictures at the zoomed size.
//
// Every screen built on it carries the child "WorldSpaceUI" ("UI/Common/WorldSpaceUI": "ExitButton", "Background",
// "Container", "TempContainer"), calls `InitWorldSpace` from its `Init`, `SetupWorldSpace` from its `Setup`, opens
// through `PlayZoomInAnimation` and leaves only through `CloseWorldSpaceUI`, which calls its `Close`.
#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "game/common/WorldMarkers.h"
#include "game/world/entity/Entity.h"
#include "game/world/entity/UnitScheme.h"
#include "zun/math/Vector.h"
#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game {
class Camera;
class IModule;
class IPlatform;
}  // namespace game

namespace game::ui {

inline constexpr const char* kWorldSpaceUIModel = "UI/Common/WorldSpaceUI";
inline constexpr const char* kWorldSpaceFadeModel = "UI/Common/WorldSpaceUI/Background/Fade";
inline constexpr const char* kHiResPlatforms = "UI/Common/HighResolutionComponents/Platforms/";
inline constexpr const char* kHiResModules = "UI/Common/HighResolutionComponents/Modules/";
inline constexpr const char* kModulesModelFolder = "Units/_Components/Modules/";
inline constexpr const char* kZoomInSound = "Sounds/zoom_in.ogg";
inline constexpr const char* kZoomOutSound = "Sounds/zoom_out.ogg";
// The 135° turn of the design screens' troops and modules.
inline constexpr double kAngle135 = 3.0 * 3.14159265358979323846 / 4.0;

// What the base controller hands every world-space screen.
struct WorldSpaceCallbacks {
    std::function<Camera*()> GetCamera;
    // Adds a blur behind the screen and returns its remover.
    std::function<std::function<void()>()> AddBlurEffect;
    // A new unit of the scheme, attached nowhere.
    std::function<zun::ObjectPtr(const UnitScheme& scheme)> CreatePlatformWithModules;
};

class WorldSpaceUI : public zun::Script {
public:
    static constexpr double kDefaultTargetScale = 1.8;
    static constexpr zun::Vector kUnitMaxSize{1200, 1000};
    static constexpr double kZoomTime = 0.6;
    static constexpr int kContentRenderOrder = draw_layers::kScreenContent;

    // ---- Opening and closing
    // Zooms onto the unit; `on_finish` runs at the end of the camera move, before the blur and before the real unit
    // is hidden.
    void PlayZoomInAnimation(const zun::ObjectPtr& unit, std::function<void()> on_finish = {});
    // Closes the screen (the subclass's Close), shows the real unit and zooms out. A second call while closing does
    // nothing.
    void CloseWorldSpaceUI();
    void SetBackground(const zun::ObjectPtr& background);
    void AttachContent(const zun::ObjectPtr& content);

    // ---- Settings. The zoom-in restores the default target scale before it fits the unit; afterwards this holds
    // the scale used.
    void SetWorldCameraTargetScale(double scale) { camera_target_scale_ = scale; }
    double GetWorldCameraTargetScale() const { return camera_target_scale_; }
    // Where the zoomed unit ends, as an offset from the centre of the screen.
    void SetUnitCenterOffset(zun::Vector offset) { unit_center_offset_ = offset; }
    zun::Vector GetUnitCenterOffset() const { return unit_center_offset_; }
    zun::Vector GetUnitAnchorOffset() const { return unit_anchor_offset_; }

    // ---- Large views, for the design screen's carousel
    // The size of the unit's platform as the base draws it, without modules.
    zun::Vector GetPlatformOriginalSize(const zun::Object& unit);
    // The size of a module as the base draws it.
    zun::Vector GetModuleOriginalSize(const std::string& module);
    // The menu pictures on the platform and every mounted module.
    void ApplyHiResToUnit(const zun::Object& unit);
    // The module's menu picture, turned to 135°.
    void ApplyHiResToModule(IModule& module);
    struct UnitScales {
        // Set on the unit object.
        double target = 1;
        // From platform coordinates (mount positions) to screen offsets from the platform's visual layer.
        double relative = 1;
    };
    // Scales a unit with large pictures as the base's unit looks at the camera's target scale (or by `scale`) and
    // moves the platform picture's anchor with it.
    UnitScales AdjustUnitAnchorAndScale(const zun::Object& unit, std::optional<double> scale = std::nullopt);
    // Moves a large module picture's anchor and sizes the module to the base's look at the platform's scale.
    void AdjustModuleAnchorAndScale(IModule& module, double platform_picture_ratio = 1);

    const zun::ObjectPtr& GetWorldSpaceRoot() const { return worldspace_ui_; }
    const zun::ObjectPtr& GetExitButton() const { return exit_button_; }
    zun::ObjectPtr GetWorldSpaceUnit() const { return world_space_unit_.lock(); }
    bool IsClosing() const { return closing_; }

protected:
    // Finds the "WorldSpaceUI" child and wires "ExitButton".
    void InitWorldSpace(zun::Object& object);
    void SetupWorldSpace(WorldSpaceCallbacks callbacks) { world_ = std::move(callbacks); }
    // Hides the screen, resets it and tells the opener; called by CloseWorldSpaceUI before the zoom-out.
    virtual void Close() = 0;
    // Empties "Background" and "Container". Overrides call this first.
    virtual void Reset();
    const WorldSpaceCallbacks& World() const { return world_; }
    // Rendering, input and updates of the screen object together.
    void SetScreenShown(bool shown);

private:
    void PlayZoomOutAnimation(std::function<void()> on_finish);
    void FitTargetScaleToUnit(const zun::Object& unit);
    zun::ObjectPtr MakeTemporaryPlatform(const zun::Object& unit);
    // The module's 135° state as the base draws it, in "TempContainer"; the caller empties that.
    zun::ObjectPtr MakeTemporaryModuleState(const std::string& module);

    WorldSpaceCallbacks world_;
    zun::Vector unit_center_offset_{-250, 0};
    zun::Vector unit_anchor_offset_{0, 0};
    double camera_target_scale_ = kDefaultTargetScale;
    zun::WeakObject world_space_unit_;
    zun::ObjectPtr worldspace_ui_;
    zun::ObjectPtr exit_button_;
    std::optional<double> initial_camera_scale_;
    std::function<void()> remove_blur_effect_;
    bool closing_ = false;
};

// ---- Helpers that the unit screens share
// The text of the key, or the key itself when no text has it.
std::string Localized(const std::string& key);
void SetObjectText(const zun::ObjectPtr& object, const std::string& text);
void PlayScreenSound(const std::string& path);
// The platform of a unit object, or nothing.
std::shared_ptr<IPlatform> PlatformOfUnit(const zun::Object& unit);
// The shown direction state of a platform or module.
zun::ObjectPtr CurrentState(const IComponent& component);
void TurnTo(const IComponent& component, double angle);
// A tween of the object's alpha, named `name`, removed at its end.
void AddAlphaFade(zun::Object& object, const std::string& name, double from, double to, double duration);

}  // namespace game::ui
