// What a base shows and moves by itself: the sky behind the islands (four slow particle systems, the fog's hue
// cycling on the home base), the music, the opening camera move, the idle turning of the weapons on buildings and
// the button that pans the camera from hovercraft to hovercraft.
#pragma once

#include <functional>
#include <memory>

#include "zun/render/ParticleSystem.h"
#include "zun/scene/Object.h"

namespace game {

class Base;
class IModule;
class Unit;

class BaseScenery {
public:
    static constexpr const char* kBackground = "BaseCamera->CameraAttachments->Background";
    static constexpr const char* kForeground = "BaseCamera->CameraAttachments->Foreground";
    static constexpr const char* kFogColorer = "FoxColorer";
    static constexpr const char* kMusic = "HomeBaseMusic";
    static constexpr const char* kMusicPath = "Sounds/HomeBase.ogg";
    static constexpr const char* kIdleRotation = "IdleModuleRotation";
    static constexpr const char* kPanButton = "HomeControllers->PanToHovercraftButton";
    static constexpr const char* kHovercraft = "Hovercraft";

    // The sky: emitters along a vertical line of 7000 units, drawn 3800 units to the right, pre-warmed by 225 steps
    // of 2 seconds so that it starts full.
    static constexpr double kSkyLineLength = 7000;
    static constexpr double kSkyShiftX = 3800;
    static constexpr int kPrewarmSteps = 225;
    static constexpr double kPrewarmStep = 2;
    // The fog: saturation, value and alpha of its hue, and the home base's hue cycle in seconds.
    static constexpr double kFogSaturation = 0.5;
    static constexpr double kFogValue = 0.9;
    static constexpr double kFogAlpha = 0.15;
    static constexpr double kFogCycle = 256;
    // The opening move: from this scale (raised until the area covers the screen) to the model's "MinScale".
    static constexpr double kOpeningScale = 0.3;
    static constexpr double kDefaultMinScale = 0.7;
    static constexpr double kOpeningTime = 1.35;
    // Idle turning: whole seconds between turns, both ends included.
    static constexpr int kIdleMinPeriod = 3;
    static constexpr int kIdleMaxPeriod = 10;
    static constexpr double kPanToHovercraftTime = 0.5;

    explicit BaseScenery(Base& base) : base_(base) {}

    void SetupBackground();
    void AddMusic();
    void PlayZoomInAnimation(std::function<void()> on_finish);
    // The fog's colour for a hue in 0..1.
    static zun::Color GetFogColor(double hue);
    double GetFogHue() const { return fog_hue_; }
    void SetFogHue(double hue);

    static void StartModulePeriodicalRotation(IModule& module);
    static void StopModulePeriodicalRotation(IModule& module);
    // Every module mounted on the unit's platform turns idly, in mount-point order.
    static void StartUnitModulesRotation(Unit& unit);
    // On every module mounted on a building.
    void InitModulesPeriodicalRotation();
    void StopPeriodicalModuleRotation();

    void ActivateHovercraftPanButton();
    // One press of the button: the next hovercraft in the grid's order, and the one remembered for the whole game.
    void PanToNextHovercraft();

private:
    void ForEachBuildingModule(const std::function<void(IModule& module)>& action);

    Base& base_;
    std::shared_ptr<zun::ParticleSystem> fog_;
    double fog_hue_ = 0;
};

}  // namespace game
