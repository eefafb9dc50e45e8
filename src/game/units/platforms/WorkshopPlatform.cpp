/*
 * Puts an attack-platform upgrade on show at the workshop, while Service_AttackUnitUpgrading holds
 * the upgrade's state. AddBuildingServices hands that service its callbacks; the service's Start
 * then calls back into StartUpgrading, which hangs a bar on the building, runs a RealtimeTimer and
 * returns a stop function. The process leaves the screen through the timer's end or through that
 * stop, and both paths take the bar down and then call SetContextMenu. The source of the player's
 * levels is static, so all workshops share one.
 */
#include "game/units/platforms/WorkshopPlatform.h"

#include <algorithm>
#include <memory>

#include "game/common/ProgressBar.h"
#include "game/common/RealtimeTimer.h"
#include "zun/animation/CustomUpdate.h"

namespace game {

ZUN_SCRIPT(Component_WorkshopPlatform)

namespace {

constexpr zun::Vector kBarSize{200, 40};
// Alpha 255, red 10, green and blue 255.
constexpr zun::Color kBarColor{1, 10.0 / 255, 1, 1};
constexpr zun::Vector kBackPlatePosition{-135, 0};
constexpr zun::Vector kPicturePosition{-140, -10};
constexpr double kPictureScale = 0.15;

// A function-local static is built on first use, so setting the source does not depend on the
// order in which other files' globals are initialised.
std::function<AttackPlatformLevels()>& LevelsSource() {
    static std::function<AttackPlatformLevels()> source;
    return source;
}

}  // namespace

void Component_WorkshopPlatform::SetAttackPlatformLevelsSource(std::function<AttackPlatformLevels()> source) {
    LevelsSource() = std::move(source);
}

std::vector<std::string_view> Component_WorkshopPlatform::GetMenuButtons() const {
    using namespace menu_buttons;
    return {kInfoButton, kUnitDesignUI, kWorkshopUI, kUnitRemove, kUpgradeUnitUI};
}

void Component_WorkshopPlatform::SetUpgradeContextMenu() {
    ResetContextMenu();
    AddContextMenuButton(menu_buttons::kCancelAttackUnitPlatformUpgrade);
    AddContextMenuButton(menu_buttons::kInstantAttackUnitPlatformUpgrade);
}

void Component_WorkshopPlatform::AddBuildingServices() {
    AddService(std::make_shared<Service_AttackUnitUpgrading>(Service_AttackUnitUpgrading::Callbacks{
        .StartUpgrading =
            [this](ProcessTime start, double duration, const std::string& kind, int level, std::function<void()> end) {
                return StartUpgrading(start, duration, kind, level, std::move(end));
            },
        .OnUnitStateChange = GetUnitCallbacks().OnUnitChangeState,
        .GetPlatformLevelData = [this](const std::string& kind,
                                       int level) { return GetPlatformLevelData(kind, level); },
        .PlayerAttackPlatform =
            [] {
                // The source is read at each call, not when the service is built, so one set later
                // still takes effect. With none set, the empty struct makes the service read level
                // 1 and skip the raise.
                auto& source = LevelsSource();
                return source ? source() : AttackPlatformLevels{};
            },
    }));
}

Service_AttackUnitUpgrading::Stop Component_WorkshopPlatform::StartUpgrading(ProcessTime start_time, double duration,
                                                                             const std::string& kind, int target_level,
                                                                             std::function<void()> natural_end) {
    zun::Object* object = GetObject();
    // With no object there is nothing to draw on, so no timer starts either; the returned stop
    // ignores its completion.
    if (!object) return [](std::function<void()>) {};
    SetUpgradeContextMenu();

    zun::ObjectPtr bar = TakeFromPool(kProgressBarModel);
    if (!bar) bar = zun::Object::Create("ProgressBar");
    // Measured before the bar is attached, so the bar does not add to the height it is placed by.
    // A height of 200 gives y = -(100 + 50) = -150.
    const double height = object->GetSizeWithChildren().y;
    bar->SetName("WorkshopProgressBar");
    bar->AttachTo(*object);
    bar->SetPosition({0, -(height / 2 + height / 4)});
    auto* bar_script = bar->GetScript<ProgressBar>();
    if (bar_script) bar_script->Setup({.size = kBarSize, .color = kBarColor});
    if (zun::ObjectPtr back = zun::CreateObject(kBackPlateModel)) {
        back->AttachTo(*bar);
        back->SetPosition(kBackPlatePosition);
    }
    const std::string picture_path =
        "Units/_Components/Platforms/" + kind + "/" + std::to_string(target_level) + "/Visual/States/UDUState";
    // The picture shows the level to be reached: an upgrade from 2 to 3 loads the path with "/3/".
    // If the model cannot be created, the bar simply runs without a picture.
    if (zun::ObjectPtr picture = zun::CreateObject(picture_path)) {
        picture->SetName("UpgradingPlatform");
        picture->AttachTo(*bar);
        picture->SetPosition(kPicturePosition);
        picture->SetScale(kPictureScale);
    }

    // The callbacks below hold weak handles, so a running timer keeps neither the building nor its
    // bar alive, and each callback must lock before use.
    const zun::WeakObject weak_bar = bar;
    const zun::WeakObject weak_self = object->GetPtr();
    // Takes the bar and the update away; safe to run twice.
    auto take_down = [weak_bar, weak_self] {
        if (zun::ObjectPtr self = weak_self.lock())
            if (zun::Component* update = self->GetComponentByName(kUpdateName)) update->Remove();
        if (zun::ObjectPtr held = weak_bar.lock()) held->Detach();
    };
    auto timer = std::make_shared<RealtimeTimer>(
        start_time, duration,
        [weak_bar](double progress, double /*remaining*/) {
            zun::ObjectPtr held = weak_bar.lock();
            // Clamped: a clock set back before the start reads below 0.
            if (auto* script = held ? held->GetScript<ProgressBar>() : nullptr)
                script->SetProgress(std::clamp(progress, 0.0, 1.0));
        },
        [this, weak_bar, weak_self, take_down, natural_end = std::move(natural_end)](std::optional<std::int64_t>) {
            // Locked before the take-down and held to the end, so the building outlives the
            // service's callback. SetContextMenu comes last, when the service has already cleared
            // its upgrade.
            zun::ObjectPtr self = weak_self.lock();
            if (zun::ObjectPtr held = weak_bar.lock())
                if (auto* script = held->GetScript<ProgressBar>()) script->SetProgress(1);
            take_down();
            std::function<void()> end = natural_end;
            if (end) end();
            if (self) SetContextMenu();
        });
    // Start can run the finish callback before it returns, and that callback reports to outside
    // code; this handle keeps the building alive until the update is added below.
    zun::ObjectPtr keep = object->GetPtr();
    const bool finished = timer->Start();
    // A timer that finished inside Start has already run its take-down. An update added now would
    // stay on the object with nothing left to remove it.
    if (!finished && !timer->HasReportedFinish()) {
        auto update = object->AddComponent<zun::CustomUpdate>(kUpdateName, [timer](double) { timer->Update(); });
        update->SetUpdatePeriod(1);
    }
    // Stopping never calls the natural end, so the level is left to the service. Removing the
    // update is what keeps the timer from being advanced further.
    return [this, weak_self, take_down](std::function<void()> completion) {
        zun::ObjectPtr self = weak_self.lock();
        take_down();
        if (completion) completion();
        if (self) SetContextMenu();
    };
}

}  // namespace game
