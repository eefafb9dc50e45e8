#include "game/shell/BenchmarkEnvironment.h"

#include "game/base/Base.h"
#include "game/base/BaseUnits.h"
#include "game/battle/BattleMode.h"
#include "game/battle/BattleOwners.h"
#include "game/battle/BenchmarkMode.h"
#include "game/shell/Shell.h"
#include "game/shell/StartUp.h"
#include "game/shell/lobby/GameLobby.h"
#include "game/ui/battle/BattlePanel.h"
#include "game/world/entity/Unit.h"
#include "zun/animation/CustomUpdate.h"
#include "zun/core/Log.h"
#include "zun/render/Renderer.h"
#include "zun/render/SpriteLibrary.h"
#include "zun/scene/Application.h"
#include "zun/scene/Text.h"

namespace game {

namespace {

// The collector's settings of every developer environment.
constexpr double kCollectorPeriod = 0.0001;
constexpr double kCollectorStep = 10;

constexpr double kCameraScale = 0.7;
constexpr zun::Vector kCameraPosition{1024, 1500};
// The result stands at the centre of the design screen, in red.
constexpr zun::Vector kResultPosition{1024, 768};
const zun::Color kResultColour = zun::Color::FromArgb(0xFFC80000);
constexpr double kResultWidth = 1800;

struct BenchmarkSquad {
    const char* owner;
    const char* platform;
    MountedNames modules;
    zun::CellIndex first_cell;
};

// Module names are bare: the factory finds "Units/_Components/Modules/<name>" itself.
const BenchmarkSquad kSquads[] = {
    {battle_owners::kPlayer, "Jeep", {{1, "YellowGun"}, {2, "YellowGun"}}, {72, 10}},
    {battle_owners::kPlayer, "Wheeled", {{1, "PurpleGun"}, {2, "AimedMissileLauncher"}}, {74, 10}},
    {battle_owners::kEnemy, "Wheeled", {{1, "YellowGun"}}, {12, 10}},
};

// What the per-frame update of a running benchmark holds.
struct BenchmarkRun {
    BenchmarkMeter meter;
    BenchmarkEndTest end_test;
    zun::WeakObject lobby;
    zun::WeakObject base;
    zun::WeakObject text;
    bool ended = false;
};

void SetText(const zun::WeakObject& weak, const std::string& value) {
    zun::ObjectPtr object = weak.lock();
    if (auto* text = object ? object->GetComponent<zun::Text>() : nullptr) text->SetText(value);
}

void UpdateBenchmark(BenchmarkRun& run, double dt) {
    if (run.ended) return;
    if (std::optional<std::string> text = run.meter.CountFrame(dt)) SetText(run.text, *text);
    zun::ObjectPtr base_object = run.base.lock();
    Base* base = base_object ? Base::Of(*base_object) : nullptr;
    if (!base) return;
    const int units = static_cast<int>(base->GetUnits().GetUnitsByService("HP").size());
    if (!run.end_test.HasEnded(units)) return;
    run.ended = true;
    // Freezes the battle and this update alike: what the result shows stays as it is.
    if (zun::ObjectPtr lobby = run.lobby.lock()) lobby->UpdateSwitch().Set(false);
    const std::string result = run.meter.GetResultText();
    if (zun::ObjectPtr text = run.text.lock()) {
        text->SetPosition(kResultPosition);
        text->SetScale(1.0);
        if (auto* component = text->GetComponent<zun::Text>()) {
            component->SetColor(kResultColour);
            // Centred on the screen, and the log of seconds wraps within it.
            component->SetAlign(zun::Text::Align::Center);
            component->SetVAlign(zun::Text::VAlign::Middle);
            component->SetWidth(kResultWidth);
        }
    }
    SetText(run.text, result);
    zun::Log(result);
}

}  // namespace

BenchmarkEnvironment::BenchmarkEnvironment() {
    SetBenchmarkEnabled(true);
    // The local models: nothing of the player's progress is fetched.
    Shell::Get().use_local_player_attributes = true;
}

void BenchmarkEnvironment::Start() {
    BeginStart();
    // The holdings are saved on the server as in the game, so the player must be known to it first.
    SettleIdentity([this] { OnIdentity(); });
}

void BenchmarkEnvironment::OnIdentity() {
    SetupGarbageCollection(kCollectorPeriod, kCollectorStep);
    SetupRandomSeed();
    CreateGame();
    CreateLobby(LobbySetup{.sm_state = "Battle",
                           .create_world_map = true,
                           .local_home_base = true,
                           .without_tutorials = true,
                           .on_base_loaded = WhileStarted([this] { OnHomeBaseLoaded(); })},
                false);
    if (GameLobby* lobby = GetLobby()) lobby->SetDefaultEnemyBase(kBaseName);
}

GameLobby* BenchmarkEnvironment::GetLobby() const {
    zun::ObjectPtr lobby = GetLobbyObject();
    return lobby ? lobby->GetScript<GameLobby>() : nullptr;
}

void BenchmarkEnvironment::OnHomeBaseLoaded() {
    GameLobby* lobby = GetLobby();
    if (!lobby) return;
    // The battlefield comes as any battle from the lobby does: behind the clouds, into battle mode, on screen.
    lobby->CreateNonRankedOpponentBase(
        std::nullopt, std::string(kBaseName),
        WhileStarted([this](const zun::ObjectPtr& enemy_base) { StartBenchmark(enemy_base); }));
}

void BenchmarkEnvironment::StartBenchmark(const zun::ObjectPtr& enemy_base) {
    zun::ObjectPtr lobby = GetLobbyObject();
    Base* base = enemy_base ? Base::Of(*enemy_base) : nullptr;
    BattleMode* mode = base ? base->GetBattleMode() : nullptr;
    if (!lobby || !mode) {
        zun::LogError("The benchmark has no battlefield");
        return;
    }
    if (zun::ObjectPtr camera = enemy_base->GetChild(Base::kCamera)) {
        camera->SetScale(kCameraScale);
        camera->SetPosition(kCameraPosition);
    }
    // The effects of the fight (shots, explosions, wrecks) are on the GPU before the first of them.
    if (zun::SpriteLibrary* sprites = zun::GetApplication().FindSprites()) {
        for (const std::string& picture : sprites->ListFolder(kEffectsFolder)) PrepareSheetOf(picture);
        if (zun::Renderer* renderer = zun::GetApplication().GetRenderer())
            for (int sheet : sprites->ListSheets(kAnimationsFolder)) renderer->PrepareSheet(sheet);
    }
    if (zun::ObjectPtr controls = enemy_base->GetChild("BattleControllers")) controls->SetVisible(false);
    // Nobody lands squads here: the battle panel's buttons go with the controls.
    if (zun::ObjectPtr panel = enemy_base->GetChild(std::string(Base::kBaseUI) + "->" + ui::kBattlePanelName))
        panel->SetVisible(false);
    if (zun::ObjectPtr caption = enemy_base->GetChild("BaseUI->LevelTimeCaption")) caption->RenderSwitch().Set(false);

    int made = 0;
    for (const BenchmarkSquad& squad : kSquads) {
        UnitScheme scheme{.platform = std::string(squad.platform), .level = 1, .modules = squad.modules};
        zun::CellIndex cell = squad.first_cell;
        for (int k = 0; k < kUnitsPerSquad; ++k) {
            UnitObject unit =
                base->CreatePlatformWithModulesInCellIndex(scheme, cell, [](const std::string&) { return 1; });
            if (Unit* held = unit ? GetUnit(unit) : nullptr) {
                held->SetOwner(std::string(squad.owner));
                ++made;
            }
            cell.j += kCellStep;
        }
    }
    zun::Log("Benchmark squads placed: " + std::to_string(made));

    zun::ObjectPtr text = zun::CreateObject(kTextModel);
    if (text) text->AttachTo(*lobby);
    auto run = std::make_shared<BenchmarkRun>();
    run->lobby = lobby;
    run->base = enemy_base;
    run->text = text;
    lobby->AddComponent<zun::CustomUpdate>(kUpdateComponent, [run](double dt) { UpdateBenchmark(*run, dt); });
    mode->StartBattle();
}

SandboxEnvironment::SandboxEnvironment() {
    Shell::Get().use_local_player_attributes = true;
}

void SandboxEnvironment::Start() {
    BeginStart();
    SettleIdentity([this] { OnIdentity(); });
}

void SandboxEnvironment::OnIdentity() {
    SetupGarbageCollection(kCollectorPeriod, kCollectorStep);
    SetupRandomSeed();
    CreateGame();
    CreateLobby(
        LobbySetup{.sm_state = "Home", .create_world_map = true, .local_home_base = true, .without_tutorials = true},
        false);
    zun::ObjectPtr lobby = GetLobbyObject();
    if (auto* script = lobby ? lobby->GetScript<GameLobby>() : nullptr) script->SetDefaultEnemyBase(kDefaultEnemyBase);
}

}  // namespace game
