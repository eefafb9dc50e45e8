#include "game/units/platforms/TroopPlatforms.h"

#include <memory>

#include "game/common/ProgressBar.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/entity/CommonServices.h"
#include "game/world/entity/Flagger.h"
#include "zun/animation/Timeline.h"
#include "zun/core/Debug.h"
#include "zun/scene/Rectangle.h"

namespace game {

ZUN_SCRIPT(Component_DefensivePlatform)
ZUN_SCRIPT(Component_DronePlatform)
ZUN_SCRIPT(Component_HeavyPlatform)
ZUN_SCRIPT(Component_MinionPlatform)
ZUN_SCRIPT(Component_QuadrocopterPlatform)
ZUN_SCRIPT(Component_TrackedPlatform)
ZUN_SCRIPT(Component_WheeledPlatform)

namespace {
constexpr const char* kVisual = "Visual";
// How far each corner of the shadow spreads out at the bottom of a hover.
constexpr double kShadowSpread = 6;
}  // namespace

void TroopPlatform::Bind(const PlatformCallbacks& unit) {
    ObjectPlatform::Bind(unit);
    if (unit.SetCategory) unit.SetCategory(UnitCategory::Troops);
    auto* hp = GetService<Service_HP>();
    zun::Assert(hp != nullptr, "a troop platform's level record without \"HP\" and \"MaxHP\"");
    if (hp && GetObject()) AddHealthBar(*GetObject(), true, hp->GetMaxHP());
    AddService(std::make_shared<Service_PathFinding>(unit.GetPathTo));
    if (auto* drag = GetService<Service_DragAndDrop>()) {
        if (drag->IsEnabled() != MayBeDragged()) drag->SetEnabled(MayBeDragged());
    }
    AddOwnParts();
}

void Component_DronePlatform::AddOwnParts() {
    AddService(std::make_shared<Service_TargetAcquirer>(std::make_shared<Flagger>()));
}

void Component_QuadrocopterPlatform::AddOwnParts() {
    zun::Object* object = GetObject();
    zun::ObjectPtr visual = object ? object->GetChild(kVisual) : nullptr;
    if (!visual) return;
    rest_position_ = visual->GetPosition();
    // d runs 1 -> 0 -> 1 over 7 s; each platform's cycle starts at its own bind.
    object->AddComponent<zun::Timeline>(kHoverAnimation)
        ->BindSetter([this](std::span<const double> values) { ApplyHover(values[0]); })
        .Tween(0, {1})
        .Tween(kHoverHalfCycle, {0}, zun::Easing::SineInOut)
        .Tween(kHoverHalfCycle, {1}, zun::Easing::SineInOut)
        .SetCyclic(true);
}

void Component_QuadrocopterPlatform::ApplyHover(double d) {
    zun::Object* object = GetObject();
    zun::ObjectPtr visual = object ? object->GetChild(kVisual) : nullptr;
    if (!visual) return;
    const zun::Vector lift = rest_position_ + zun::Vector{0, kHoverLift};
    visual->SetPosition(rest_position_ + lift * d);
    // The shadow lies on the ground below and off to the side, and moves against the visual along the lift. Its corners
    // are set afresh at every step; they stand 6 further out on each axis at the bottom of the cycle than at the top.
    const zun::ObjectPtr& shadow = GetShadow();
    auto* projection = shadow ? shadow->GetComponent<zun::Projection>() : nullptr;
    if (!projection) return;
    const zun::Vector base = rest_position_ - lift * d + kHoverShadowOffset;
    constexpr zun::Vector kCorners[4] = {{15, 15}, {-15, 15}, {-15, -15}, {15, -15}};
    constexpr zun::Vector kSpreads[4] = {{kShadowSpread, kShadowSpread},
                                         {-kShadowSpread, kShadowSpread},
                                         {-kShadowSpread, -kShadowSpread},
                                         {kShadowSpread, -kShadowSpread}};
    for (int corner = 0; corner < 4; ++corner) {
        const auto at = static_cast<std::size_t>(corner);
        projection->SetCorner(corner, base + kCorners[at] + kSpreads[at] * (1 - d), projection->GetCornerColor(corner));
    }
}

}  // namespace game
