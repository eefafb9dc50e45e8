/*
 * Keeps tutorial progress in one model, answers questions about it and starts trackers obtained
 * through a service callback. SetStep changes the model in memory, then SaveProgress sends the
 * whole of it, and the profile is written when an answer without an error arrives. Pending
 * tutorials run as a chain: the completion of one looks up the next incomplete record. The current
 * manager is shared through a static holder that SetTutorialManager fills.
 */
#include "game/tutorial/TutorialManager.h"

#include <fmt/core.h>

#include "toolbox/Assertions.h"
#include "zun/core/Log.h"
#include "zun/scene/Application.h"

namespace game::tutorial {

namespace {

constexpr const char* kFinalTutorial = "FinalTutorial";

// The static pointer is an owner: it keeps the bound manager alive until another one, or null, is
// set.
std::shared_ptr<TutorialManager>& CurrentManager() {
    static std::shared_ptr<TutorialManager> manager;
    return manager;
}

bool IsStepComplete(const zun::DataStorage& step) {
    return step.GetBool("IsComplete");
}

}  // namespace

TutorialManager::TutorialManager(zun::Object* lobby, Services services)
    : progress_(zun::GetApplication().GetModelManager().GetModel(kTutorialProgressModel)),
      lobby_(lobby),
      services_(std::move(services)) {
    // An empty model replaces an absent one, so the other methods can read `progress_` without a
    // null check. They then find no tutorials and nothing pending.
    if (!progress_) {
        zun::LogError(fmt::format("There is no model {}", kTutorialProgressModel));
        progress_ = std::make_shared<zun::Model>(kTutorialProgressModel, zun::DataStorage::Create());
    }
}

bool TutorialManager::IsSkipAll() const {
    return progress_->GetData()->GetBool("SkipAll");
}

zun::DataPtr TutorialManager::FindTutorial(const std::string& tutorial_id) const {
    for (const zun::DataPtr& tutorial : progress_->GetData()->GetDataArray("Tutorials"))
        if (tutorial->Get("Id") == tutorial_id) return tutorial;
    return nullptr;
}

// When all tutorials are skipped or no tracker is found, `on_complete` is dropped without being
// called. The tracker is a local here: after the return it lives only as long as something else
// holds it, such as the input relay that the first step of the bank's tutorials installs.
void TutorialManager::StartTutorial(const std::string& tutorial_name, std::function<void()> on_complete) {
    if (IsSkipAll()) return;
    std::shared_ptr<TutorialTracker> tracker =
        services_.get_tracker ? services_.get_tracker(tutorial_name, lobby_) : nullptr;
    if (!tracker) {
        zun::LogError("Missing tutorial tracker for: " + tutorial_name);
        return;
    }
    tracker->SetOnComplete(std::move(on_complete));
    tracker->Start();
}

void TutorialManager::LoadTutorialNonTriggerTutorials() {
    std::optional<std::string> pending = GetFirstIncompleteTutorialName();
    if (!pending) return;
    std::shared_ptr<TutorialTracker> tracker =
        services_.get_tracker ? services_.get_tracker(*pending, lobby_) : nullptr;
    if (!tracker) {
        zun::LogError("Missing tutorial tracker for: " + *pending);
        return;
    }
    // The completion searches the records again instead of remembering a place in the list. The
    // finished tutorial must therefore have its steps marked before it completes, or the search
    // finds the same one again.
    std::weak_ptr<TutorialManager> weak = weak_from_this();
    tracker->SetOnComplete([weak] {
        if (std::shared_ptr<TutorialManager> manager = weak.lock()) manager->LoadTutorialNonTriggerTutorials();
    });
    tracker->Start();
}

std::optional<std::string> TutorialManager::GetFirstIncompleteTutorialName() const {
    if (IsSkipAll()) return std::nullopt;
    for (const zun::DataPtr& tutorial : progress_->GetData()->GetDataArray("Tutorials")) {
        // A record with no steps counts as complete and is passed over. With a finished first
        // record, a trigger-only second and an open third, the result is the third id.
        if (tutorial->Has("TriggerDependent")) continue;
        const std::string id = tutorial->Get("Id");
        if (!IsTutorialComplete(id)) return id;
    }
    return std::nullopt;
}

bool TutorialManager::HasTutorial(const std::string& tutorial_id) const {
    toolbox::Assert(!tutorial_id.empty(), "a tutorial needs its id");
    return FindTutorial(tutorial_id) != nullptr;
}

bool TutorialManager::HasStep(const std::string& tutorial_id, const std::string& step_name) const {
    zun::DataPtr tutorial = FindTutorial(tutorial_id);
    toolbox::Assert(tutorial != nullptr, "no tutorial " + tutorial_id);
    if (!tutorial) return false;
    for (const zun::DataPtr& step : tutorial->GetDataArray("Steps"))
        if (step->Get("Step") == step_name) return true;
    return false;
}

bool TutorialManager::IsTutorialComplete(const std::string& tutorial_id) const {
    zun::DataPtr tutorial = FindTutorial(tutorial_id);
    toolbox::Assert(tutorial != nullptr, "no tutorial " + tutorial_id);
    // Covers an Assert that returns: an unknown tutorial then counts as incomplete.
    if (!tutorial) return false;
    for (const zun::DataPtr& step : tutorial->GetDataArray("Steps"))
        if (!IsStepComplete(*step)) return false;
    return true;
}

std::optional<std::string> TutorialManager::GetNextStep(const std::string& tutorial_id) const {
    if (IsSkipAll()) return std::nullopt;
    zun::DataPtr tutorial = FindTutorial(tutorial_id);
    toolbox::Assert(tutorial != nullptr, "no tutorial " + tutorial_id);
    if (!tutorial) return std::nullopt;
    for (const zun::DataPtr& step : tutorial->GetDataArray("Steps"))
        if (!IsStepComplete(*step)) return step->Get("Step");
    return std::nullopt;
}

void TutorialManager::SetStep(const std::string& tutorial_id, const std::string& step_name, bool value) {
    toolbox::Assert(HasStep(tutorial_id, step_name), fmt::format("no step {} in {}", step_name, tutorial_id));
    // Arrays come out of a storage as copies: change the copies and store them back.
    const zun::DataPtr& root = progress_->GetData();
    std::vector<zun::DataPtr> tutorials = root->GetDataArray("Tutorials");
    // Both loops stop at the first match, so with duplicate ids or step names only the first
    // record changes.
    for (const zun::DataPtr& tutorial : tutorials) {
        if (tutorial->Get("Id") != tutorial_id) continue;
        std::vector<zun::DataPtr> steps = tutorial->GetDataArray("Steps");
        for (const zun::DataPtr& step : steps) {
            if (step->Get("Step") != step_name) continue;
            step->Set("IsComplete", value);
            break;
        }
        tutorial->SetDataArray("Steps", steps);
        break;
    }
    root->SetDataArray("Tutorials", tutorials);
    SaveProgress();
    if (tutorial_id == kFinalTutorial && on_finish_tutorial_) {
        // Called through a copy, so the callback may set another finish callback without
        // destroying the function that is running.
        std::function<void()> on_finish = on_finish_tutorial_;
        on_finish();
    }
    if (services_.analytics_set_tutorial_step) services_.analytics_set_tutorial_step(tutorial_id, step_name, value);
}

void TutorialManager::SaveProgress() {
    // Without a sender nothing is written to the profile either, because that write sits in the
    // answer handler. The mark then stays in memory.
    if (!services_.send_progress) return;
    // The answer may come after the lobby, and this manager with it, has gone.
    std::weak_ptr<TutorialManager> weak = weak_from_this();
    services_.send_progress(progress_->ToXml(), [weak](std::optional<int> connection_error) {
        std::shared_ptr<TutorialManager> manager = weak.lock();
        if (!manager) return;
        // A failed send leaves the mark in the model, so the next successful send carries it
        // along, since the whole progress is sent each time.
        if (connection_error) {
            if (manager->services_.handle_connection_error)
                manager->services_.handle_connection_error(*connection_error);
            return;
        }
        // The model as it stands when the answer comes: a later mark that is still on its way is kept too.
        if (manager->services_.save_model_to_profile)
            manager->services_.save_model_to_profile(manager->progress_);
        else
            manager->progress_->Save();
    });
}

// The raw pointer is good only while the holder or another owner keeps that manager, so a later
// SetTutorialManager can end its life.
TutorialManager* GetTutorialManager() {
    return CurrentManager().get();
}

void SetTutorialManager(std::shared_ptr<TutorialManager> manager) {
    CurrentManager() = std::move(manager);
}

}  // namespace game::tutorial
