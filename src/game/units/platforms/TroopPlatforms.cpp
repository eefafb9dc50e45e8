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
    const zun::Vector lift{0, kHoverLift};
    visual->SetPosition(rest_position_ + lift * d);
    // The shadow hangs under the visual: it takes back the visual's move and as much again, so that the two part along
    // the lift, and its corners spread out as the craft comes down.
    const zun::ObjectPtr& shadow = GetShadow();
    auto* projection = shadow ? shadow->GetComponent<zun::Projection>() : nullptr;
    if (!projection) return;
    if (!shadow_corners_) {
        shadow_corners_.emplace();
        for (int corner = 0; corner < 4; ++corner)
            (*shadow_corners_)[static_cast<std::size_t>(corner)] = {projection->GetCornerOffset(corner),
                                                                    projection->GetCornerColor(corner)};
    }
    const zun::Vector base = lift * (-2 * d);
    const double spread = kShadowSpread * (1 - d);
    constexpr zun::Vector kSigns[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int corner = 0; corner < 4; ++corner) {
        const auto& [offset, color] = (*shadow_corners_)[static_cast<std::size_t>(corner)];
        const zun::Vector sign = kSigns[corner];
        projection->SetCorner(corner, offset + base + zun::Vector{sign.x * spread, sign.y * spread}, color);
    }
}

}  // namespace game
