#include "game/units/platforms/HoverTowerPlatform.h"

#include <array>
#include <span>

#include "game/world/components/PlatformServices.h"
#include "game/world/entity/CommonServices.h"
#include "toolbox/Helpers.h"
#include "zun/animation/Timeline.h"
#include "zun/scene/Rectangle.h"

namespace game {

ZUN_SCRIPT(Component_HoverTowerPlatform)

namespace {

// The platforms' shadow colour.
constexpr zun::Color kShadowColor = zun::Color::FromArgb(0x60000000);
// How far below its rise the tower sinks at the bottom of its cycle, and where its shadow lies on the ground.
constexpr zun::Vector kHoverDepth{0, 30};
constexpr zun::Vector kShadowOffset{-30, 100};
// The shadow's corners, in the projection's order, drawn in by 2 − d: smallest when the tower is highest.
constexpr std::array<zun::Vector, 4> kShadowCorners{{{10, 20}, {-10, 20}, {-10, -20}, {10, -20}}};
constexpr int kShakeMovesLow = 4;
constexpr int kShakeMovesHigh = 8;
constexpr int kShakeReach = 5;
constexpr double kShakeSpan = 2;

}  // namespace

CellCosts Component_HoverTowerPlatform::GetPlatformCellCosts() const {
    return GetFlyingCellCosts();
}

std::vector<std::string_view> Component_HoverTowerPlatform::GetMenuButtons() const {
    using namespace menu_buttons;
    return {kInfoButton, kUnitDesignUI, kUnitRemove, kUpgradeUnitUI};
}

void Component_HoverTowerPlatform::AddMovementServices() {
    AddService(std::make_shared<Service_PathFinding>([get_path = GetUnitCallbacks().GetPathTo](zun::CellIndex target) {
        return get_path ? get_path(target) : zun::GridPath{};
    }));
}

void Component_HoverTowerPlatform::StartBuildingAnimations() {
    StartHover();
    if (auto* hp = GetService<Service_HP>())
        hp->AddOnHPChangeHandler("TowerShake", [this](double, double) { StartShake(); });
}

void Component_HoverTowerPlatform::StartHover() {
    zun::Object* object = GetObject();
    zun::ObjectPtr visual = GetVusialLayer();
    if (!object || !visual) return;
    const zun::Vector p = object->GetPosition();
    const zun::Vector d = p + kHoverDepth;
    zun::ObjectPtr shadow = visual->GetChild("Shadow->SpriteProjection");
    zun::Projection* projection = shadow ? shadow->GetComponent<zun::Projection>() : nullptr;
    zun::Object* moved = visual.get();

    auto timeline = object->AddComponent<zun::Timeline>(std::string(kHoverAnimation));
    timeline->BindSetter([moved, projection, p, d](std::span<const double> values) {
        const double depth = values[0];
        moved->SetPosition(p + d * depth);
        if (!projection) return;
        // The shadow is a child of the moving visual: this keeps it still on the ground.
        const zun::Vector base = p - d * depth + kShadowOffset;
        for (int corner = 0; corner < 4; ++corner) {
            const zun::Vector drawn_in = kShadowCorners[static_cast<std::size_t>(corner)] * (2 - depth);
            projection->SetCorner(corner, base + drawn_in, kShadowColor);
        }
    });
    timeline->Tween(0, {1})
        .Tween(kHoverHalfCycle, {0}, zun::Easing::SineInOut)
        .Tween(kHoverHalfCycle, {1}, zun::Easing::SineInOut)
        .SetCyclic(true);
}

void Component_HoverTowerPlatform::StartShake(std::optional<int> n) {
    zun::Object* object = GetObject();
    zun::ObjectPtr visual = GetVusialLayer();
    if (!object || !visual) return;
    object->RemoveComponent(kShakeAnimation);

    zun::Random& random = toolbox::GetRandom();
    const int moves = n.value_or(static_cast<int>(random.Int(kShakeMovesLow, kShakeMovesHigh)));
    const double step = kShakeSpan / (moves + 1);
    const double limit = kShakeSpan - step;
    const zun::Vector p = object->GetPosition();
    zun::Object* moved = visual.get();

    auto timeline = object->AddComponent<zun::Timeline>(std::string(kShakeAnimation));
    timeline->BindSetter([moved](std::span<const double> values) { moved->SetPosition({values[0], values[1]}); });
    // The moves run at t = 0, s, 2s, ... while t <= 2 − s, that is k = 0 to n; each lasts t·s.
    for (int k = 0; k <= moves; ++k) {
        const double x = static_cast<double>(random.Int(-kShakeReach, kShakeReach));
        const double y = static_cast<double>(random.Int(-kShakeReach, kShakeReach));
        timeline->Tween(k * step * step, {x, y});
    }
    timeline->Tween(limit - step, {p.x, p.y});
    timeline->SetRemoveOnFinish(true);
}

}  // namespace game
