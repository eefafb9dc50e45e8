// The power shield module: a regenerating energy dome over its unit. While the dome has shield points the damage rule
// takes every hit from it instead of the hull. The module draws the dome over the unit, fitted to the platform's
// current direction picture, lets it breathe, flashes it on hits, shows a shield bar from the first hit on, and when
// the dome is emptied plays its break-down and leaves the shield empty until the module is mounted again.
//
// The service comes 0.1 s after the module is switched on, so any of dome, bar and service may be missing when a
// handler runs: a module switched off meanwhile still gets its service and bar, but no dome.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "game/world/components/ObjectModule.h"
#include "zun/math/Vector.h"

namespace game {

class ProgressBar;

class Component_PowerShield : public ObjectModule {
public:
    static constexpr std::string_view kScriptName = "Component_PowerShield";
    static constexpr const char* kRegenerationUpdate = "ShiledProtection";
    static constexpr const char* kBlinking = "ShieldBlinking";
    static constexpr const char* kDamageBlinking = "ShieldDamageBlinking";
    static constexpr const char* kBreakDownAnimation = "DisablePowerShieldAnimation ";
    // Transparent margins of the dome picture, left out of the fit.
    static constexpr double kDomeMarginWidth = 27;
    static constexpr double kDomeMarginHeight = 36;
    static constexpr double kServiceDelay = 0.1;
    static constexpr double kActivationLookDuration = 3;
    static constexpr double kBreakDownShown = 2;

    // The dome's fit to one direction picture.
    struct Fit {
        double scale = 1;
        zun::Vector offset;
    };

    zun::Object* GetDome() const { return dome_.get(); }
    zun::Object* GetShieldBar() const { return bar_.get(); }
    // How often a fit was worked out rather than taken from the cache.
    int GetFitComputations() const { return fit_computations_; }

protected:
    void Enable() override;
    void Disable() override;

private:
    void AddShieldService();
    void MakeShieldBar();
    void Activate();
    void FitDome();
    // Scales and places a dome-sized picture over the platform's shown direction.
    void FitToPlatform(zun::Object& picture);
    void OnShieldChange(double previous, double hp);
    void BreakDown();
    void SetStateSprites(const std::string& picture);
    std::string ResourcePath(std::string_view name) const;

    zun::ObjectPtr dome_;
    zun::ObjectPtr bar_;
    ProgressBar* bar_script_ = nullptr;
    double max_hp_ = 0;
    std::map<std::string, Fit, std::less<>> fits_;
    int fit_computations_ = 0;
};

// The dome's idle breathing, and a hit's flash that returns to it.
void StartShieldBlinking(zun::Object& dome);
void StartShieldDamageBlinking(zun::Object& dome);

}  // namespace game
