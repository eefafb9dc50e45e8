// The hovercraft's idle motion: the body bobbing on its air cushion with its shadow left on the ground, and the whirls
// of air that its four engines blow down while the battle lands it.
#include <array>
#include <memory>
#include <span>

#include "game/units/platforms/HovercraftPlatform.h"
#include "toolbox/Helpers.h"
#include "zun/animation/FrameAnimation.h"
#include "zun/animation/ModelValues.h"
#include "zun/animation/Timeline.h"
#include "zun/core/Debug.h"
#include "zun/data/Model.h"

namespace game {

namespace {

constexpr std::array<zun::Vector, 4> kWhirlPositions{{{-28, 447}, {-368, 239}, {13, 13}, {376, 233}}};
constexpr double kWhirlAlpha = 0.8;
constexpr double kWhirlFade = 0.9;
constexpr double kFloatingHalfCycle = 3;
constexpr const char* kParkingChild = "Visual->States->0->ParkingPlatform";
constexpr const char* kTroopsChild = "Visual->States->0->PlatformsContainer";

void SetWhirlRunning(zun::Object& whirl, bool running) {
    whirl.RenderSwitch().Set(running);
    if (auto* turning = whirl.GetComponent<zun::FrameAnimation>()) turning->SetEnabled(running);
}

}  // namespace

void Component_Hovercraft::Init(zun::Object& object) {
    ObjectPlatform::Init(object);
    PlaceDeck();
    StartFloatingAnimation();
    CreateEngineWhirls();
}

void Component_Hovercraft::PlaceDeck() {
    // The deck lies where the baker put the points "parking" and "platforms" on the picture. The state's anchor moves
    // its children's pictures with its own, so they stand at the point plus the anchor.
    zun::Object* object = GetObject();
    const zun::DataPtr data = object && object->GetModel() ? object->GetModel()->GetData() : nullptr;
    const std::vector<zun::DataPtr> states = data ? data->GetDataArray("IsometricStates") : std::vector<zun::DataPtr>{};
    if (states.empty() || !states.front()) return;
    const zun::DataStorage& state = *states.front();
    const zun::Vector anchor = zun::ParseVectorText(state.Get("Anchor")).value_or(zun::Vector{});
    const zun::DataPtr points = state.GetData("Points");
    if (!points) return;
    for (const auto& [point, child] : {std::pair{"parking", kParkingChild}, std::pair{"platforms", kTroopsChild}}) {
        std::optional<zun::Vector> at =
            points->HasValue(point) ? zun::ParseVectorText(points->Get(point)) : std::nullopt;
        if (zun::ObjectPtr placed = at ? object->GetChild(child) : nullptr) placed->SetPosition(anchor + *at);
    }
}

void Component_Hovercraft::StartFloatingAnimation() {
    zun::ObjectPtr visual = GetObject()->GetChild("Visual");
    if (!visual) return;
    const zun::Vector rest = visual->GetPosition();
    // Each hovercraft keeps its own pace, so that two side by side do not bob together.
    const double rise = kFloatingHalfCycle + toolbox::GetRandom().Real(0, 1);
    const double fall = kFloatingHalfCycle + toolbox::GetRandom().Real(0, 1);
    zun::WeakObject body = visual;
    zun::WeakObject shadow = visual->GetChild("Shadow");
    zun::WeakObject shadow_no_field = visual->GetChild("ShadowNoField");
    auto floating = visual->AddComponent<zun::Timeline>(kFloatingName);
    floating->BindSetter([=](std::span<const double> values) {
        const zun::Vector lift = kFloatingOffset * values[0];
        // The shadows are the body's children: moved against it, the ground shadow stays where it lies.
        if (zun::ObjectPtr ground = shadow.lock()) ground->SetPosition(rest - lift + kShadowDrop);
        if (zun::ObjectPtr other = shadow_no_field.lock()) other->SetPosition(rest + lift);
        if (zun::ObjectPtr moved = body.lock()) moved->SetPosition(rest + lift);
    });
    floating->Tween(0, {0})
        .Tween(rise, {1}, zun::Easing::QuadInOut)
        .Tween(fall, {0}, zun::Easing::QuadInOut)
        .SetCyclic(true);
}

void Component_Hovercraft::CreateEngineWhirls() {
    zun::ObjectPtr bottom = GetObject()->GetChild("Visual->BottomAnimation");
    if (!bottom) return;
    for (const zun::Vector& position : kWhirlPositions) {
        zun::ObjectPtr whirl = zun::CreateObject(kWhirlModel);
        if (!whirl) continue;
        whirl->AttachTo(*bottom);
        whirl->SetPosition(position);
        whirl->InputSwitch().Set(false);
        SetWhirlRunning(*whirl, false);
        whirls_.push_back(std::move(whirl));
    }
}

void Component_Hovercraft::SetEngineWindAnimationsVisible(bool visible) {
    zun::Assert(!whirls_.empty(), "the hovercraft has no engine whirls");
    for (const zun::ObjectPtr& whirl : whirls_) {
        const double target = visible ? kWhirlAlpha : 0;
        if (visible) SetWhirlRunning(*whirl, true);
        whirl->RemoveComponent(kEngineWindName);
        auto fade = whirl->AddComponent<zun::Timeline>(kEngineWindName);
        zun::Object* faded = whirl.get();  // the timeline is a component of its own object
        fade->BindSetter([faded](std::span<const double> values) { faded->SetAlpha(values[0]); });
        fade->Tween(0, {whirl->GetAlpha()})
            .Tween(kWhirlFade, {target}, zun::Easing::BackIn)
            .Call([faded, visible] { SetWhirlRunning(*faded, visible); })
            .SetRemoveOnFinish(true);
    }
}

void Component_Hovercraft::DisableFloatingAnimation() {
    zun::ObjectPtr visual = GetObject() ? GetObject()->GetChild("Visual") : nullptr;
    if (!visual) return;
    if (zun::Component* floating = visual->GetComponentByName(kFloatingName)) floating->SetEnabled(false);
}

}  // namespace game
