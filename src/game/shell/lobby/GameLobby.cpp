#include "game/shell/lobby/GameLobby.h"

#include "game/base/Base.h"
#include "game/common/Camera.h"
#include "game/common/InputGate.h"
#include "game/shell/Analytics.h"
#include "game/shell/AttributesManager.h"
#include "game/shell/Base64.h"
#include "game/shell/GameParameters.h"
#include "game/shell/Shell.h"
#include "game/shell/UserIdentity.h"
#include "game/shell/lobby/BaseManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/hud/HUD.h"
#include "game/ui/kit/BasicModalWindow.h"
#include "zun/core/Log.h"
#include "zun/scene/Application.h"

namespace game {

namespace {

const bool kLobbyRegistered = [] {
    zun::RegisterScript("GameLobby", [] { return std::shared_ptr<zun::Script>(new GameLobby()); });
    return true;
}();

constexpr const char* kGameStart = "GameStart";
constexpr const char* kFirstTutorialBattle = "AttackTutorialBase1";

zun::ModelPtr GetModel(const char* path) {
    return zun::GetApplication().GetModelManager().GetModel(path);
}

tutorial::TutorialManager::Services MakeTutorialServices(Server& server) {
    Server* client = &server;
    return {
        // The tutorials' trackers come with the tutorial steps; until then no tutorial has one.
        .get_tracker = [](const std::string&, zun::Object*) { return std::shared_ptr<tutorial::TutorialTracker>(); },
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
    auto tutorials = std::make_shared<tutorial::TutorialManager>(object_, MakeTutorialServices(*server_));
    tutorial_manager_ = tutorials;
    tutorial::SetTutorialManager(tutorials);
    setup_ = std::move(setup);

    if (zun::ObjectPtr container = object_->GetChild(kHUDContainer)) {
        hud_ = zun::CreateObject(ui::kHUDModel);
        if (hud_) {
            hud_->AttachTo(*container);
            hud_->SetVisible(false);
        }
    }
    LoadPlayerResources();
    // The world map is engine data this game does not ship: with none, the Map state shows and hides nothing.
    if (setup_.create_world_map) zun::LogError("The lobby has no world map to create");
    enemy_base_.reset();
    ShowList(map_list_, false);
    BuildStateMachine();

    modal_root_ = zun::Object::Create(kModalRoot);
    modal_root_->AttachTo(*object_);

    attributes_manager_ = MakeBaseOwnerAttributesManager(owners::kPlayer, setup_.saved_state, *server_);
    zun::ObjectPtr screens = object_->GetChild(kScreenContainer);
    if (!attributes_manager_ || !screens) {
        ReportHomeBaseLoadFailure(
            {.text = !screens ? "The lobby has no screen container" : "The player's holdings are incomplete"});
    } else {
        BaseData data{
            .owner_uid = UserIdentity::GetUID(),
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
    resource_values_ = ResourceValues::Create(GetModel(model_paths::kPlayerAttributes), *server_, setup_.saved_state,
                                              std::move(show), std::move(policy));
}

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

    if (tutorials) {
        zun::Log("LoadTutorialNonTriggerTutorials");
        tutorials->LoadTutorialNonTriggerTutorials();
    }
    // The first tutorial battle starts from here once battles can be started from the lobby; until then the player
    // who has not played it waits on a hidden home base, so new players start with the tutorials skipped.
    if (first_battle) zun::LogError("The first tutorial battle cannot start yet");

    base.SetDailyRewardDisplay(WhileAlive([this] { DisplayDailyRewardMenuIfRewardExists(); }));
    if (setup_.set_environment_features) setup_.set_environment_features({.home_base_object = base_object});
    if (setup_.on_base_loaded) setup_.on_base_loaded();
    if (tutorials && !tutorials->GetFirstIncompleteTutorialName() && hud_) hud_->SetVisible(true);
}

void GameLobby::DisplayDailyRewardMenuIfRewardExists() {
    // The daily-reward menu comes with the base's screens; a base without one has nothing to show.
    tutorial::TutorialManager* tutorials = tutorial::GetTutorialManager();
    if (tutorials && tutorials->GetFirstIncompleteTutorialName()) return;
    zun::ObjectPtr base = home_base_.lock();
    if (!base || !base->GetChild("BaseUI->DailyReward")) return;
}

void GameLobby::ReplaceBattleScoreWithValueFromDB() {
    std::optional<std::string> uid = UserIdentity::GetUID();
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
