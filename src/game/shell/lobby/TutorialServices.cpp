/*
 * Builds the set of functions through which the tutorial manager reaches the bases, the server,
 * the profile and analytics. The base helpers go into the trackers bank that `get_tracker`
 * creates, while the other functions forward straight to the shell's own services. Nothing is
 * stored here: what the functions need is captured or looked up when they are called.
 */
#include "game/shell/lobby/TutorialServices.h"

#include "game/base/Base.h"
#include "game/battle/SpecialArea.h"
#include "game/shell/Analytics.h"
#include "game/shell/Base64.h"
#include "game/shell/SerializationManager.h"
#include "game/shell/Server.h"
#include "game/shell/Shell.h"
#include "game/tutorial/TutorialTrackersBank.h"
#include "game/world/grid/Grid.h"

namespace game {

namespace {

// What the tutorials need of a base: its units, where a squad may land, and the field taps.
tutorial::TutorialBaseAccess MakeTutorialBaseAccess() {
    return {
        .for_each_unit =
            [](zun::Object& base_object, const std::function<void(const zun::ObjectPtr&)>& action) {
                // An object without a `Base` is passed over quietly here and in
                // `set_base_field_input`; for `is_landing_cell` it means that no cell will do.
                if (Base* base = Base::Of(base_object)) base->GetUnits().ForEachUnit(action);
            },
        .is_landing_cell =
            [](zun::Object& base_object, zun::CellIndex cell) {
                Base* base = Base::Of(base_object);
                Grid* grid = base ? base->GetGridScript() : nullptr;
                // Existence is tested before the enabled state, so the grid is asked about the
                // state of existing cells only.
                if (!grid || !grid->IsCellExists(1, cell) || !grid->IsCellEnabled(1, cell)) return false;
                const std::shared_ptr<SpecialArea>& area = base->GetSpecialArea();
                // A base without a special area rules out no further cells; with one, its cells
                // are refused even when the grid has them enabled.
                return !area || !area->HasCellIndex(cell);
            },
        .set_base_field_input =
            [](zun::Object& base_object, bool allowed) {
                if (Base* base = Base::Of(base_object)) base->SetBaseFieldInputAllowed(allowed);
            },
    };
}

}  // namespace

tutorial::TutorialManager::Services MakeTutorialServices(Server& server) {
    // The server functions copy this raw pointer, so the server must outlive the returned services
    // and any copy of them.
    Server* client = &server;
    return {
        .get_tracker =
            [](const std::string& tutorial_id, zun::Object* lobby) {
                // The bank is a temporary, built for each request and gone at the end of the
                // statement.
                return tutorial::TutorialTrackersBank(lobby, MakeTutorialBaseAccess())
                    .GetTutorialTrackerFor(tutorial_id);
            },
        .send_progress =
            [client](const std::string& xml, std::function<void(std::optional<int>)> on_answer) {
                client->RequestAction("SavePlayerTutorialState", {{"tutorial_model", Base64Encode(xml)}},
                                      [on_answer](const ServerAnswer& answer) {
                                          if (!on_answer) return;
                                          // Status 0 is passed on as `nullopt` and any other
                                          // status as its number, so a status of 5 arrives as 5.
                                          // The receiver tells failure by whether there is a
                                          // value, not by comparing it with 0.
                                          if (answer.status.value != 0) {
                                              on_answer(answer.status.value);
                                          } else {
                                              on_answer(std::nullopt);
                                          }
                                      });
            },
        .handle_connection_error =
            [client](int code) {
                client->HandleConnectionError({code, ""});
            },
        .save_model_to_profile = [](const zun::ModelPtr& model) { SaveModelToProfile(*model); },
        .analytics_set_tutorial_step =
            [](const std::string& tutorial_id, const std::string& step_name, bool value) {
                // Analytics is looked up at each call, and the step goes unrecorded when there is
                // none.
                if (Analytics* analytics = Shell::Get().GetAnalytics())
                    analytics->SetTutorialStep(tutorial_id, step_name, value);
            },
    };
}

}  // namespace game
