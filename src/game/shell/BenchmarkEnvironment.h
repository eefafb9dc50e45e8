// "Benchmark": a battle that measures the frame rate. The lobby loads the player's home base and then, as a battle
// from the world map, the shipped battlefield "BenchmarkBase" in battle mode; there the benchmark stands three squads
// of seven (two of the player's, one of the defender's) at fixed cells, starts the battle at once and shows the frames
// per second of every second. Once fewer than 0.76 of the units with hit points remain, the whole lobby stops and the
// result stays on screen: the duration, the lowest, mean and highest counts and the count of every second.
//
// "Sandbox": the lobby with the world map on the shipped home base "HomeBase", for trying bases out.
//
// Both use the local holdings and sign the player in first, as the holdings are saved on the server.
#pragma once

#include <memory>

#include "game/shell/BenchmarkMeter.h"
#include "game/shell/GameEnvironment.h"

namespace game {

class GameLobby;

class BenchmarkEnvironment : public GameEnvironment {
public:
    static constexpr const char* kBaseName = "BenchmarkBase";
    static constexpr const char* kTextModel = "UI/BenchmarkFPS";
    static constexpr const char* kUpdateComponent = "BenchmarkUpdate";
    static constexpr int kUnitsPerSquad = 7;
    // The squads' units stand this many cells apart along j.
    static constexpr int kCellStep = 2;
    // The pictures of the fight's effects: shots and wrecks, and the explosions', flames' and smoke's frames.
    static constexpr const char* kEffectsFolder = "Units/_Components/Common";
    static constexpr const char* kAnimationsFolder = "Effects";

    // Sets the benchmark mode: a battle does not end for want of attackers.
    BenchmarkEnvironment();

    std::string_view GetName() const override { return "Benchmark"; }
    void Start() override;

private:
    void OnIdentity();
    GameLobby* GetLobby() const;
    void OnHomeBaseLoaded();
    void StartBenchmark(const zun::ObjectPtr& enemy_base);
};

class SandboxEnvironment : public GameEnvironment {
public:
    static constexpr const char* kDefaultEnemyBase = "HomeBase";

    SandboxEnvironment();

    std::string_view GetName() const override { return "Sandbox"; }
    void Start() override;

private:
    void OnIdentity();
};

}  // namespace game
