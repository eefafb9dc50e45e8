// Reports to the phone's analytics service: the screen the player is on, gem changes and tutorial steps. Only the
// "Default" environment makes one, so developer runs report nothing; callers reach it through the shell and test for
// it first.
#pragma once

#include <string_view>

namespace zun {
class PhoneServices;
}

namespace game {

class Analytics {
public:
    // The application's phone services.
    Analytics();
    explicit Analytics(zun::PhoneServices& services) : services_(&services) {}

    void SetCurrentScreen(std::string_view screen_name);
    // Reports "SetGemsBy" for "Gem" only; other resources report nothing.
    void SetResourceAmountBy(std::string_view resource, double amount);
    void SetTutorialStep(std::string_view tutorial_id, std::string_view step_name, bool value);

private:
    zun::PhoneServices* services_;
};

}  // namespace game
