/*
 * Brings up one run of the lobby and ties its parts to the player's home base. Setup builds the
 * HUD, the resource values, the screens and the window root, then asks for the home base; the rest
 * waits for OnPlayerBaseLoaded, which wires the base, picks the first screen and loads the
 * tutorials. PresetupAction gives a base hooks that lead back to the resource values, the HUD and
 * the modal windows. Answers can arrive after the lobby has gone, so the callbacks that wait for
 * them hold a weak copy of alive_ and do nothing once it has expired.
 */
#include "game/shell/lobby/GameLobby.h"

#include "game/base/Base.h"
#include "game/common/InputGate.h"
#include "game/common/WorldMarkers.h"
#include "game/shell/Analytics.h"
#include "game/shell/AttributesManager.h"
#include "game/shell/GameParameters.h"
#include "game/shell/Shell.h"
#include "game/shell/UserIdentity.h"
#include "game/shell/lobby/BaseManager.h"
#include "game/shell/lobby/TransitionSequence.h"
#include "game/shell/lobby/TutorialServices.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/hud/HUD.h"
#include "game/ui/kit/BasicModalWindow.h"
#include "game/ui/settings/Settings.h"
#include "toolbox/console/Console.h"
#include "toolbox/console/DeveloperCommands.h"
#include "zun/core/Log.h"
#include "zun/scene/Application.h"
#include "zun/scene/Scene.h"

namespace game {

namespace {

// Initialising this constant registers the script and the console command as a side effect, so no
// code has to call a registration function.
const bool kLobbyRegistered = [] {
    zun::RegisterScript("GameLobby", [] { return std::shared_ptr<zun::Script>(new GameLobby()); });
    // "Attack UID" starts a ranked battle against that opponent from the home base, as a match would.
    toolbox::DeveloperCommands::WhenMade([](toolbox::DeveloperCommands& commands) {
        commands.GetConsole().Register(
            "Attack", {.usage = "OPPONENT_UID",
                       .min_arguments = 1,
                       .max_arguments = 1,
                       .run = [](const toolbox::Console::Arguments& arguments) {
                           // The lobby is looked up when the command runs, so it acts on whichever
                           // lobby is in the scene at that moment and throws when there is none.
                           zun::ObjectPtr object = zun::GetApplication().GetScene().GetRoot().GetChild("Game->Lobby");
                           auto* lobby = object ? object->GetScript<GameLobby>() : nullptr;
                           if (!lobby) throw std::runtime_error("there is no lobby");
                           lobby->StartRankedBattle(arguments[0]);
                       }});
    });
    return true;
}();

zun::ModelPtr GetModel(const char* path) {
    return zun::GetApplication().GetModelManager().GetModel(path);
}

}  // namespace

// Members initialise in the order the class declares them: screens_ and scores_ come before
// battles_, which takes references to both, and battles_ comes before world_map_. Keep that order
// when moving or adding parts.
GameLobby::GameLobby()
    : scores_(*this), battles_(*this, screens_, scores_), world_map_(battles_, screens_), daily_reward_(*this, hud_) {
    (void)kLobbyRegistered;
}

// Compares the bound objects with this lobby's own before clearing them, because a newer lobby may
// already have bound its gate or manager. A weak pointer that no longer locks means there is
// nothing of ours left to unbind.
GameLobby::~GameLobby() {
    std::shared_ptr<tutorial::TutorialManager> tutorials = tutorial_manager_.lock();
    if (tutorials && tutorial::GetTutorialManager() == tutorials.get()) tutorial::SetTutorialManager(nullptr);
    std::shared_ptr<InputHandler> gate = input_handler_.lock();
    if (gate && GetInputHandler() == gate.get()) SetInputHandler(nullptr);
}

void GameLobby::Init(zun::Object& object) {
    zun::Script::Init(object);
    object_ = &object;
}

// The returned function owns the callback but only watches alive_. Since alive_ is the last member
// declared, it is destroyed first, so a callback that fires while the other members are being torn
// down already does nothing.
std::function<void()> GameLobby::WhileAlive(std::function<void()> callback) const {
    std::weak_ptr<int> alive = alive_;
    return [alive, callback = std::move(callback)] {
        if (!alive.expired() && callback) callback();
    };
}

TransitionSequence* GameLobby::GetTransition() const {
    zun::ObjectPtr child = object_ ? object_->GetChild("TransitionSequence") : nullptr;
    return child ? child->GetScript<TransitionSequence>() : nullptr;
}

zun::ObjectPtr GameLobby::GetScreenContainer() const {
    return object_ ? object_->GetChild(kScreenContainer) : nullptr;
}

toolbox::Value* GameLobby::GetResourceValue(std::string_view resource) const {
    return resource_values_ ? resource_values_->Get(resource) : nullptr;
}

Base* GameLobby::GetHomeBaseScript() const {
    zun::ObjectPtr base = home_base_.lock();
    return base ? Base::Of(*base) : nullptr;
}

// Before the base exists every resource gets kCapacityBeforeBase; afterwards the base's own answer
// is passed on, which may be empty for a resource without a capacity.
std::optional<double> GameLobby::GetHomeCapacity(const std::string& resource) const {
    if (Base* base = GetHomeBaseScript()) return base->GetResourceCapacity(resource);
    return kCapacityBeforeBase;
}

// ---- The player's progress from the server

void GameLobby::ReplacePlayerProgressModels(std::function<void()> on_success) {
    ReplaceModel("GetPlayerAttributes", model_paths::kPlayerAttributes, [this, on_success] {
        ReplaceModel("GetPlayerTutorial", model_paths::kTutorialProgress, [on_success] {
            if (on_success) on_success();
        });
    });
}

// Runs `next` after a good answer, after an answer without text, and after a text that fails to
// load, which is only logged. After a connection error it runs only if HandleConnectionError
// returns true; otherwise the chain ends here and on_success is not called. The server comes from
// the shell because server_ is null until Setup.
void GameLobby::ReplaceModel(const std::string& action, const char* model_path, std::function<void()> next) {
    Server& server = Shell::Get().GetServer();
    std::weak_ptr<int> alive = alive_;
    server.RequestAction(action, {}, [alive, model_path, next, &server](const ServerAnswer& answer) {
        if (alive.expired()) return;
        if (answer.status.value != 0) {
            // The policy decides: stop here, or go on with the local model.
            if (server.HandleConnectionError(answer.status)) next();
            return;
        }
        if (answer.text) {
            zun::ModelPtr model = GetModel(model_path);
            std::string error;
            if (!model || !model->LoadXml(*answer.text, &error))
                zun::LogError(std::string("The server's ") + model_path + " does not load: " + error);
        }
        next();
    });
}

// ---- Setup

void GameLobby::Setup(LobbySetup setup) {
    zun::Log("Lobby setup start");
    // Set first, because GetServer dereferences it whenever one of the lobby's parts asks.
    server_ = &Shell::Get().GetServer();
    auto gate = std::make_shared<InputHandler>();
    input_handler_ = gate;
    SetInputHandler(gate);
    setup_ = std::move(setup);
    // The developers' playgrounds (the benchmark, the sandbox) run no tutorial, whatever the profile's progress.
    auto tutorials = setup_.without_tutorials
                         ? nullptr
                         : std::make_shared<tutorial::TutorialManager>(object_, MakeTutorialServices(*server_));
    tutorial_manager_ = tutorials;
    tutorial::SetTutorialManager(tutorials);

    // The HUD stays above the world and its markers, the windows and the clouds above the HUD.
    if (zun::ObjectPtr clouds = object_->GetChild("TransitionSequence")) clouds->SetRenderOrder(draw_layers::kWindows);
    // The HUD comes before the resource values, whose change callback writes captions on it, and
    // before the world map and the home list, which both take its object.
    if (zun::ObjectPtr container = object_->GetChild(kHUDContainer)) hud_.Create(*container);
    LoadPlayerResources();
    // Without a world map the Map state shows and hides nothing.
    if (zun::ObjectPtr screens = GetScreenContainer(); screens && setup_.create_world_map)
        world_map_.Create(*screens, *object_, hud_.GetObject());
    screens_.ForgetEnemyBase();
    screens_.HideMapList();
    // The states must exist before OnPlayerBaseLoaded names Home as the starting one.
    screens_.Build();

    // Until this root exists CreateModalWindow returns an empty window, so it is made before a
    // base can ask for one.
    modal_root_ = zun::Object::Create(kModalRoot);
    modal_root_->SetRenderOrder(draw_layers::kWindows);
    modal_root_->AttachTo(*object_);

    // Comes after LoadPlayerResources because OnPlayerBaseLoaded uses resource_values_ without
    // checking it.
    LoadHomeBase();
    scores_.ReplaceBattleScoreWithValueFromDB();
    zun::Log("Lobby setup finish");
}

void GameLobby::LoadPlayerResources() {
    ResourceValues::OnValueChange show = [this](const std::string& resource, double value) {
        hud_.ShowResource(resource, value, GetHomeCapacity(resource));
    };
    // Caps a value at the home base's capacity: with a capacity of 500, 650 becomes 500 and 300
    // stays 300. Without a base or a capacity the value passes unchanged, and there is no lower
    // limit here.
    ResourceValues::ResourceChangePolicy policy = [this](const std::string& resource, double value) {
        Base* base = GetHomeBaseScript();
        if (!base) return value;
        std::optional<double> capacity = base->GetResourceCapacity(resource);
        return capacity && *capacity < value ? *capacity : value;
    };
    resource_values_ = ResourceValues::CreateResourceValues(GetModel(model_paths::kPlayerAttributes), *server_,
                                                            setup_.saved_state, std::move(show), std::move(policy));
}

void GameLobby::LoadHomeBase() {
    attributes_manager_ = MakeBaseOwnerAttributesManager(owners::kPlayer, setup_.saved_state, *server_);
    zun::ObjectPtr screens = GetScreenContainer();
    // When both are missing, the report names the screen container.
    if (!attributes_manager_ || !screens) {
        ReportHomeBaseLoadFailure(
            {.text = !screens ? "The lobby has no screen container" : "The player's holdings are incomplete"});
        return;
    }
    // The base shares the attributes manager with the lobby. A local home base carries no owner
    // uid, even when the player has one.
    BaseData data{
        .owner_uid = setup_.local_home_base ? std::nullopt : UserIDHelper::GetUID(),
        .base_name = Base::kHomeBaseName,
        .common_game_parameters = setup_.common_game_parameters,
        .attributes_manager = attributes_manager_,
        .saved_state = setup_.saved_state,
        .saves_state = true,
        .presetup_action = [this](zun::Object& base_object) { PresetupAction(base_object); },
        .is_base_state_saving_enabled = [] { return true; },
    };
    // The manager is a temporary, so the result comes back only through these two callbacks.
    // Success needs the lobby itself; failure only reports, and is dropped as well once the lobby
    // has gone.
    std::weak_ptr<int> alive = alive_;
    BaseManager(*screens, true, *server_)
        .CreateBase(
            std::move(data),
            [this, alive](const zun::ObjectPtr& base_object) {
                if (!alive.expired()) OnPlayerBaseLoaded(base_object);
            },
            [alive](const BaseLoadFailure& failure) {
                if (!alive.expired()) ReportHomeBaseLoadFailure(failure);
            });
}

// ---- Hooks of every base

void GameLobby::PresetupAction(zun::Object& base_object) {
    Base* base = Base::Of(base_object);
    if (!base) return;
    std::weak_ptr<int> alive = alive_;
    // The base gets a getter rather than the values themselves, so it sees null, not a dangling
    // pointer, after the lobby has gone.
    base->SetResourceValuesGetter([this, alive](std::string_view resource) -> toolbox::Value* {
        if (alive.expired()) return nullptr;
        return GetResourceValue(resource);
    });
    // Analytics receives the requested amount, which is not reduced when a capacity limits the
    // stored value.
    base->SetChangeResourceAmmountBy([this, alive](const std::string& resource, double amount) {
        if (alive.expired() || !resource_values_) return;
        if (toolbox::Value* value = resource_values_->Get(resource)) value->SetBy(amount);
        if (Analytics* analytics = Shell::Get().GetAnalytics()) analytics->SetResourceAmountBy(resource, amount);
    });
    hud_.ConnectBase(*base, base_object);
    base->SetModalWindowCreationHandler([this, alive](const std::string& path) -> ModalWindow {
        if (alive.expired()) return {};
        return CreateModalWindow(path);
    });
    base->Hooks().SetAnalyticsScreen = [](std::string_view screen) {
        if (Analytics* analytics = Shell::Get().GetAnalytics()) analytics->SetCurrentScreen(screen);
    };
}

// Returns an empty ModalWindow when there is no root, when IsSafeResourcePath refuses the path or
// when the object cannot be made, so callers must check the result. A window without a
// BasicModalWindow script is still attached and returned, just without the animation.
ModalWindow GameLobby::CreateModalWindow(const std::string& path) {
    if (!modal_root_ || !zun::IsSafeResourcePath(path)) return {};
    zun::ObjectPtr window = zun::CreateObject(path);
    if (!window) return {};
    window->AttachTo(*modal_root_);
    std::string names;
    for (const zun::ObjectPtr& child : modal_root_->GetChildren()) names += " " + child->GetName();
    zun::Log("ModalGUIRoot:" + names);
    if (auto* basic = window->GetScript<ui::BasicModalWindow>()) basic->StartWindowShowAnimation();
    return {window->GetScript(), window};
}

// ---- The home base

void GameLobby::OnPlayerBaseLoaded(const zun::ObjectPtr& base_object) {
    base_object->SetName(Base::kHomeBaseName);
    // From here on GetHomeBaseScript finds the base, so the cap policy and the HUD captions use
    // its real capacities.
    home_base_ = base_object;
    Base& base = *Base::Of(*base_object);
    base.SetOnMapButtonPress(WhileAlive([this] { screens_.TransitTo(States::kMap); }));
    if (ui::HUD* hud = hud_.Get())
        hud->SetupHUDResources([this](const std::string& resource) { return GetHomeCapacity(resource); });
    // Must precede the choice of the starting state, since entering Home shows this list.
    screens_.SetHomeList(base_object, hud_.GetObject());

    tutorial::TutorialManager* tutorials = tutorial::GetTutorialManager();
    // When the first tutorial battle is next, Home is not made the starting state and its list,
    // the base and the HUD, is hidden; the battle itself starts further down.
    const bool first_battle = BattleLauncher::IsFirstTutorialBattleNext();
    if (first_battle) {
        screens_.HideHomeList();
    } else {
        screens_.SetStartingState(States::kHome);
    }
    // A change by zero adds nothing to the amount. It is made now that home_base_ is set, so that
    // values taken before the base existed meet its capacities.
    for (const std::string& name : resource_values_->GetNames()) resource_values_->Get(name)->SetBy(0);

    // The end of the tour offers the day's reward that the tutorials held back.
    if (tutorials)
        tutorials->SetOnFinishTutorial(WhileAlive([this] { daily_reward_.DisplayDailyRewardMenuIfRewardExists(); }));
    // The finish callback is already in place, so a tour that ends during this call still leads to
    // the reward.
    if (tutorials) {
        zun::Log("LoadTutorialNonTriggerTutorials");
        tutorials->LoadTutorialNonTriggerTutorials();
    }
    // Its loading begins only once the clouds have closed, after the rest of this set-up.
    if (first_battle) battles_.StartFirstTutorialBattle();

    daily_reward_.WorkOutProgress();
    base.SetDailyRewardDisplay(WhileAlive([this] { daily_reward_.DisplayDailyRewardMenuIfRewardExists(); }));
    battles_.ConnectBattleStartScreen(*base_object);
    // The environment's own callbacks are optional and run after the base has its map button,
    // reward display and battle start screen.
    if (setup_.set_environment_features) setup_.set_environment_features({.home_base_object = base_object});
    if (setup_.on_base_loaded) setup_.on_base_loaded();
    // Shows the HUD only if a tutorial manager exists and has no incomplete tutorial. Without a
    // manager its visibility is left to the screen states.
    if (tutorials && !tutorials->GetFirstIncompleteTutorialName()) hud_.Show();
}

// Attaches to the lobby object rather than the modal root and starts no show animation; returns
// null when the window cannot be made.
zun::ObjectPtr GameLobby::CreateSettingsWindow() {
    zun::ObjectPtr window = zun::CreateObject(ui::Settings::kModelPath);
    if (window) window->AttachTo(*object_);
    return window;
}

}  // namespace game
