// The texts that the game shows and its wall clock: the duration text of every timer, bar and price list, numbered
// placeholders in localised texts, floating damage numbers and floating messages over the scene, and the two second
// counters on which saved start times, real-time timers and notifications rest.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zun/core/Format.h"
#include "zun/math/Color.h"
#include "zun/math/Vector.h"

namespace zun {
class Object;
}

namespace toolbox {

// "1h 2m 5s", "1h ", "30m ", "0.5s": each unit that is not 0, the blank after hours and minutes kept; "0 s" for 0 and
// below. Hours are not folded into days.
std::string GetTimeString(double seconds);

// A value for a placeholder: a text, or a number in the shared number form.
struct TextArgument {
    TextArgument(std::string text) : text(std::move(text)) {}
    TextArgument(std::string_view text) : text(text) {}
    TextArgument(const char* text) : text(text) {}
    TextArgument(double number) : text(zun::FormatNumber(number)) {}
    TextArgument(int number) : text(zun::FormatNumber(number)) {}
    TextArgument(std::int64_t number) : text(zun::FormatNumber(number)) {}
    std::string text;
};

// Fills "{1}" to "{n}": for i from 1 to n, the first occurrence of "{i}" in the text made so far becomes value i;
// later occurrences stay. Asserts that each placeholder is present; a missing one leaves the text as it is.
std::string GetTextWithSubstitutedValues(std::string_view text, const std::vector<TextArgument>& values);

// "a", "a and b", "a, b and c", with the joins of the texts "ListJoin" and "ListLastJoin".
std::string JoinAsList(const std::vector<std::string>& items);

// The grade of a damage number, by its size.
enum class PopUpTextGradationValues { Healing, Damage1, Damage2, Damage3 };
PopUpTextGradationValues GetPopUpTextGradation(double damage);

// A number that jumps up from a global position and falls to a random side, fading: damage (negative) in shades of
// red, healing (positive, with "+") in green, unless a colour is given.
void CreateDamagePopUpAnimation(double damage, zun::Vector global_position, zun::Object& parent,
                                std::optional<zun::Color> color = std::nullopt);

// A text that fades in while it moves by `shift`, stays for its reading time (bytes / 16 + 0.5 s), fades out, calls
// `on_finish` and detaches. The whole takes 0.2 s plus the reading time.
void ShowFloatingText(std::string_view text, zun::Object& parent, zun::Vector position, zun::Vector shift,
                      std::function<void()> on_finish = {});
double GetFloatingTextReadingTime(std::string_view text);

// Unix time less the standard offset of the time zone (the same all year): saved start times, real-time timers,
// production and mining read it.
std::int64_t GetTimeInSeconds();
// The plain Unix time: notification due times.
std::int64_t GetLocalTimeInSeconds();

}  // namespace toolbox
