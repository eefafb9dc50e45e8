// A battle's frame on the benchmark's battlefield, three defended islands: N armed troops of the player (half minions,
// half wheeled, with guns and lasers) landed around the middle island, fighting towers and each other's targets. The
// figure is a whole frame of the scene: the battle system's spread task updates, target searches, movement, shots.
// Reported: the mean frame ("Time") and the 99th percentile ("p99_ms"), over the first 20 s of the fight.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "game/base/Base.h"
#include "game/base/DemoBaseSetup.h"
#include "game/battle/BattleMode.h"
#include "game/battle/BattleOwners.h"
#include "game/battle/System_Battle.h"
#include "game/units/services/combat/Shooting.h"
#include "game/world/entity/Unit.h"
#include "game/world/grid/Grid.h"
#include "zun/Fixture.h"
#include "zun/audio/SoundManager.h"
#include "zun/data/Model.h"
#include "zun/scene/Application.h"
#include "zun/scene/Scene.h"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60;

zun::ObjectPtr MakeBase(zun::Application& app, const std::vector<zun::DataPtr>& records, const char* name,
                        const zun::DataPtr& attributes, bool home) {
    zun::ObjectPtr object = Base::CreateFromTemplate(name, records);
    object->AttachTo(app.GetGame());
    // The demo bases' set-up, over this run's own copy of the holdings.
    Base::Of(*object)->Setup(
        MakeDemoBaseSetup([attributes](std::string_view holding) { return attributes->GetData(holding); }, home));
    return object;
}

std::vector<zun::DataPtr> Records(const std::string& items) {
    zun::DataPtr data = zun::DataStorage::FromXml("<Model><Units _array=\"data\">" + items + "</Units></Model>");
    return data->GetDataArray("Units");
}

void BattleFrame(benchmark::State& state) {
    const int units = static_cast<int>(state.range(0));
    zun::Application app(zun::testing::ShippedContentSettings(3));
    // Silent, as the host's sound is without a device: sounds still end when their length has played.
    zun::ModelManager& models = app.GetModelManager();
    app.SetSoundManager(
        std::make_unique<zun::SoundManager>([&models](std::string_view path) { return models.FindFile(path); }, false));
    const auto frame = [&app] {
        app.GetScene().Frame(kFrame, nullptr);
        app.GetSoundManager().Update(kFrame);
    };
    zun::DataPtr attributes = app.GetModelManager().GetModel("PlayerAttributes")->GetData()->Clone();
    zun::ObjectPtr home = MakeBase(app, Records(R"(<Item ModelPath="Units/TerrainObjects/GrassIsland1" I="50" J="50"/>
        <Item PlatformName="Hovercraft" Level="1" CurrentUnitsQuantity="6" I="56" J="48"><ProductionUnitScheme PlatformName="Minion"><Modules><Item MountPointIndex="1" ModuleName="YellowGun"/></Modules></ProductionUnitScheme></Item>)"),
                                   Base::kHomeBaseName, attributes, true);
    std::string items;
    for (const zun::DataPtr& record :
         app.GetModelManager().GetModel("Bases/NPC/BenchmarkBase")->GetData()->GetDataArray(Base::kUnitsElement))
        items += record->ToXml("Item");
    zun::ObjectPtr enemy_object = MakeBase(app, Records(items), Base::kEnemyBaseName, attributes, false);
    Base& enemy = *Base::Of(*enemy_object);
    std::vector<UnitObject> hovercrafts = Base::Of(*home)->GetUnits().GetHovercrafts();
    enemy.SetupBattleMode(*home, {}, [] {});
    BattleMode& mode = *enemy.GetBattleMode();
    mode.StartBattle();
    Grid& grid = *enemy.GetGridScript();
    std::vector<UnitObject> squad;
    const UnitScheme minion{.platform = "Minion", .modules = {{1, "YellowGun"}}};
    const UnitScheme wheeled{.platform = "Wheeled", .modules = {{1, "Laser"}}};
    for (int k = 0; k < units; ++k) {
        const UnitScheme& scheme = k % 2 == 0 ? minion : wheeled;
        std::optional<CellIndex> cell = grid.GetFreeCellIndexForObjectWithSize({1, 1}, CellIndex{48, 30}, {}, false);
        if (!cell) break;
        UnitObject unit = mode.GetCallbacks().CreateLandedUnitInCellIndex(scheme, *cell);
        GetUnit(unit)->SetOwner(std::string(battle_owners::kPlayer));
        squad.push_back(unit);
    }
    // The battle with no hovercraft never ends by defeat: the fight runs for the whole measure.
    std::vector<double> frames;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(frames.begin(), frames.end());
    state.counters["units"] = static_cast<double>(squad.size());
    // What the troops were doing when the measure ended: standing, and with a target.
    int alive = 0;
    int aiming = 0;
    for (const UnitObject& unit : squad) {
        Unit* held = GetUnit(unit);
        if (!held || held->IsDestroyed()) continue;
        ++alive;
        for (const auto& shooting : held->GetServices<Service_Shooting>()) {
            if (!shooting->GetTargetUnit()) continue;
            ++aiming;
            break;
        }
    }
    state.counters["alive_at_end"] = alive;
    state.counters["aiming_at_end"] = aiming;
    state.counters["p99_ms"] = frames.empty() ? 0 : frames[frames.size() * 99 / 100];
    squad.clear();
    enemy_object->Detach();
    home->Detach();
    app.GetScene().Frame(kFrame, nullptr);
}

BENCHMARK(BattleFrame)->Arg(100)->Arg(400)->Iterations(1200)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace game
