#include "game/shell/lobby/GameLobby.h"

#include "game/base/Base.h"
#include "game/battle/BattleMode.h"
#include "game/battle/SpecialArea.h"
#include "game/common/Camera.h"
#include "game/common/InputGate.h"
#include "game/common/Sounds.h"
#include "game/common/WarningMessages.h"
#include "game/common/WorldMarkers.h"
#include "game/shell/Analytics.h"
#include "game/shell/AttributesManager.h"
#include "game/shell/Base64.h"
#include "game/shell/DailyRewardProgress.h"
#include "game/shell/GameParameters.h"
#include "game/shell/Shell.h"
#include "game/shell/UserIdentity.h"
#include "game/shell/lobby/BaseManager.h"
#include "game/shell/lobby/TransitionSequence.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialTrackersBank.h"
#include "game/ui/battle/BattleStartScreen.h"
#include "game/ui/dailyreward/DailyReward.h"
#include "game/ui/hud/HUD.h"
#include "game/ui/kit/BasicModalWindow.h"
#include "game/ui/settings/Settings.h"
#include "game/ui/worldmap/WorldMap.h"
#include "game/world/grid/Grid.h"
#include "toolbox/Helpers.h"
#include "toolbox/console/Console.h"
#include "toolbox/console/DeveloperCommands.h"
#include "zun/core/Format.h"
#include "zun/core/Log.h"
#include "zun/data/Localization.h"
#include "zun/platform/PhoneServices.h"
#include "zun/scene/Application.h"
#include "zun/scene/Scene.h"

namespace game {

namespace {

const bool kLobbyRegistered = [] {
    zun::RegisterScript("GameLobby", [] { return std::shared_ptr<zun::Script>(new GameLobby()); });
    // "Attack UID" starts a ranked battle against that opponent from the home base, as a match would.
    toolbox::DeveloperCommands::WhenMade([](toolbox::DeveloperCommands& commands) {
        commands.GetConsole().Register(
            "Attack", {.usage = "OPPONENT_UID",
                       .min_arguments = 1,
                       .max_arguments = 1,
                       .run = [](const toolbox::Console::Arguments& arguments) {
                           zun::ObjectPtr object = zun::GetApplication().GetScene().GetRoot().GetChild("Game->Lobby");
                           auto* lobby = object ? object->GetScript<GameLobby>() : nullptr;
                           if (!lobby) throw std::runtime_error("there is no lobby");
                           lobby->StartRankedBattle(arguments[0]);
                       }});
    });
    return true;
}();

constexpr const char* kGameStart = "GameStart";
constexpr const char* kFirstTutorialBattle = "AttackTutorialBase1";
constexpr const char* kDailyRewardSound = "Sounds/daily_reward_window.ogg";
// What sharing the invitation from the daily-reward window adds.
constexpr double kShareRewardGems = 20;
constexpr const char* kFirstTutorialBattleBase = "tutorial_attack_1";
constexpr const char* kEmptyHovercraftKey = "EmptyHovercraft";
constexpr int kOpponentSearches = 3;  // others tried in place of an opponent whose base breaks the rules

// "1_250" reads 1250: the server groups the digits of a score.
std::string StripUnderscores(std::string text) {
    std::erase(text, '_');
    return text;
}

std::optional<double> ReadNumber(const std::string& text) {
    try {
        std::size_t used = 0;
        double value = std::stod(text, &used);
        if (used == 0) return std::nullopt;
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string AnswerText(const ServerAnswer& answer) {
    if (answer.text) return *answer.text;
    if (answer.record) return answer.record->is_string() ? answer.record->get<std::string>() : answer.record->dump();
    return {};
}

zun::ModelPtr GetModel(const char* path) {
    return zun::GetApplication().GetModelManager().GetModel(path);
}

// What the tutorials need of a base: its units, where a squad may land, and the field taps.
tutorial::TutorialBaseAccess MakeTutorialBaseAccess() {
    return {
        .for_each_unit =
            [](zun::Object& base_object, const std::function<void(const zun::ObjectPtr&)>& action) {
                if (Base* base = Base::Of(base_object)) base->GetUnits().ForEachUnit(action);
            },
        .is_landing_cell =
            [](zun::Object& base_object, zun::CellIndex cell) {
                Base* base = Base::Of(base_object);
                Grid* grid = base ? base->GetGridScript() : nullptr;
                if (!grid || !grid->IsCellExists(1, cell) || !grid->IsCellEnabled(1, cell)) return false;
                const std::shared_ptr<SpecialArea>& area = base->GetSpecialArea();
                return !area || !area->HasCellIndex(cell);
            },
        .set_base_field_input =
            [](zun::Object& base_object, bool allowed) {
                if (Base* base = Base::Of(base_object)) base->SetBaseFieldInputAllowed(allowed);
            },
    };
}

tutorial::TutorialManager::Services MakeTutorialServices(Server& server) {
    Server* client = &server;
    return {
        .get_tracker =
            [](const std::string& tutorial_id, zun::Object* lobby) {
                return tutorial::TutorialTrackersBank(lobby, MakeTutorialBaseAccess())
                    .GetTutorialTrackerFor(tutorial_id);
            },
        .send_progress =
            [client](const std::string& xml, std::function<void(std::optional<int>)> on_answer) {
                client->RequestAction("SavePlayerTutorialState", {{"tutorial_model", Base64Encode(xml)}},
                                      [on_answer](const ServerAnswer& answer) {
                                          if (!on_answer) return;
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
                if (Analytics* analytics = Shell::Get().GetAnalytics())
                    analytics->SetTutorialStep(tutorial_id, step_name, value);
            },
    };
}

}  // namespace

GameLobby::GameLobby() {
    (void)kLobbyRegistered;
}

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

std::function<void()> GameLobby::WhileAlive(std::function<void()> callback) const {
    std::weak_ptr<int> alive = alive_;
    return [alive, callback = std::move(callback)] {
        if (!alive.expired() && callback) callback();
    };
}

ui::HUD* GameLobby::GetHUD() const {
    return hud_ ? hud_->GetScript<ui::HUD>() : nullptr;
}

Base* GameLobby::GetHomeBaseScript() const {
    zun::ObjectPtr base = home_base_.lock();
    return base ? Base::Of(*base) : nullptr;
}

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
    if (zun::ObjectPtr container = object_->GetChild(kHUDContainer)) {
        container->SetRenderOrder(draw_layers::kScreen);
        hud_ = zun::CreateObject(ui::kHUDModel);
        if (hud_) {
            hud_->AttachTo(*container);
            hud_->SetVisible(false);
        }
    }
    LoadPlayerResources();
    // Without a world map the Map state shows and hides nothing.
    if (zun::ObjectPtr screens = object_->GetChild(kScreenContainer); screens && setup_.create_world_map)
        CreateWorldMap(*screens);
    enemy_base_.reset();
    ShowList(map_list_, false);
    BuildStateMachine();

    modal_root_ = zun::Object::Create(kModalRoot);
    modal_root_->SetRenderOrder(draw_layers::kWindows);
    modal_root_->AttachTo(*object_);

    attributes_manager_ = MakeBaseOwnerAttributesManager(owners::kPlayer, setup_.saved_state, *server_);
    zun::ObjectPtr screens = object_->GetChild(kScreenContainer);
    if (!attributes_manager_ || !screens) {
        ReportHomeBaseLoadFailure(
            {.text = !screens ? "The lobby has no screen container" : "The player's holdings are incomplete"});
    } else {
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
    ReplaceBattleScoreWithValueFromDB();
    zun::Log("Lobby setup finish");
}

void GameLobby::LoadPlayerResources() {
    ResourceValues::OnValueChange show = [this](const std::string& resource, double value) {
        if (ui::HUD* hud = GetHUD()) hud->UpdateResourceCaption(resource, value, GetHomeCapacity(resource));
    };
    ResourceValues::ResourceChangePolicy policy = [this](const std::string& resource, double value) {
        Base* base = GetHomeBaseScript();
        if (!base) return value;
        std::optional<double> capacity = base->GetResourceCapacity(resource);
        return capacity && *capacity < value ? *capacity : value;
    };
    resource_values_ = ResourceValues::CreateResourceValues(GetModel(model_paths::kPlayerAttributes), *server_,
                                                            setup_.saved_state, std::move(show), std::move(policy));
}

// Stops at the first entry that is gone, on purpose: the map list is the world map and then the HUD, and without a
// world map it counts as empty, so that the Map state leaves the HUD as it was.
void GameLobby::ShowList(const std::vector<zun::WeakObject>& list, bool visible) {
    for (const zun::WeakObject& entry : list) {
        zun::ObjectPtr object = entry.lock();
        if (!object) return;
        object->SetVisible(visible);
    }
}

void GameLobby::BuildStateMachine() {
    auto screen = [](const char* name) {
        if (Analytics* analytics = Shell::Get().GetAnalytics()) analytics->SetCurrentScreen(name);
    };
    sm_.AddState(
        States::kMap,
        [this](auto done) {
            ShowList(map_list_, true);
            done();
        },
        [this](auto done) {
            ShowList(map_list_, false);
            done();
        });
    sm_.AddState(
        States::kHome,
        [this, screen](auto done) {
            screen("HomeBase");
            ShowList(home_list_, true);
            done();
        },
        [this](auto done) {
            ShowList(home_list_, false);
            done();
        });
    sm_.AddState(
        States::kBattle,
        [this, screen](auto done) {
            screen("Battle");
            ShowList(battle_list_, true);
            done();
        },
        [this](auto done) {
            ShowList(battle_list_, false);
            if (zun::ObjectPtr enemy = enemy_base_.lock()) enemy->Detach();
            enemy_base_.reset();
            battle_list_.clear();
            default_enemy_base_.reset();
            done();
        });
    sm_.AddBidirectionalTransition(States::kBattle, States::kMap);
    sm_.AddBidirectionalTransition(States::kHome, States::kMap);
    sm_.AddBidirectionalTransition(States::kHome, States::kBattle);
}

void GameLobby::SetEnemyBase(const zun::ObjectPtr& enemy_base) {
    enemy_base_ = enemy_base;
    battle_list_ = {enemy_base};
}

// ---- Hooks of every base

void GameLobby::PresetupAction(zun::Object& base_object) {
    Base* base = Base::Of(base_object);
    if (!base) return;
    std::weak_ptr<int> alive = alive_;
    zun::WeakObject weak_base = base_object.GetPtr();
    base->SetResourceValuesGetter([this, alive](std::string_view resource) -> toolbox::Value* {
        if (alive.expired() || !resource_values_) return nullptr;
        return resource_values_->Get(resource);
    });
    base->SetChangeResourceAmmountBy([this, alive](const std::string& resource, double amount) {
        if (alive.expired() || !resource_values_) return;
        if (toolbox::Value* value = resource_values_->Get(resource)) value->SetBy(amount);
        if (Analytics* analytics = Shell::Get().GetAnalytics()) analytics->SetResourceAmountBy(resource, amount);
    });
    auto fly = [this, alive](const std::string& resource, double amount, zun::Vector from,
                             std::function<void()> on_finish) {
        if (alive.expired()) return;
        if (ui::HUD* hud = GetHUD()) hud->AddResourceFlyingAnimation(resource, amount, from, std::move(on_finish));
    };
    base->SetResourceFlyingAnimation(fly);
    base->SetShowResourceAnimation(fly);
    base->SetChangePowerIndicators([this, alive](double produced, double consumed, double required) {
        if (alive.expired()) return;
        if (ui::HUD* hud = GetHUD()) hud->UpdatePowerIndicators(produced, consumed, required);
    });
    base->SetUpdateResourcePanel(
        [this, alive](const std::string& resource, double value, std::optional<double> capacity) {
            if (alive.expired()) return;
            if (ui::HUD* hud = GetHUD()) hud->UpdateResourceCaption(resource, value, capacity);
        });
    base->SetModalWindowCreationHandler([this, alive](const std::string& path) -> ModalWindow {
        if (alive.expired() || !modal_root_ || !zun::IsSafeResourcePath(path)) return {};
        zun::ObjectPtr window = zun::CreateObject(path);
        if (!window) return {};
        window->AttachTo(*modal_root_);
        std::string names;
        for (const zun::ObjectPtr& child : modal_root_->GetChildren()) names += " " + child->GetName();
        zun::Log("ModalGUIRoot:" + names);
        if (auto* basic = window->GetScript<ui::BasicModalWindow>()) basic->StartWindowShowAnimation();
        return {window->GetScript(), window};
    });
    base->Hooks().OnFullScreenMenuShow = [this, alive, weak_base](std::function<void()> on_finish) {
        if (alive.expired()) return;
        if (zun::ObjectPtr held = weak_base.lock()) SetHUDEnabled(false, *held);
        if (on_finish) on_finish();
    };
    base->Hooks().OnFullScreenMenuHide = [this, alive, weak_base](std::function<void()> on_finish) {
        if (alive.expired()) return;
        if (zun::ObjectPtr held = weak_base.lock()) SetHUDEnabled(true, *held);
        if (on_finish) on_finish();
    };
    base->Hooks().SetAnalyticsScreen = [](std::string_view screen) {
        if (Analytics* analytics = Shell::Get().GetAnalytics()) analytics->SetCurrentScreen(screen);
    };
}

void GameLobby::SetHUDEnabled(bool enabled, zun::Object& base_object) {
    if (ui::HUD* hud = GetHUD()) hud->SetCommonHUDEnabled(enabled);
    if (Base* base = Base::Of(base_object)) {
        if (Camera* camera = base->GetCamera()) camera->SetEnabled(enabled);
    }
    base_object.InputSwitch().Set(enabled);
    if (zun::ObjectPtr caption = base_object.GetChild("BaseUI->LevelTimeCaption")) caption->RenderSwitch().Set(enabled);
    if (zun::ObjectPtr controls = base_object.GetChild("HomeControllers")) controls->RenderSwitch().Set(enabled);
}

// ---- The home base

void GameLobby::OnPlayerBaseLoaded(const zun::ObjectPtr& base_object) {
    base_object->SetName(Base::kHomeBaseName);
    home_base_ = base_object;
    Base& base = *Base::Of(*base_object);
    base.SetOnMapButtonPress(WhileAlive([this] { sm_.TransitTo(States::kMap); }));
    if (ui::HUD* hud = GetHUD())
        hud->SetupHUDResources([this](const std::string& resource) { return GetHomeCapacity(resource); });
    home_list_ = {base_object, hud_};

    tutorial::TutorialManager* tutorials = tutorial::GetTutorialManager();
    const bool first_battle = tutorials && tutorials->HasTutorial(kGameStart) &&
                              tutorials->GetNextStep(kGameStart) == std::optional<std::string>(kFirstTutorialBattle);
    if (first_battle) {
        ShowList(home_list_, false);
    } else {
        sm_.SetStartingState(States::kHome);
    }
    for (const std::string& name : resource_values_->GetNames()) resource_values_->Get(name)->SetBy(0);

    // The end of the tour offers the day's reward that the tutorials held back.
    if (tutorials) tutorials->SetOnFinishTutorial(WhileAlive([this] { DisplayDailyRewardMenuIfRewardExists(); }));
    if (tutorials) {
        zun::Log("LoadTutorialNonTriggerTutorials");
        tutorials->LoadTutorialNonTriggerTutorials();
    }
    // Its loading begins only once the clouds have closed, after the rest of this set-up.
    if (first_battle) CreateNonRankedOpponentBase(std::nullopt, std::string(kFirstTutorialBattleBase));

    // The day of the streak is worked out once per home base: a menu shown after midnight still offers the day on
    // which the base was loaded.
    if (zun::ModelPtr attributes = GetModel(model_paths::kPlayerAttributes))
        daily_reward_progress_ = std::make_shared<DailyRewardProgressManager>(
            DailyRewardProgressManager::FromPlayerAttributes(setup_.saved_state, *attributes));
    base.SetDailyRewardDisplay(WhileAlive([this] { DisplayDailyRewardMenuIfRewardExists(); }));
    ConnectBattleStartScreen(*base_object);
    if (setup_.set_environment_features) setup_.set_environment_features({.home_base_object = base_object});
    if (setup_.on_base_loaded) setup_.on_base_loaded();
    if (tutorials && !tutorials->GetFirstIncompleteTutorialName() && hud_) hud_->SetVisible(true);
}

zun::ObjectPtr GameLobby::CreateSettingsWindow() {
    zun::ObjectPtr window = zun::CreateObject(ui::Settings::kModelPath);
    if (window) window->AttachTo(*object_);
    return window;
}

void GameLobby::ConnectBattleStartScreen(zun::Object& base_object) {
    zun::ObjectPtr screen_object = base_object.GetChild(std::string(Base::kBaseUI) + "->" + ui::kBattleStartScreenName);
    auto* screen = screen_object ? screen_object->GetScript<ui::BattleStartScreen>() : nullptr;
    if (!screen) return;
    Server* server = server_;
    std::weak_ptr<int> alive = alive_;
    screen->SetServer(ui::MatchmakingServer{
        .RequestServerAction =
            [server, alive](const std::string& action, const ServerFields& fields,
                            ui::MatchmakingServer::OnAnswer on_answer) {
                if (alive.expired()) return;
                server->RequestAction(action, fields, std::move(on_answer));
            },
        .HandleConnectionError =
            [server, alive](const ServerStatus& status) {
                return !alive.expired() && server->HandleConnectionError(status);
            },
        .GetUID = [] { return UserIDHelper::GetUID(); },
    });
    screen->SetOnOpponentFound([this, alive](const std::string& matched_enemy_uid) {
        if (!alive.expired()) CreateRankedOpponentBase(matched_enemy_uid);
    });
}

TransitionSequence* GameLobby::GetTransition() const {
    zun::ObjectPtr child = object_ ? object_->GetChild("TransitionSequence") : nullptr;
    return child ? child->GetScript<TransitionSequence>() : nullptr;
}

void GameLobby::LoadOpponentBase(std::optional<std::string> uid, std::string base_name, OnOpponentLoaded on_loaded,
                                 FindAnotherOpponent find_another) {
    TransitionSequence* clouds = GetTransition();
    if (!clouds) return;
    std::weak_ptr<int> alive = alive_;
    clouds->PlayIn([this, alive, uid = std::move(uid), base_name = std::move(base_name), on_loaded, find_another] {
        if (!alive.expired()) MakeOpponentBase(uid, base_name, on_loaded, find_another, kOpponentSearches);
    });
}

void GameLobby::MakeOpponentBase(std::optional<std::string> uid, std::string base_name, OnOpponentLoaded on_loaded,
                                 FindAnotherOpponent find_another, int searches_left) {
    std::weak_ptr<int> alive = alive_;
    zun::ObjectPtr screens = object_->GetChild(kScreenContainer);
    enemy_attributes_manager_ =
        MakeBaseOwnerAttributesManager(uid.value_or(std::string(owners::kEnemy)), setup_.saved_state, *server_);
    if (!screens || !enemy_attributes_manager_) {
        OnEnemyBaseCreationFailed("The opponent's holdings are incomplete");
        return;
    }
    BaseData data{
        .owner_uid = uid,
        .base_name = base_name,
        .common_game_parameters = setup_.common_game_parameters,
        .attributes_manager = enemy_attributes_manager_,
        .saved_state = setup_.saved_state,
        .saves_state = false,
        .presetup_action = [this](zun::Object& base_object) { PresetupAction(base_object); },
        .is_base_state_saving_enabled = [] { return false; },
        .checks_rules = true,
    };
    // A shipped base completes inside the call, a server base later.
    BaseManager(*screens, true, *server_)
        .CreateBase(
            std::move(data),
            [alive, on_loaded, uid](const zun::ObjectPtr& base_object) {
                if (!alive.expired()) on_loaded(base_object, uid);
            },
            [this, alive, base_name, on_loaded, find_another, searches_left](const BaseLoadFailure& failure) {
                if (alive.expired()) return;
                if (!failure.broke_rules || !find_another || searches_left <= 0) {
                    OnEnemyBaseCreationFailed(failure.text);
                    return;
                }
                zun::Log(failure.text + "; looking for another opponent");
                find_another(
                    [this, alive, base_name, on_loaded, find_another, searches_left](std::optional<std::string> other) {
                        if (!alive.expired())
                            MakeOpponentBase(std::move(other), base_name, on_loaded, find_another, searches_left - 1);
                    });
            });
}

void GameLobby::OnEnemyBaseCreationFailed(const std::string& error) {
    zun::Log("Error creating enemy base. Error code: " + error);
    // Back on the home base, with no score charged: the charge comes only with a base that has arrived.
    if (TransitionSequence* clouds = GetTransition()) clouds->PlayOut();
}

void GameLobby::CreateNonRankedOpponentBase(std::optional<std::string> uid, std::optional<std::string> base_name,
                                            std::function<void(const zun::ObjectPtr& enemy_base)> on_battle_ready) {
    Base* home = GetHomeBaseScript();
    if (!home) return;
    std::vector<UnitObject> hovercrafts = home->GetUnits().GetHovercrafts();
    zun::WeakObject weak_home = home_base_;
    // A random opponent is replaced by another random one; a chosen one is not.
    FindAnotherOpponent find_another;
    if (!uid && base_name == BaseManager::kRandomBase)
        find_another = [](std::function<void(std::optional<std::string>)> found) { found(std::nullopt); };
    LoadOpponentBase(
        std::move(uid), base_name.value_or(Base::kEnemyBaseName),
        [this, hovercrafts, weak_home, on_battle_ready](const zun::ObjectPtr& enemy_base,
                                                        const std::optional<std::string>&) {
            zun::ObjectPtr home_object = weak_home.lock();
            Base* enemy = Base::Of(*enemy_base);
            if (!home_object || !enemy) return;
            enemy->SetupBattleMode(*home_object, hovercrafts, [] {});
            TransitToNonPlayerOwnedBase(enemy_base);
            if (on_battle_ready) on_battle_ready(enemy_base);
        },
        std::move(find_another));
}

// ---- The world map

void GameLobby::CreateWorldMap(zun::Object& screens) {
    map_ = zun::CreateObject(ui::WorldMap::kModelPath);
    auto* map = map_ ? map_->GetScript<ui::WorldMap>() : nullptr;
    if (!map) {
        zun::LogError("The world map cannot be made");
        map_.reset();
        return;
    }
    map_->AttachTo(screens);
    map->Setup(UserIDHelper::GetUID());
    map_list_ = {map_, hud_};
    std::weak_ptr<int> alive = alive_;
    map->SetOnEnemyBaseButtonPress(
        [this, alive](std::optional<std::string> uid, std::optional<std::string> npc_base_name) {
            if (!alive.expired() && HasHovercraftsOrWarn())
                CreateNonRankedOpponentBase(std::move(uid), std::move(npc_base_name));
        });
    map->SetOnSelfAttackButtonPress([this, alive](std::optional<std::string> uid) {
        if (alive.expired() || !HasHovercraftsOrWarn()) return;
        // With no player on the server the own base is the shipped one that the lobby loaded as home.
        if (uid) {
            CreateNonRankedOpponentBase(std::move(uid), std::nullopt);
        } else {
            CreateNonRankedOpponentBase(std::nullopt, default_enemy_base_.value_or(Base::kHomeBaseName));
        }
    });
    map->SetOnHomeBaseButtonPress([this, alive] {
        if (!alive.expired()) sm_.TransitTo(States::kHome);
    });
    zun::WeakObject weak_lobby = object_->GetPtr();
    map->AddWarningMessageAndShiftToTop = [weak_lobby](const std::string& text) {
        if (zun::ObjectPtr lobby = weak_lobby.lock()) AddWarningMessageAndShiftToTop(text, *lobby);
    };
}

bool GameLobby::HasHovercraftsOrWarn() {
    Base* home = GetHomeBaseScript();
    if (!home) return false;
    if (!home->GetUnits().GetHovercrafts().empty()) return true;
    if (ui::WorldMap* map = map_ ? map_->GetScript<ui::WorldMap>() : nullptr;
        map && map->AddWarningMessageAndShiftToTop)
        map->AddWarningMessageAndShiftToTop(zun::GetApplication().GetLocalization().GetWord(kEmptyHovercraftKey));
    return false;
}

void GameLobby::CreateRankedOpponentBase(const std::string& matched_enemy_uid) {
    Base* home = GetHomeBaseScript();
    if (!home) return;
    // The hovercraft are taken when the battle is asked for, before the clouds close.
    std::vector<UnitObject> hovercrafts = home->GetUnits().GetHovercrafts();
    zun::WeakObject weak_home = home_base_;
    // An opponent whose base breaks the rules is replaced by another match.
    std::weak_ptr<int> searching = alive_;
    FindAnotherOpponent find_another = [this, searching](std::function<void(std::optional<std::string>)> found) {
        server_->RequestAction("GetMatchingEnemyUID", {}, [this, searching, found](const ServerAnswer& answer) {
            if (searching.expired()) return;
            if (answer.status.value != 0 || AnswerText(answer).empty()) {
                OnEnemyBaseCreationFailed("No other opponent can be matched");
                return;
            }
            found(AnswerText(answer));
        });
    };
    LoadOpponentBase(
        matched_enemy_uid, Base::kEnemyBaseName,
        [this, hovercrafts, weak_home](const zun::ObjectPtr& enemy_base, const std::optional<std::string>& loaded_uid) {
            const std::string matched_enemy_uid = loaded_uid.value_or("");
            zun::ObjectPtr home_object = weak_home.lock();
            Base* enemy = Base::Of(*enemy_base);
            if (!home_object || !enemy) return;
            // Win and lose changes, once the server has told them.
            auto deltas = std::make_shared<std::optional<std::pair<double, double>>>();
            ChargeDefeatAndSetRewards(matched_enemy_uid, enemy_base, deltas);
            std::weak_ptr<int> alive = alive_;
            zun::WeakObject weak_enemy = enemy_base;
            enemy->SetupBattleMode(*home_object, hovercrafts, [this, alive, deltas, weak_enemy] {
                // Called on a victory only: the defeat's change was charged on arrival, so this nets the
                // win change.
                if (alive.expired() || !*deltas) return;
                const double change = (*deltas)->first - (*deltas)->second;
                server_->RequestAction("SetBattleScoreBy", {{"bs_delta", zun::FormatNumber(change)}},
                                       [this, alive, weak_enemy](const ServerAnswer& answer) {
                                           if (alive.expired()) return;
                                           if (answer.status.value != 0) {
                                               server_->HandleConnectionError(answer.status);
                                               return;
                                           }
                                           SetBattleScore(AnswerText(answer), {});
                                       });
            });
            TransitToNonPlayerOwnedBase(enemy_base);
        },
        std::move(find_another));
}

void GameLobby::ChargeDefeatAndSetRewards(const std::string& enemy_uid, const zun::ObjectPtr& enemy_base,
                                          std::shared_ptr<std::optional<std::pair<double, double>>> deltas) {
    std::weak_ptr<int> alive = alive_;
    zun::WeakObject weak_enemy = enemy_base;
    server_->RequestAction("GetBattleScoresDeltaForWinAndLose", {{"enemy_uid", enemy_uid}},
                           [this, alive, weak_enemy, deltas](const ServerAnswer& answer) {
                               if (alive.expired()) return;
                               if (answer.status.value != 0) {
                                   server_->HandleConnectionError(answer.status);
                                   return;
                               }
                               // "win,lose": the non-empty pieces, win first.
                               std::vector<std::string> pieces;
                               std::string piece;
                               for (char c : AnswerText(answer) + ",") {
                                   if (c == ',') {
                                       if (!piece.empty()) pieces.push_back(piece);
                                       piece.clear();
                                   } else if (c != '"') {
                                       piece += c;
                                   }
                               }
                               if (pieces.size() < 2) {
                                   zun::LogError("The server's score changes do not read: " + AnswerText(answer));
                                   return;
                               }
                               std::optional<double> win = ReadNumber(pieces[0]);
                               std::optional<double> lose = ReadNumber(pieces[1]);
                               if (!win || !lose) return;
                               *deltas = std::pair{*win, *lose};
                               server_->RequestAction("SetBattleScoreBy", {{"bs_delta", pieces[1]}},
                                                      [this, alive, weak_enemy](const ServerAnswer& charged) {
                                                          if (alive.expired()) return;
                                                          if (charged.status.value != 0) {
                                                              server_->HandleConnectionError(charged.status);
                                                              return;
                                                          }
                                                          SetBattleScore(AnswerText(charged), weak_enemy);
                                                      });
                           });
}

void GameLobby::SetBattleScore(const std::string& answer_text, const zun::WeakObject& enemy_base) {
    const std::string cleaned = StripUnderscores(answer_text);
    std::optional<double> score = ReadNumber(cleaned);
    if (!score) {
        zun::LogError("The server's battle score does not read: " + answer_text);
        return;
    }
    if (toolbox::Value* value = resource_values_ ? resource_values_->Get("BattleScore") : nullptr) value->Set(*score);
    // The answer may come after the base has gone.
    zun::ObjectPtr enemy = enemy_base.lock();
    Base* base = enemy ? Base::Of(*enemy) : nullptr;
    if (BattleMode* mode = base ? base->GetBattleMode() : nullptr) mode->SetRewardArray(cleaned);
}

void GameLobby::TransitToNonPlayerOwnedBase(const zun::ObjectPtr& enemy_base) {
    enemy_base->SetName(Base::kEnemyBaseName);
    SetEnemyBase(enemy_base);
    TransitionSequence* clouds = GetTransition();
    if (clouds) clouds->PlayOut();
    Base& enemy = *Base::Of(*enemy_base);
    tutorial::TutorialManager* tutorials = tutorial::GetTutorialManager();
    const bool first_battle = tutorials && tutorials->HasTutorial(kGameStart) &&
                              tutorials->GetNextStep(kGameStart) == std::optional<std::string>(kFirstTutorialBattle);
    std::weak_ptr<int> alive = alive_;
    if (first_battle) {
        sm_.SetStartingState(States::kBattle);
    } else {
        sm_.TransitTo(States::kBattle);
    }
    enemy.SetOnBattleModeExit([this, alive, first_battle] {
        if (alive.expired()) return;
        TransitionSequence* held = GetTransition();
        if (!held) return;
        held->PlayIn([this, alive, first_battle] {
            if (alive.expired()) return;
            if (first_battle) {
                if (tutorial::TutorialManager* manager = tutorial::GetTutorialManager())
                    manager->SetStep(kGameStart, kFirstTutorialBattle, true);
            }
            sm_.TransitTo(States::kHome);
            if (TransitionSequence* again = GetTransition()) again->PlayOut();
        });
    });
    // Loot goes through the home base's resource system, which caps each liquid at the free storage.
    zun::WeakObject weak_home = home_base_;
    if (BattleMode* mode = enemy.GetBattleMode()) {
        mode->SetChangeResourceAmountBy([weak_home](const std::string& resource, double amount) {
            zun::ObjectPtr home = weak_home.lock();
            if (Base* base = home ? Base::Of(*home) : nullptr)
                base->GetSystems().Broadcast(ResourceAmountChanged{.resource = resource, .amount = amount});
        });
    }
}

void GameLobby::DisplayDailyRewardMenuIfRewardExists() {
    tutorial::TutorialManager* tutorials = tutorial::GetTutorialManager();
    if (tutorials && tutorials->GetFirstIncompleteTutorialName()) return;
    // Once closed or found without a reward the menu is gone, and later requests find nothing.
    zun::ObjectPtr base = home_base_.lock();
    zun::ObjectPtr menu_object = base ? base->GetChild("BaseUI->DailyReward") : nullptr;
    auto* menu = menu_object ? menu_object->GetScript<ui::DailyReward>() : nullptr;
    zun::ModelPtr attributes = GetModel(model_paths::kPlayerAttributes);
    std::shared_ptr<DailyRewardProgressManager> progress = daily_reward_progress_;
    if (!menu || !attributes || !progress) return;
    PlayAudio(kDailyRewardSound);
    std::weak_ptr<int> alive = alive_;
    zun::WeakObject weak_base = base;
    zun::WeakObject weak_menu = menu_object;
    // The reward may come over a screen that has the HUD away already (the build menu, opened during the zoom-in):
    // its close gives the HUD back only if it took it.
    zun::ObjectPtr controls = base->GetChild("HomeControllers");
    const bool hud_was_shown = !controls || controls->RenderSwitch().Get();
    menu->Setup({
        .GetDayNumber = [progress] { return static_cast<int>(progress->GetProgress().size()); },
        .GetRewardByDays =
            [progress] {
                std::vector<ui::DayReward> rewards;
                for (const DailyReward& day : progress->GetRewardByDays())
                    rewards.emplace_back(day.resource, day.amount);
                return rewards;
            },
        .OnClaim =
            [this, alive, progress, attributes] {
                if (alive.expired()) return;
                // The progress goes into the model first, so that the resource change sends it along.
                setup_.saved_state.SaveArray(*attributes, "DailyReward", progress->GetProgress());
                std::optional<DailyReward> reward = progress->GetCurrentReward();
                toolbox::Value* value = reward && resource_values_ ? resource_values_->Get(reward->resource) : nullptr;
                if (value) value->SetBy(reward->amount);
            },
        .OnClose =
            [this, alive, weak_base, weak_menu, hud_was_shown] {
                if (zun::ObjectPtr held = weak_menu.lock()) held->Detach();
                zun::ObjectPtr held_base = weak_base.lock();
                if (!alive.expired() && held_base && hud_was_shown) SetHUDEnabled(true, *held_base);
            },
        .OnShare =
            [this, alive] {
                if (alive.expired()) return;
                if (zun::PhoneServices* services = zun::GetApplication().FindPhoneServices())
                    services->ShareText(toolbox::L("DownloadTessaron"), "text/plain", toolbox::L("ShareTextTitle"));
                if (toolbox::Value* gems = resource_values_ ? resource_values_->Get("Gem") : nullptr)
                    gems->SetBy(kShareRewardGems);
            },
    });
    if (!progress->IsRewardEnabled()) {
        menu_object->Detach();
        return;
    }
    SetHUDEnabled(false, *base);
    menu->Display([weak_base] {
        if (zun::ObjectPtr held = weak_base.lock()) held->InputSwitch().Set(true);
    });
}

void GameLobby::ReplaceBattleScoreWithValueFromDB() {
    std::optional<std::string> uid = UserIDHelper::GetUID();
    if (!uid) return;
    std::weak_ptr<int> alive = alive_;
    server_->RequestAction("GetBattleScoreByUID", {{"request_uid", *uid}}, [this, alive](const ServerAnswer& answer) {
        if (alive.expired()) return;
        if (answer.status.value != 0) {
            server_->HandleConnectionError(answer.status);
            return;
        }
        if (!answer.record || !answer.record->contains("battle_score")) return;
        const auto& field = (*answer.record)["battle_score"];
        std::string text = field.is_string() ? field.get<std::string>() : field.dump();
        double score = 0;
        try {
            score = std::stod(text);
        } catch (const std::exception&) {
            zun::LogError("The server's battle score does not read: " + text);
            return;
        }
        zun::ModelPtr model = GetModel(model_paths::kPlayerAttributes);
        if (zun::DataPtr resources = model ? model->GetData()->GetData(holdings::kResources) : nullptr) {
            if (zun::DataPtr battle_score = resources->GetData("BattleScore")) battle_score->Set("Value", text);
        }
        if (toolbox::Value* value = resource_values_ ? resource_values_->Get("BattleScore") : nullptr)
            value->Set(score);
        if (model) SaveModelToProfile(*model);
    });
}

}  // namespace game
