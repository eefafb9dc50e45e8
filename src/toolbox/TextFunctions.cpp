/*
 * Builds display strings from numbers, durations and lists, puts short-lived texts into the scene
 * and reads the clock in whole seconds. Both kinds of scene text start as the same text model
 * attached under a parent; components on that object then move it, fade it and detach it at the
 * end, so the caller has nothing to clean up. A damage number has one component for its path and
 * one for its fade, a floating message a single timeline.
 */
#include "toolbox/TextFunctions.h"

#include <cmath>
#include <memory>

#include "toolbox/Helpers.h"
#include "zun/animation/KeyChanger.h"
#include "zun/animation/Timeline.h"
#include "zun/core/Clock.h"
#include "zun/core/Debug.h"
#include "zun/scene/Application.h"
#include "zun/scene/Object.h"
#include "zun/scene/Text.h"

namespace toolbox {

namespace {

constexpr std::string_view kTextObject = "Common/TextObject";
constexpr double kPopUpScale = 0.75;
constexpr double kPopUpRise = 100;
constexpr int kPopUpPathKeys = 20;
// Has to stay below the shortest flight, 0.6 s, because the fade-out gets the time that is left.
constexpr double kPopUpOpaqueTime = 0.2;
constexpr double kFloatingFadeInTime = 0.2;
constexpr double kReadingBytesPerSecond = 16;
constexpr double kReadingExtraTime = 0.5;

// A text object under the parent; nothing (reported by the model manager) when the model is missing.
zun::ObjectPtr MakeTextObject(zun::Object& parent, const std::string& text) {
    zun::ObjectPtr object = zun::CreateObject(kTextObject);
    if (!object) return nullptr;
    object->AttachTo(parent);
    if (auto* component = object->GetComponent<zun::Text>()) component->SetText(text);
    return object;
}

zun::Color GradeColor(PopUpTextGradationValues grade) {
    switch (grade) {
        case PopUpTextGradationValues::Healing:
            return zun::Color::FromArgb(0xff29e92e);
        case PopUpTextGradationValues::Damage1:
            return zun::Color::FromArgb(0xffed898c);
        case PopUpTextGradationValues::Damage2:
            return zun::Color::FromArgb(0xffe8232a);
        case PopUpTextGradationValues::Damage3:
            return zun::Color::FromArgb(0xffab0d13);
    }
    return zun::Color::White();
}

}  // namespace

std::string GetTimeString(double seconds) {
    // Written as a negation so that NaN also ends here.
    if (!(seconds > 0)) return "0 s";
    const double hours = std::floor(seconds / 3600);
    const double minutes = std::floor((seconds - 3600 * hours) / 60);
    // Keeps the fraction of a second. For 3605, hours is 1, minutes is floor(5 / 60) = 0 and is
    // left out, and rest is 5, which gives "1h 5s".
    const double rest = std::fmod(seconds, 60);
    std::string text;
    if (hours != 0) text += zun::FormatNumber(hours) + "h ";
    if (minutes != 0) text += zun::FormatNumber(minutes) + "m ";
    if (rest != 0) text += zun::FormatNumber(rest) + "s";
    return text;
}

std::string GetTextWithSubstitutedValues(std::string_view text, const std::vector<TextArgument>& values) {
    std::string result(text);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The closing brace keeps "{1}" from matching inside "{10}". The search covers inserted
        // values too, so a "{2}" brought in by value 1 can be the one that value 2 fills.
        const std::string placeholder = "{" + std::to_string(i + 1) + "}";
        const std::size_t found = result.find(placeholder);
        zun::Assert(found != std::string::npos, "a text without one of its placeholders");
        if (found != std::string::npos) result.replace(found, placeholder.size(), values[i].text);
    }
    return result;
}

PopUpTextGradationValues GetPopUpTextGradation(double damage) {
    // Zero counts as healing and is shown with a plus. A bound belongs to the heavier grade: -9.5
    // is Damage1, -10 is Damage2 and -20 is Damage3.
    if (damage >= 0) return PopUpTextGradationValues::Healing;
    if (damage > -10) return PopUpTextGradationValues::Damage1;
    if (damage > -20) return PopUpTextGradationValues::Damage2;
    return PopUpTextGradationValues::Damage3;
}

void CreateDamagePopUpAnimation(double damage, zun::Vector global_position, zun::Object& parent,
                                std::optional<zun::Color> color) {
    const PopUpTextGradationValues grade = GetPopUpTextGradation(damage);
    std::string text = zun::FormatNumber(std::abs(damage));
    if (grade == PopUpTextGradationValues::Healing) text = "+" + text;
    zun::ObjectPtr object = MakeTextObject(parent, text);
    if (!object) return;
    object->SetGlobalPosition(global_position);
    object->SetScale(kPopUpScale);
    if (auto* component = object->GetComponent<zun::Text>()) component->SetColor(color.value_or(GradeColor(grade)));

    zun::Random& random = GetRandom();
    const double side = random.Bool() ? -1 : 1;
    const double a = static_cast<double>(random.Int(25, 50));
    const double b = static_cast<double>(random.Int(50, 75));
    const double c = static_cast<double>(random.Int(0, 100));
    // Read after the global position is set, so that the path starts at that point in the object's
    // local coordinates.
    const zun::Vector start = object->GetPosition();
    const zun::Vector end = start + zun::Vector(side * b, c);
    const std::vector<zun::Vector> spline =
        zun::CreateSpline({start, {start.x + 1.5 * side * a, start.y - kPopUpRise}, end, end}, kPopUpPathKeys);
    const double time = 0.5 + 0.1 * static_cast<double>(random.Int(1, 4));

    auto path = object->AddComponent<zun::KeyChanger>("");
    std::vector<zun::ChangerKey> keys;
    for (int i = 0; i < kPopUpPathKeys; ++i) {
        // Runs from 0 to 1 inclusive, so the last key falls exactly on the end of the flight; this
        // needs at least two keys.
        const double t = static_cast<double>(i) / (kPopUpPathKeys - 1);
        zun::ChangerKey key;
        key.time = t * time;
        key.position = spline[static_cast<std::size_t>(i)];
        keys.push_back(key);
    }
    path->SetKeys(std::move(keys));
    path->SetRemoveOnFinish(true);
    zun::Object* text_object = object.get();  // the changer lives on the object it detaches
    path->SetOnFinish([text_object] { text_object->Detach(); });

    auto fade = object->AddComponent<zun::Timeline>("");
    fade->BindSetter([text_object](std::span<const double> values) { text_object->SetAlpha(values[0]); });
    // The two parts add up to `time`, so the text turns invisible just as the path ends and
    // detaches it: a flight of 0.8 s fades for 0.6 s.
    fade->Tween(kPopUpOpaqueTime, {1}).Tween(time - kPopUpOpaqueTime, {0}).SetRemoveOnFinish(true);
}

double GetFloatingTextReadingTime(std::string_view text) {
    // Bytes are counted, not characters, so in UTF-8 a letter outside ASCII weighs two or more. 32
    // bytes give 32 / 16 + 0.5 = 2.5 s.
    return static_cast<double>(text.size()) / kReadingBytesPerSecond + kReadingExtraTime;
}

void ShowFloatingText(std::string_view text, zun::Object& parent, zun::Vector position, zun::Vector shift,
                      std::function<void()> on_finish) {
    zun::ObjectPtr object = MakeTextObject(parent, std::string(text));
    // Without an object there is no timeline, and on_finish is not called.
    if (!object) return;
    object->SetPosition(position);
    const double reading = GetFloatingTextReadingTime(text);
    const zun::Vector shifted = position + shift;
    zun::Object* text_object = object.get();  // the timeline lives on the object it moves
    auto timeline = object->AddComponent<zun::Timeline>("");
    timeline->BindSetter([text_object](std::span<const double> values) {
        text_object->SetAlpha(values[0]);
        text_object->SetPosition({values[1], values[2]});
    });
    // With a reading time of 2.5 s the text takes 0.2 s to appear, stands for 1.75 s and fades for
    // 0.75 s. The fade-out repeats the shifted position because the setter writes all three values
    // at each step.
    timeline->Tween(0, {0, position.x, position.y})
        .Tween(kFloatingFadeInTime, {1, shifted.x, shifted.y}, zun::Easing::QuadOut)
        .Wait(0.7 * reading)
        .Tween(0.3 * reading, {0, shifted.x, shifted.y}, zun::Easing::QuadOut);
    if (on_finish) timeline->Call(std::move(on_finish));
    timeline->SetRemoveOnFinish(true).SetDetachObjectOnFinish(true);
}

std::int64_t GetLocalTimeInSeconds() {
    return static_cast<std::int64_t>(std::floor(zun::GetApplication().GetClock().UnixTime()));
}

std::int64_t GetTimeInSeconds() {
    // An offset of 3600 puts this counter 3600 below the plain one, so a difference must take both
    // its times from the same counter.
    return GetLocalTimeInSeconds() - zun::GetApplication().GetClock().StandardZoneOffset();
}

std::string JoinAsList(const std::vector<std::string>& items) {
    std::string listed;
    for (std::size_t k = 0; k < items.size(); ++k) {
        // With three items, k = 1 takes "ListJoin" and k = 2 "ListLastJoin"; with two, k = 1 is
        // already the last. A single item gets no join, and an empty list gives an empty text.
        if (k > 0) listed += L(k + 1 == items.size() ? "ListLastJoin" : "ListJoin");
        listed += items[k];
    }
    return listed;
}

}  // namespace toolbox
