// A battle's frame without drawing, unit against unit: two armies of the same size face each other on a field of
// islands (BattleBenchmark.cpp has the player's troops against a defended base), on the game's own data, with the
// battlefield's systems, targets, paths, shots and pools all at work. A battle of 100 fighting units should update in
// at most 1 ms a frame on average and 4 ms at the 99th percentile, and one of 400 in at most six times as much.
//
// The armies keep their depth and grow in width: ranks of 22 units for every hundred, on a field as much wider, so
// that a larger battle is more units fighting, not the same front with a queue behind it that cannot reach the enemy.
// (The same 22-wide front of 400 units is timed too, as "BattleArmiesDeepFrame".) The units are made too tough to
// fall, so that every one of them fights for the whole measurement; the first seconds, in which every unit gets its
// first task, are played before measuring.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "game/base/Base.h"
#include "game/base/DemoBaseSetup.h"
#include "game/battle/BattleMode.h"
#include "game/battle/BattleOwners.h"
#include "game/common/ReusablesMap.h"
#include "game/units/services/combat/Shooting.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/entity/Unit.h"
#include "zun/audio/SoundManager.h"
#include "zun/data/DataStorage.h"
#include "zun/data/Model.h"
#include "zun/scene/Application.h"
#include "zun/scene/Object.h"
#include "zun/scene/Scene.h"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60;
// Every unit has had its first task once the battle system's 3 s cycle has gone round.
constexpr int kWarmUpFrames = 4 * 60;
constexpr int kMeasuredFrames = 10 * 60;
constexpr double kToughness = 1e9;

// Islands edge to edge, three along i and `columns` along j: 84 cells by 24 per column of land, the enemy's HQ at
// one end.
std::string Field(int columns) {
    std::string items;
    for (int column = 0; column < columns; ++column) {
        for (const int i : {14, 42, 70}) {
            items += "<Item ModelPath=\"Units/TerrainObjects/GrassIsland2\" I=\"" + std::to_string(i) + "\" J=\"" +
                     std::to_string(17 + 24 * column) + "\"/>";
        }
    }
    items += "<Item PlatformName=\"HQ\" Level=\"3\" I=\"6\" J=\"28\"/>";
    return "<Model><Units _array=\"data\">" + items + "</Units></Model>";
}

constexpr const char* kHome = R"(<Model><Units _array="data">
    <Item ModelPath="Units/TerrainObjects/GrassIsland1" I="50" J="50"/>
    <Item PlatformName="HQ" Level="1" I="46" J="55"/>
  </Units></Model>)";

std::filesystem::path ProgramFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

std::vector<zun::DataPtr> Records(const std::string& xml) {
    zun::DataPtr data = zun::DataStorage::FromXml(xml);
    return data ? data->GetDataArray("Units") : std::vector<zun::DataPtr>{};
}

// The game over its shipped content, a home base and the battlefield in battle mode, with `units` fighting units in
// ranks `files` wide.
class Battle {
public:
    Battle(int units, int files) {
        zun::Application::Settings settings;
        settings.data_folder = (ProgramFolder() / "data").string();
        settings.assets_folder = (ProgramFolder() / "assets").string();
        settings.audio = false;
        settings.seed = 3;
        app_ = std::make_unique<zun::Application>(settings);
        // Silent, as the host's sound is without a device: sounds still end when their length has played.
        zun::ModelManager& models = app_->GetModelManager();
        app_->SetSoundManager(std::make_unique<zun::SoundManager>(
            [&models](std::string_view path) { return models.FindFile(path); }, false));
        CreateReusablePools();
        home_ = MakeBase(Base::kHomeBaseName, Records(kHome), "PlayerAttributes");
        // Files two cells apart from j = 8: a column of islands holds twelve.
        field_ = MakeBase(Base::kEnemyBaseName, Records(Field((files + 2 + 11) / 12)), "EnemyAttributes");
        Base& field = *Base::Of(*field_);
        field.SetupBattleMode(*home_, {}, [] {});
        PlaceArmies(field, units, files);
        field.GetBattleMode()->StartBattle();
        for (int k = 0; k < kWarmUpFrames; ++k) Frame();
    }
    ~Battle() {
        units_.clear();
        field_->Detach();
        home_->Detach();
        Frame();
        field_.reset();
        home_.reset();
        ReleaseReusablePools();
        app_.reset();
    }

    // A frame as the host runs it: the scene, then the sounds.
    void Frame() {
        app_->GetScene().Frame(kFrame, nullptr);
        app_->GetSoundManager().Update(kFrame);
    }

    // Of the armies' units, those standing and those with a target.
    std::pair<int, int> CountFighting() const {
        std::pair<int, int> counted;
        for (const UnitObject& unit : units_) {
            Unit* held = GetUnit(unit);
            if (!held || held->IsDestroyed()) continue;
            ++counted.first;
            for (const auto& shooting : held->GetServices<Service_Shooting>()) {
                if (!shooting->GetTargetUnit()) continue;
                ++counted.second;
                break;
            }
        }
        return counted;
    }

private:
    zun::ObjectPtr MakeBase(const char* name, const std::vector<zun::DataPtr>& records, const char* holdings) {
        zun::ObjectPtr object = Base::CreateFromTemplate(name, records);
        object->AttachTo(app_->GetGame());
        zun::DataPtr attributes = app_->GetModelManager().GetModel(holdings)->GetData()->Clone();
        Base::Of(*object)->Setup(
            MakeDemoBaseSetup([attributes](std::string_view element) { return attributes->GetData(element); }, false));
        return object;
    }

    // Half a side each, in ranks two cells apart, the fronts some eight cells from each other in the field's middle.
    void PlaceArmies(Base& field, int units, int files) {
        const UnitScheme gunners{.platform = std::string("Jeep"), .modules = {{1, "YellowGun"}, {2, "YellowGun"}}};
        const UnitScheme missiles{.platform = std::string("Wheeled"),
                                  .modules = {{1, "PurpleGun"}, {2, "AimedMissileLauncher"}}};
        for (int k = 0; k < units; ++k) {
            const bool player = k % 2 == 0;
            const int place = k / 2;
            const int rank = place / files;
            const int file = place % files;
            const CellIndex cell{player ? 47 + 2 * rank : 37 - 2 * rank, 8 + 2 * file};
            UnitObject unit = field.CreatePlatformWithModulesInCellIndex(place % 2 == 0 ? gunners : missiles, cell,
                                                                         [](const std::string&) { return 1; });
            Unit* held = unit ? GetUnit(unit) : nullptr;
            if (!held) continue;
            units_.push_back(unit);
            held->SetOwner(std::string(player ? battle_owners::kPlayer : battle_owners::kEnemy));
            if (auto* hp = held->GetPlatform()->GetService<Service_HP>()) {
                hp->SetMaxHP(kToughness);
                hp->SetHP(kToughness);
            }
        }
    }

    std::unique_ptr<zun::Application> app_;
    zun::ObjectPtr home_;
    zun::ObjectPtr field_;
    std::vector<UnitObject> units_;
};

// The means of the 100-unit battle's runs (every repetition), for the 400-unit one's ratio.
double hundred_units_mean_sum_ms = 0;
int hundred_units_runs = 0;

// One measurement of `units` in ranks `files` wide.
void MeasureArmies(benchmark::State& state, int units, int files) {
    Battle battle(units, files);
    std::vector<double> times;
    times.reserve(kMeasuredFrames);
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        battle.Frame();
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
    const double mean = std::accumulate(times.begin(), times.end(), 0.0) / static_cast<double>(times.size());
    std::vector<double> sorted = times;
    std::ranges::sort(sorted);
    const double p99 = sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(0.99 * sorted.size()))];
    state.counters["mean_ms"] = mean;
    state.counters["p99_ms"] = p99;
    state.counters["objects"] = static_cast<double>(zun::Scene::CountLiveObjects());
    const auto [alive, aiming] = battle.CountFighting();
    state.counters["alive_at_end"] = alive;
    state.counters["aiming_at_end"] = aiming;
    if (units == 100) {
        hundred_units_mean_sum_ms += mean;
        ++hundred_units_runs;
    }
    if (units == 400 && hundred_units_runs > 0)
        state.counters["ratio_to_100"] = mean / (hundred_units_mean_sum_ms / hundred_units_runs);
}

constexpr int kFilesPerHundred = 22;

void BattleArmiesFrame(benchmark::State& state) {
    const int units = static_cast<int>(state.range(0));
    MeasureArmies(state, units, (units * kFilesPerHundred + 99) / 100);
}

// 400 units on the 100-unit battle's front: most ranks stand behind others, out of reach, and look for a way round.
void BattleArmiesDeepFrame(benchmark::State& state) {
    MeasureArmies(state, static_cast<int>(state.range(0)), kFilesPerHundred);
}

BENCHMARK(BattleArmiesFrame)
    ->Arg(100)
    ->Arg(400)
    ->Iterations(kMeasuredFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BattleArmiesDeepFrame)->Arg(400)->Iterations(kMeasuredFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace game
