/*
 * Sends one reset request for the player, logs the answer and stops itself. Start requires a user
 * id and settles the identity, OnIdentity builds the "Game" object and sends the request, and the
 * answer calls Stop. Both callbacks watch the token made in Start, so they do nothing after a Stop
 * or a newer Start.
 */
#include "game/shell/ResetPlayerBaseEnvironment.h"

#include "game/shell/Shell.h"
#include "game/shell/StartUp.h"
#include "game/shell/UserIdentity.h"
#include "zun/core/Log.h"
#include "zun/data/Profile.h"
#include "zun/scene/Application.h"
#include "zun/scene/Scene.h"

namespace game {

namespace {

constexpr double kCollectorPeriod = 0.0001;
constexpr double kCollectorStep = 10;

// A nonzero status wins over any content, then comes the text, then the record; an answer with
// none of them gives an empty string.
std::string AnswerText(const ServerAnswer& answer) {
    if (answer.status.value != 0) return "Connection error " + std::to_string(answer.status.value);
    if (answer.text) return *answer.text;
    return answer.record ? answer.record->dump() : std::string();
}

}  // namespace

ResetPlayerBaseEnvironment::ResetPlayerBaseEnvironment() {
    Shell::Get().test_interface_enabled = false;
}

void ResetPlayerBaseEnvironment::Start() {
    zun::Profile* profile = zun::GetApplication().GetProfile();
    // Leaves before the token is made, so there is no request to wait for and no answer to guard.
    if (!profile || profile->GetString(std::string(profile_keys::kUserId)).empty()) {
        zun::Log(kNoUserIdHint);
        return;
    }
    start_ = std::make_shared<int>(0);
    store_ = std::make_shared<PlayStore>();
    // Has to be weak: a shared copy in the callback would keep the token alive after Stop, and the
    // check would still pass.
    std::weak_ptr<int> start = start_;
    UserIDHelper::Init(Shell::Get().GetServer(), store_, [this, start] {
        if (start.lock()) OnIdentity();
    });
}

void ResetPlayerBaseEnvironment::OnIdentity() {
    SetupGarbageCollection(kCollectorPeriod, kCollectorStep);
    SetupRandomSeed();
    game_ = zun::Object::Create("Game");
    game_->AttachTo(zun::GetApplication().GetScene().GetRoot());
    std::weak_ptr<int> start = start_;
    Shell::Get().GetServer().RequestAction("ResetPlayerBase", {}, [this, start](const ServerAnswer& answer) {
        // Tested before `this` is used, since destroying the environment releases the token too.
        if (!start.lock()) return;
        zun::Log(AnswerText(answer));
        Stop();
    });
}

void ResetPlayerBaseEnvironment::Stop() {
    start_.reset();
    store_.reset();
    // Null when Stop comes before the identity is settled.
    if (game_) game_->Detach();
    game_.reset();
    RemoveGarbageCollection();
}

}  // namespace game
