// The pictures with which a platform shows its condition: its soft shadow, the smoke below half health, and the dark
// tint and flashing icon of a blackout. The platform component calls these; they keep no state of their own.
#pragma once

#include <optional>

#include "zun/math/Color.h"
#include "zun/scene/Object.h"

namespace game {

inline constexpr const char* kSmokeModel = "Common/ParticleSystem/Smoke";
inline constexpr const char* kBlackoutIconModel = "Units/_Components/Common/BlackoutIcon";
inline constexpr const char* kUpgradeAvailableIconModel = "Units/_Components/Common/UpgradeAvailableIcon";
inline constexpr double kDefaultProjectionOffsetMultiplier = 4;
inline constexpr zun::Color kBlackoutTint{1, 70 / 255.0, 70 / 255.0, 70 / 255.0};

// An object "SpriteProjection" with a "Zun::Components::Projection" whose corners darken and lean by `multiplier`;
// attached to "Visual->Shadow" of the platform when it has one, else nowhere.
zun::ObjectPtr CreatePlatformProjection(zun::Object& platform, double multiplier);

// The smoke's emission for `hp` of `max_hp`: nothing at half health or above (the smoke stays as it was), 5 above a
// quarter, and up to 100 towards 0.
std::optional<double> GetSmokeEmission(double hp, double max_hp);

// The sprites of the direction states, dark during a blackout and white otherwise.
void PaintStates(zun::Object& states, bool dark);

// The blackout's flashing icon in an empty holder that the notifications container positions.
zun::ObjectPtr CreateBlackoutNotification();

}  // namespace game
