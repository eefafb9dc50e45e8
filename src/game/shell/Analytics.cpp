/*
 * Forwards game events to the phone services found at construction; with a null pointer, each
 * report does nothing.
 */
#include "game/shell/Analytics.h"

#include "zun/core/Format.h"
#include "zun/platform/PhoneServices.h"
#include "zun/scene/Application.h"

namespace game {

Analytics::Analytics() : services_(zun::GetApplication().FindPhoneServices()) {}

void Analytics::SetCurrentScreen(std::string_view screen_name) {
    if (services_) services_->SetCurrentScreen(screen_name, "");
}

void Analytics::SetResourceAmountBy(std::string_view resource, double amount) {
    // The match is exact, including case.
    if (!services_ || resource != "Gem") return;
    services_->LogEvent("SetGemsBy", {{"Amount", zun::FormatNumber(amount)}});
}

void Analytics::SetTutorialStep(std::string_view tutorial_id, std::string_view step_name, bool value) {
    if (!services_) return;
    // The views are copied into strings for the event's fields, and the flag travels as a word.
    services_->LogEvent("SetTutorialStep", {{"TutorialId", std::string(tutorial_id)},
                                            {"StepName", std::string(step_name)},
                                            {"Value", value ? "true" : "false"}});
}

}  // namespace game
