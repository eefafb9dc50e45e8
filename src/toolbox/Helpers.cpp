/*
 * Implements the helpers that need the running application, plus the key changer and countdown
 * logic. Texts, random numbers and the profile are fetched from the application on each call, so
 * nothing is cached here.
 */
#include "toolbox/Helpers.h"

#include <numbers>
#include <set>

#include "zun/core/Format.h"
#include "zun/data/Localization.h"
#include "zun/scene/Application.h"

namespace toolbox {

std::string L(std::string_view key) {
    return zun::GetApplication().GetLocalization().GetWord(key);
}

double GetSoundPan(double x) {
    // On a screen 1280 wide half is 640, so x = 960 gives 0.5. Positions off the screen go beyond
    // -1 and 1.
    const double half = zun::Application::GetScreenOriginalSize().x / 2;
    return (x - half) / half;
}

zun::Random& GetRandom() {
    return zun::GetApplication().GetRandom();
}

zun::Profile* GetProfileModel() {
    return zun::Application::Exists() ? zun::GetApplication().GetProfile() : nullptr;
}

double Sign(double number) {
    return number > 0 ? 1 : number < 0 ? -1 : 0;
}

bool RandomBool() {
    return GetRandom().Bool();
}

std::shared_ptr<zun::KeyChanger> Transform(zun::Object& object, const std::vector<TransformKey>& keys) {
    std::set<std::string> taken;
    // Components already marked as removed do not block their names. With live Changer0 and
    // Changer2, the new one becomes Changer1.
    for (const zun::ComponentPtr& component : object.GetComponents())
        if (!component->IsRemoved()) taken.insert(component->GetName());
    int number = 0;
    while (taken.count("Changer" + std::to_string(number))) ++number;
    auto changer = std::make_shared<zun::KeyChanger>();
    changer->SetKeys(keys);
    changer->SetRemoveOnFinish(true);
    object.AddComponentPtr(changer, "Changer" + std::to_string(number));
    return changer;
}

void DelayedFunction::CallRequest() {
    // Lowering comes before the test, so a count of 1 runs the action on this call.
    --left_;
    zun::Assert(left_ >= 0, "a countdown called more often than it counts");
    if (left_ == 0 && action_) {
        std::function<void()> action = action_;  // the action may drop the countdown
        action();
    }
}

}  // namespace toolbox
