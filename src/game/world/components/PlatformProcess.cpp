#include "game/world/components/PlatformProcess.h"

#include <memory>

#include "game/common/ProgressBarWithText.h"
#include "game/common/RealtimeTimer.h"
#include "game/common/WorldMarkers.h"
#include "zun/animation/CustomUpdate.h"

namespace game {

namespace {

// What the finish and the stop take away. Weak: the platform owns both.
struct Shown {
    zun::WeakObject bar;
    std::weak_ptr<zun::Component> update;

    void TakeDown() const {
        if (auto held = update.lock()) held->Remove();
        if (zun::ObjectPtr held = bar.lock()) held->Detach();
    }
};

}  // namespace

std::function<void()> StartPlatformProcess(zun::Object& platform, const PlatformProcessLook& look,
                                           std::optional<std::int64_t> start_time, double duration,
                                           ProcessFinish on_finish) {
    zun::ObjectPtr bar = zun::CreateObject(kProgressBarWithTextModel);
    if (!bar) bar = zun::Object::Create("ProgressBarWithText");
    bar->AttachTo(platform);
    bar->SetPosition(kProcessBarPosition);
    MarkAsWorldMarker(*bar);
    auto* bar_script = bar->GetScript<ProgressBarWithText>();
    if (zun::ObjectPtr icon = zun::CreateObject(look.icon_model)) {
        icon->SetName(look.icon_name);
        if (bar_script) bar_script->SetIcon(*icon);
    }

    const zun::WeakObject weak_bar = bar;
    auto shown = std::make_shared<Shown>(Shown{.bar = bar});
    auto timer = std::make_shared<RealtimeTimer>(
        start_time, duration,
        [weak_bar, duration](double progress, double /*remaining*/) {
            zun::ObjectPtr held = weak_bar.lock();
            if (auto* script = held ? held->GetScript<ProgressBarWithText>() : nullptr)
                script->SetProgress(progress, duration);
        },
        [shown, on_finish = std::move(on_finish)](std::optional<std::int64_t> finish) {
            shown->TakeDown();
            if (on_finish) {
                // A copy: the finish may end the platform, and with it the update that holds this closure.
                ProcessFinish call = on_finish;
                call(finish);
            }
        });

    // The platform is held across the start: a finish inside it may detach the platform.
    zun::ObjectPtr keep = platform.GetPtr();
    const bool finished = timer->Start();
    // Not "remaining time is 0": a second reading of the clock can say so for a timer that never reported its end.
    if (!finished && !timer->HasReportedFinish()) {
        auto update = platform.AddComponent<zun::CustomUpdate>(look.update_name, [timer](double) { timer->Update(); });
        update->SetUpdatePeriod(1);
        shown->update = update;
    }
    return [shown] { shown->TakeDown(); };
}

}  // namespace game
