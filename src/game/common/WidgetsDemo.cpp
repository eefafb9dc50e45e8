/*
 * Runs a demo scene in which each button triggers one shared widget or effect. Init finds the
 * world, tower and tank first, since the set-up steps and button actions use them without checking
 * again. Button presses come back through weak handlers to the action methods, which change the
 * demo's own state (hit points, construction progress, pan and pulse toggles) and pass it on to
 * the bars, the camera or the animations. Other pointer input goes through OnInputEvent, which
 * shares it between the list and the camera.
 */
#include "game/common/WidgetsDemo.h"

#include <fmt/core.h>

#include "game/common/ButtonBehaviour.h"
#include "game/common/Camera.h"
#include "game/common/Effects.h"
#include "game/common/ParticleCarrier.h"
#include "game/common/ProgressBar.h"
#include "game/common/ProgressBarWithText.h"
#include "game/common/WarningMessages.h"
#include "zun/core/Log.h"
#include "zun/input/InputSystem.h"
#include "zun/scene/Application.h"
#include "zun/scene/Rectangle.h"
#include "zun/scene/Sprite.h"

namespace game {

ZUN_SCRIPT(WidgetsDemo)

namespace {

constexpr double kTowerMaxHP = 400;
constexpr double kTankMaxHP = 150;
constexpr double kDamage = 90;
constexpr double kConstructionTime = 3600;
// Negative because y grows downwards: the fall starts 500 above the landing place.
constexpr double kDropHeight = -500;
constexpr zun::Vector kDustOffset{0, 44};
constexpr double kPanScale = 1.4;
constexpr double kPanTime = 1;
constexpr int kCards = 9;
constexpr double kCardWidth = 200;
// The distance between neighbouring cards in card widths: 200 * 1.17 = 234, which leaves a gap of
// 34.
constexpr double kCardsPerCardWidth = 1.17;

}  // namespace

void WidgetsDemo::Init(zun::Object& object) {
    Script::Init(object);
    world_ = object.GetChild("BaseCamera->CameraAttachments->World");
    tower_ = object.GetChild("BaseCamera->CameraAttachments->World->Tower");
    tank_ = object.GetChild("BaseCamera->CameraAttachments->World->Tank");
    // Without any one of the three nothing is set up: no button is wired, so no action can reach a
    // null tower or tank, and the input handler finds no scrolling.
    if (!world_ || !tower_ || !tank_) {
        zun::LogError("The widgets demo lacks its world");
        return;
    }
    SetUpButtons();
    SetUpBars();
    SetUpParticles();
    SetUpList();
    zun::Log("Widgets demo started");
}

// Looked up afresh on each call, and null when the child or its script is missing, so callers have
// to check.
Camera* WidgetsDemo::GetCamera() const {
    zun::ObjectPtr camera = object_->GetChild("BaseCamera");
    return camera ? camera->GetScript<Camera>() : nullptr;
}

// Returns false in every case, so the demo never reports an event as handled. Without a camera it
// stops at once, and the list does not scroll either.
bool WidgetsDemo::OnInputEvent(const zun::InputEvent& event) {
    Camera* camera = GetCamera();
    if (!camera) return false;
    switch (event.kind) {
        case zun::InputEvent::Kind::MouseDown: {
            zun::ObjectPtr target = zun::GetApplication().GetInputSystem().GetObjectAt(event.position);
            zun::ObjectPtr list = object_->GetChild("List->Content");
            // The list is tested before the camera, so a press on a card drags the list and does
            // not also start a camera drag.
            if (target && list && list->IsAncestorOf(*target) && scrolling_) {
                scrolling_->SetDraggingMode(true);
            } else if (target && camera->GetObject()->IsAncestorOf(*target)) {
                camera->OnCursorDown(event.cursor, event.position);
            }
            break;
        }
        case zun::InputEvent::Kind::MouseUp:
            // The camera hears of every release, wherever the press began. The list hears of one
            // only while it is being dragged, so a release elsewhere does not end a drag that
            // never started.
            camera->OnCursorUp(event.cursor, event.position);
            if (scrolling_ && scrolling_->IsDraggingMode()) scrolling_->SetDraggingMode(false);
            break;
        case zun::InputEvent::Kind::Wheel:
            camera->OnMouseWheel(event.wheel);
            break;
        default:
            break;
    }
    return false;
}

// The returned function holds the action as a member pointer and looks the script up when it is
// called. Once the demo's object is gone, or no longer carries the script, a press does nothing.
std::function<void()> WidgetsDemo::Weakly(void (WidgetsDemo::*action)()) {
    // Button handlers live on the buttons: they reach the demo through its object, weakly.
    zun::WeakObject weak = object_->GetPtr();
    return [weak, action] {
        zun::ObjectPtr self = weak.lock();
        if (auto* demo = self ? self->GetScript<WidgetsDemo>() : nullptr) (demo->*action)();
    };
}

void WidgetsDemo::SetUpButtons() {
    struct Wiring {
        const char* name;
        void (WidgetsDemo::*action)();
    };
    for (const Wiring& wiring : {Wiring{"Warn", &WidgetsDemo::Warn}, Wiring{"Shake", &WidgetsDemo::Shake},
                                 Wiring{"Pan", &WidgetsDemo::Pan}, Wiring{"Drop", &WidgetsDemo::Drop},
                                 Wiring{"Pulse", &WidgetsDemo::Pulse}, Wiring{"Damage", &WidgetsDemo::Damage}}) {
        // A button missing from the model is skipped and the others are still wired.
        if (zun::ObjectPtr button = object_->GetChild(std::string("Buttons->") + wiring.name))
            SetDefaultButtonBehaviour(*button, Weakly(wiring.action));
    }
}

void WidgetsDemo::SetUpBars() {
    tower_hp_ = kTowerMaxHP;
    tower_bar_ = AddHealthBar(*tower_, false, kTowerMaxHP);
    // Progress is a fraction from 0 to 1, not hit points: 1 is the full 400 here, and the tank's
    // 0.6 below stands for 90 of 150.
    if (auto* bar = tower_bar_ ? tower_bar_->GetScript<ProgressBar>() : nullptr) bar->SetProgress(1);
    zun::ObjectPtr tank_bar = AddHealthBar(*tank_, true, kTankMaxHP);
    if (auto* bar = tank_bar ? tank_bar->GetScript<ProgressBar>() : nullptr) bar->SetProgress(0.6);

    construction_bar_ = zun::CreateObject(kProgressBarWithTextModel);
    // If the bar cannot be created, `construction_` stays 0 and Damage still counts it up, with no
    // bar to show it.
    if (auto* bar = construction_bar_ ? construction_bar_->GetScript<ProgressBarWithText>() : nullptr) {
        construction_bar_->AttachTo(*world_);
        construction_bar_->SetPosition(tower_->GetPosition() + zun::Vector{-48, -190});
        if (zun::ObjectPtr icon = zun::CreateObject("Test/Widgets/Icon")) bar->SetIcon(*icon);
        construction_ = 0.25;
        bar->SetProgress(construction_, kConstructionTime);
    }

    // The health colours at a glance: one bar per grade, on a 1000 hit point scale with dividers every 100.
    zun::ObjectPtr panel = object_->GetChild("Bars");
    if (!panel) return;
    const double shown[] = {800, 50, 20};
    for (int i = 0; i < 3; ++i) {
        zun::ObjectPtr bar = TakeFromPool(kProgressBarModel);
        auto* script = bar ? bar->GetScript<ProgressBar>() : nullptr;
        // Leaves the whole method, so a failure here also leaves the "Simple" bar below without
        // its progress.
        if (!script) return;
        bar->AttachTo(*panel);
        bar->SetPosition({0, 70.0 + 50 * i});
        script->Setup({.size = {360, 22},
                       .get_custom_color = [](double p) { return GetHealthColor(p, 1000); },
                       .max_value = 1000});
        // Turns hit points into the fraction the bar takes: 0.8, 0.05 and 0.02, at heights 70, 120
        // and 170 in the panel.
        script->SetProgress(shown[i] / 1000);
    }
    if (zun::ObjectPtr simple = object_->GetChild("Bars->Simple"))
        if (auto* script = simple->GetScript<SimpleProgressBar>()) script->SetProgress(0.7);
}

void WidgetsDemo::SetUpParticles() {
    if (zun::ObjectPtr chimney = tower_->GetChild("Chimney"))
        CreateParticleSystem("Common/ParticleSystem/Smoke", std::nullopt, false, *chimney);
    if (zun::ObjectPtr glade = world_->GetChild("Glade"))
        CreateParticleSystem("Common/ParticleSystem/MagicLand", ParticleEmitter::CreateFilledCircleEmitter(140), true,
                             *glade);
}

void WidgetsDemo::SetUpList() {
    zun::ObjectPtr content = object_->GetChild("List->Content");
    if (!content) return;
    const char* icons[] = {"RedLiquid", "GreenLiquid", "BlueLiquid", "Gem", "Power", "BattleScore"};
    for (int i = 0; i < kCards; ++i) {
        zun::ObjectPtr item = zun::CreateObject("Test/Widgets/List/Card");
        if (!item) return;
        item->AttachTo(*content);
        // Cards sit half a step in from the content's origin: x is 117, 351 and so on up to 1989,
        // which leaves the same 117 before the content's end at 2106.
        item->SetPosition({kCardWidth * kCardsPerCardWidth * (i + 0.5), 0});
        if (zun::ObjectPtr icon = item->GetChild("Icon"))
            if (auto* sprite = icon->GetComponent<zun::Sprite>())
                sprite->SetPath(fmt::format("UI/HUD/{}/Icon", icons[i % std::size(icons)]));
    }
    zun::ObjectPtr window = object_->GetChild("List");
    auto* clip = window ? window->GetComponent<zun::RenderClipping>() : nullptr;
    double visible = clip ? clip->GetRect().w : 0;
    // Comes last because the limits are worked out from where the content stands at this moment.
    // `scrolling_` must keep the result, as the update on the content holds it only weakly. A
    // release at 500 units a second would glide 0.4 * 500 = 200 units, unless a limit cuts it
    // short.
    scrolling_ = Scrolling::Create(*content, {.x_axis = true,
                                              .content_size = {kCardWidth * kCardsPerCardWidth * kCards, 0},
                                              .visible_size = {visible, 0},
                                              .inertia_multiplier = 0.4,
                                              .inertia_duration = 1,
                                              .pulling = true});
}

void WidgetsDemo::Warn() {
    ++warnings_;
    AddWarningMessageAndShiftToTop(fmt::format("There is no room for it here ({})", warnings_), *object_);
}

void WidgetsDemo::Shake() {
    if (Camera* camera = GetCamera()) camera->Shake(20, 40, 1.1);
}

void WidgetsDemo::Pan() {
    Camera* camera = GetCamera();
    if (!camera) return;
    // The flag flips on each press without asking whether the last pan has ended, so a quick
    // second press heads back to the start.
    panned_ = !panned_;
    if (panned_)
        camera->PanTo(tower_->GetPosition() + world_->GetPosition(), {kPanScale, kPanScale}, kPanTime,
                      Camera::PanEasing::Quadratic, Camera::PanAcceleration::InOut);
    else
        camera->PanTo({0, 0}, {1, 1}, kPanTime, Camera::PanEasing::Quadratic, Camera::PanAcceleration::InOut);
}

void WidgetsDemo::Drop() {
    // The callbacks outlive this call and may run after the demo is gone, so they hold the demo
    // and the world weakly and look both up again.
    zun::WeakObject weak = object_->GetPtr();
    zun::WeakObject weak_world = world_;
    StartFallFromSkyAnimation(*tank_, {.start_dy = kDropHeight,
                                       .dust_offset = kDustOffset,
                                       .attach_dust =
                                           [weak_world](zun::Object& dust) {
                                               if (zun::ObjectPtr world = weak_world.lock()) dust.AttachTo(*world);
                                           },
                                       .on_land =
                                           [weak] {
                                               zun::ObjectPtr self = weak.lock();
                                               auto* demo = self ? self->GetScript<WidgetsDemo>() : nullptr;
                                               if (!demo) return;
                                               if (Camera* camera = demo->GetCamera()) camera->Shake(10, 30, 0.9);
                                               CreateParticleSystem("Common/ParticleSystem/Reward", std::nullopt, true,
                                                                    *demo->tank_);
                                           }});
}

void WidgetsDemo::Pulse() {
    if (stop_pulse_) {
        // Empties the member before calling the stop function, so the next press finds nothing to
        // stop and starts the animation again.
        std::exchange(stop_pulse_, {})();
        return;
    }
    if (zun::ObjectPtr button = object_->GetChild("Buttons->Pulse")) stop_pulse_ = AddZoomingButtonAnimation(*button);
}

void WidgetsDemo::Damage() {
    // The fifth press would take the tower from 40 to -50, so it stops at 0; the bar goes 0.775,
    // 0.55, 0.325, 0.1, 0.
    tower_hp_ = std::max(0.0, tower_hp_ - kDamage);
    if (auto* bar = tower_bar_ ? tower_bar_->GetScript<ProgressBar>() : nullptr)
        bar->SetProgress(tower_hp_ / kTowerMaxHP);
    // Starts at 0.25, reaches 1 on the third press and stays there.
    construction_ = std::min(1.0, construction_ + 0.25);
    if (auto* bar = construction_bar_ ? construction_bar_->GetScript<ProgressBarWithText>() : nullptr)
        bar->SetProgress(construction_, kConstructionTime);
}

}  // namespace game
