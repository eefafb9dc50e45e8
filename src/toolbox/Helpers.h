// Small free functions that every module leans on: localised texts, the stereo pan of a screen position, signs and
// random choices, bit flags on whole numbers, list operations, the text forms of the engine's values, and `Transform`,
// which plays a few keys on an object and cleans up after itself.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolbox/Assertions.h"
#include "zun/animation/KeyChanger.h"
#include "zun/core/Random.h"
#include "zun/math/Vector.h"
#include "zun/scene/Object.h"

namespace zun {
class Profile;
}

namespace toolbox {

// The localised text of a key (the key itself, reported, when missing).
std::string L(std::string_view key);
// The stereo pan of a design-screen x: -1 at the left edge, 0 in the middle, 1 at the right edge.
double GetSoundPan(double x);
// The application's random source.
zun::Random& GetRandom();
// The current profile; nothing without an application or without a profile.
zun::Profile* GetProfileModel();

// 1, -1 or 0.
double Sign(double number);
bool RandomBool();
// n swaps of two positions drawn independently from the whole list (they may coincide): a cheap, uneven shuffle.
template <class T>
void RandomTableSort(std::vector<T>& items) {
    if (items.empty()) return;
    const auto last = static_cast<std::int64_t>(items.size()) - 1;
    for (std::size_t n = 0; n < items.size(); ++n)
        std::swap(items[GetRandom().Int(0, last)], items[GetRandom().Int(0, last)]);
}
// Fisher-Yates from the end; a list of one or none draws nothing.
template <class T>
std::vector<T>& Shuffle(std::vector<T>& items) {
    for (std::size_t n = items.size(); n >= 2; --n)
        std::swap(items[n - 1], items[GetRandom().Int(0, static_cast<std::int64_t>(n) - 1)]);
    return items;
}
// A uniformly chosen element of a non-empty list (asserted).
template <class T>
const T& GetRandomValue(const std::vector<T>& items) {
    Verify(!items.empty(), "a random choice from an empty list");
    return items[GetRandom().Int(0, static_cast<std::int64_t>(items.size()) - 1)];
}
template <class T, class U>
bool HasValue(const std::vector<T>& items, const U& value) {
    return std::find(items.begin(), items.end(), value) != items.end();
}
// Removes the first element equal to the value; false when none is.
template <class T, class U>
bool RemoveValue(std::vector<T>& items, const U& value) {
    auto found = std::find(items.begin(), items.end(), value);
    if (found == items.end()) return false;
    items.erase(found);
    return true;
}

// Bit flags: bit positions count from 1; a bit's value is a power of two.
constexpr std::int64_t Bit(int position) {
    return std::int64_t{1} << (position - 1);
}
constexpr bool HasBit(std::int64_t x, std::int64_t bit) {
    return x % (2 * bit) >= bit;
}
constexpr std::int64_t SetBit(std::int64_t x, std::int64_t bit) {
    return HasBit(x, bit) ? x : x + bit;
}
constexpr std::int64_t ClearBit(std::int64_t x, std::int64_t bit) {
    return HasBit(x, bit) ? x - bit : x;
}

// A key of `Transform`: the values to reach and the time from the start at which they hold.
using TransformKey = zun::ChangerKey;
// Adds a key changer named "Changer" plus the smallest free number, which removes itself when it ends, with the keys
// in order; returns it.
std::shared_ptr<zun::KeyChanger> Transform(zun::Object& object, const std::vector<TransformKey>& keys);

// A countdown: each CallRequest lowers the count, and the action runs when it reaches exactly 0. One made with 0 never
// runs; a call past 0 fails the assertion and does nothing more.
class DelayedFunction {
public:
    DelayedFunction(int needed, std::function<void()> action) : left_(needed), action_(std::move(action)) {}
    void CallRequest();
    int GetLeft() const { return left_; }

private:
    int left_;
    std::function<void()> action_;
};

}  // namespace toolbox
