// The stealth module: lets its unit go into stealth for the module's "Duration" (whole seconds). While stealthed the
// unit's targetable carries the flag "stealth", so only a radar finds it; every acquirer of the unit, a radar's too,
// is off, so it picks no targets itself; and it fades out, fully for the enemy side and to 0.3 for the player's. The
// stealth system decides when a unit goes in and out and counts the time down; the module carries out the switch,
// with a 0.5 s activation or deactivation look before the fade.
#pragma once

#include <string_view>

#include "game/world/components/ObjectModule.h"

namespace game {

struct StealthRequest;

class Component_Stealth : public ObjectModule {
public:
    static constexpr std::string_view kScriptName = "Component_Stealth";
    static constexpr const char* kStealthFlag = "stealth";
    static constexpr const char* kFadeAnimation = "StealthSwithcAnimation";
    // Seconds: the look before the fade, and the fade.
    static constexpr double kSwitchDelay = 0.5;
    static constexpr double kFadeDuration = 0.3;
    static constexpr double kPlayerStealthAlpha = 0.3;

    // The unit's alpha goes from where it is to `alpha`; a new fade replaces a running one.
    static void FadeUnit(zun::Object& unit, double alpha, double duration);

protected:
    void Enable() override;
    void Disable() override;

private:
    // What the service's callbacks share; made anew with every service.
    struct State {
        bool stealthed = false;
        double remaining = 0;
    };

    void Switch(State& state, bool stealthed);
    void ShowSwitch(bool stealthed);
};

}  // namespace game
