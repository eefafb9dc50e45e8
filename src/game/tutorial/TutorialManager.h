// The player's tutorial progress and the one place that starts tutorials. The progress is the model
// "TutorialProgress": "SkipAll" (no tutorial starts and none is pending), and "Tutorials", one record per tutorial in
// chain order, each with its "Id", optionally "TriggerDependent" (its presence, whatever its value, keeps it out of the
// chain: only its own trigger starts it) and "Steps", each with "Step" and "IsComplete". Every marked step sends the
// whole progress to the server and, once the server has it, writes it into the profile.
//
// The lobby makes one manager right after the input gate and binds it as the current one; every caller reaches it
// through `GetTutorialManager` each time and never keeps it. The trackers of the tutorials come from the tracker
// bank, which the manager asks anew for each start; the server, the profile and analytics come in as services.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/tutorial/TutorialTracker.h"
#include "zun/data/Model.h"
#include "zun/scene/Object.h"

namespace game::tutorial {

inline constexpr const char* kTutorialProgressModel = "TutorialProgress";

class TutorialManager : public std::enable_shared_from_this<TutorialManager> {
public:
    struct Services {
        // The tracker of a tutorial id, built by the tracker bank over the lobby; nothing for an unknown id.
        std::function<std::shared_ptr<TutorialTracker>(const std::string& tutorial_id, zun::Object* lobby)> get_tracker;
        // Sends the progress ("SavePlayerTutorialState" with its XML in Base64 as "tutorial_model") and calls
        // `on_answer` with nothing on success or with the error code of a connection error. A server error never
        // answers: the server client deals with it.
        std::function<void(const std::string& progress_xml, std::function<void(std::optional<int> connection_error)>)>
            send_progress;
        // The connection-error policy of the server client; its verdict is not needed here.
        std::function<void(int error_code)> handle_connection_error;
        // Writes the model into the player's profile; the model's own save when empty.
        std::function<void(const zun::ModelPtr& model)> save_model_to_profile;
        // The analytics event "SetTutorialStep"; empty where the environment has no analytics.
        std::function<void(const std::string& tutorial_id, const std::string& step_name, bool value)>
            analytics_set_tutorial_step;
    };

    // Fetches the progress model and keeps it for its whole life. Make it with std::make_shared: server answers and
    // the chain reach it weakly, and do nothing once it has gone.
    TutorialManager(zun::Object* lobby, Services services);

    // Nothing while "SkipAll" holds; otherwise starts the tracker of that id from its first step, whatever the
    // progress says.
    void StartTutorial(const std::string& tutorial_name, std::function<void()> on_complete = {});
    // Starts the first pending tutorial of the chain; when it completes, the next pending one starts at once.
    void LoadTutorialNonTriggerTutorials();
    // The first tutorial, in order, outside the trigger-only ones that is not complete; nothing while "SkipAll".
    std::optional<std::string> GetFirstIncompleteTutorialName() const;
    bool HasTutorial(const std::string& tutorial_id) const;
    bool HasStep(const std::string& tutorial_id, const std::string& step_name) const;
    // Marks the step and sends the whole progress, also when nothing changed; for "FinalTutorial" the finish
    // callback runs at once, whatever the value and the server's answer.
    void SetStep(const std::string& tutorial_id, const std::string& step_name, bool value);
    // Every step complete (a tutorial without steps is); "SkipAll" aside.
    bool IsTutorialComplete(const std::string& tutorial_id) const;
    // The first incomplete step; nothing once all are complete or while "SkipAll".
    std::optional<std::string> GetNextStep(const std::string& tutorial_id) const;
    void SetOnFinishTutorial(std::function<void()> on_finish_tutorial) {
        on_finish_tutorial_ = std::move(on_finish_tutorial);
    }

    const zun::ModelPtr& GetProgress() const { return progress_; }

private:
    bool IsSkipAll() const;
    zun::DataPtr FindTutorial(const std::string& tutorial_id) const;
    void SaveProgress();

    zun::ModelPtr progress_;
    zun::Object* lobby_;
    Services services_;
    std::function<void()> on_finish_tutorial_;
};

// The manager of the running lobby; nothing before the first lobby.
TutorialManager* GetTutorialManager();
void SetTutorialManager(std::shared_ptr<TutorialManager> manager);

}  // namespace game::tutorial
