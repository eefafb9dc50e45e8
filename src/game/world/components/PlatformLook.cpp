/*
 * Makes the objects and numbers with which a platform shows shadow, smoke and blackout. The shadow
 * and the blackout icon are built once and handed to the caller, the icon with its own endless
 * timeline. Smoke emission is plain arithmetic on hit points, and the tint is written straight
 * onto the state sprites.
 */
#include "game/world/components/PlatformLook.h"

#include "zun/animation/Timeline.h"
#include "zun/scene/Rectangle.h"

namespace game {

namespace {

constexpr zun::Color kShadowColor = zun::Color::FromArgb(0x60000000);
constexpr double kSmokeThreshold = 0.5;
constexpr double kLightSmoke = 5;
constexpr double kDenseSmoke = 100;

}  // namespace

zun::ObjectPtr CreatePlatformProjection(zun::Object& platform, double multiplier) {
    zun::ObjectPtr shadow = zun::Object::Create("SpriteProjection");
    if (zun::ObjectPtr holder = platform.GetChild("Visual->Shadow")) shadow->AttachTo(*holder);
    auto projection = shadow->AddComponent<zun::Projection>("");
    // At the default multiplier of 4 the lean is (-56, -20); corners 2 and 3 stay at (20, 0)
    // whatever the multiplier.
    const zun::Vector lean{-14 * multiplier, 20 - 10 * multiplier};
    const zun::Vector foot{20, 0};
    for (int corner = 0; corner < 4; ++corner) projection->SetCorner(corner, corner < 2 ? lean : foot, kShadowColor);
    return shadow;
}

std::optional<double> GetSmokeEmission(double hp, double max_hp) {
    const double low = max_hp * kSmokeThreshold;
    if (hp >= low) return std::nullopt;
    if (hp > low * 0.5) return kLightSmoke;
    // Of 100 hit points, 30 gives 5, 25 gives 50, 10 gives 80 and 0 gives 100. A maximum of 0 has
    // already returned above, so nothing divides by 0.
    return kDenseSmoke * (1 - hp / low);
}

void PaintStates(zun::Object& states, bool dark) {
    for (const zun::ObjectPtr& state : states.GetChildren())
        if (state->GetLocalBounds()) state->SetColor(dark ? kBlackoutTint : zun::Color::White());
}

zun::ObjectPtr CreateBlackoutNotification() {
    zun::ObjectPtr holder = zun::Object::Create("Blackout");
    zun::ObjectPtr icon = zun::CreateObject(kBlackoutIconModel);
    if (!icon) return holder;
    icon->AttachTo(*holder);
    // The icon's alpha, in 255ths, pulses between 50 and full.
    auto fade = icon->AddComponent<zun::Timeline>("FadeInOut");
    // A plain pointer, since the timeline sits on the icon itself; an owning one would let the
    // icon keep itself alive.
    zun::Object* target = icon.get();
    fade->BindSetter([target](std::span<const double> values) { target->SetAlpha(values[0] / 255); })
        .Tween(0, {50})
        .Tween(2, {255}, zun::Easing::QuadOut)
        .Tween(0.8, {50}, zun::Easing::QuadInOut)
        .SetCyclic(true);
    return holder;
}

}  // namespace game
