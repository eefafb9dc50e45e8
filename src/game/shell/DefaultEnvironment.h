// The game as players get it. It pings the server, signs the player in and settles the user id, then builds "Game"
// with a loading screen that pre-caches the pictures of the base and battle screens one a frame, creates the lobby
// and waits for the home base. A connection error opens the no-connection window and goes no further; the server's
// version code opens the version window and its restart code restarts the environment.
#pragma once

#include <array>
#include <string_view>

#include "game/shell/GameEnvironment.h"

namespace game {

class LoadingScreen;

class DefaultEnvironment : public GameEnvironment {
public:
    static constexpr const char* kLoadingScreenModel = "LoadingScreen";
    // The folders whose pictures are pre-cached, in order: those the base uses when it is made, those used later on
    // the base, those of a battle.
    static constexpr std::array<std::string_view, 29> kPrecachedFolders = {
        "Common",
        "CameraAttachments/Background",
        "Base/HomeControllers",
        "Base/BattleControllers",
        "UI/ModulesMenu",
        "UI/BuildMenu",
        "UI/BattleStartScreen",
        "UI/ShopMenu",
        "UI/UnitDesign",
        "UI/IslandRolling",
        "Fonts",
        "UI/Common/WorldSpaceUI",
        "UI/DailyReward",
        "UI/HUD",
        "Units/_Components/Resources",
        "Units/_Animations",
        "Units/_Components/Platforms/Extractor",
        "Units/_Components/Common",
        "UI/UIManager",
        "UI/UnitInfoMenu",
        "UI/UnitInfoMenu/PlatformDetailsContainer/Header/Level",
        "UI/UnitUpgradeMenu",
        "UI/UnitUpgradeMenu/PlatformDetailsContainer/UpgradeHeader/Level",
        "UI/Common/CommonWindowSprites",
        "UI/Common/ConfirmGemSpendWindow",
        "UI/BattlePanel",
        "Base/TargetMark",
        "Base/Flare",
        "UI/EndBattleScreen"};
    // The folders whose sheets go onto the GPU while loading where there is one (and only there: without a GPU their
    // pixels would stay in memory): the large unit pictures that the unit screens show, the platforms and modules,
    // the battle's screens and the frames of its explosions, flames and smoke. Each of them would otherwise stall
    // the frame that first shows one of its pictures (a new unit, the first blast) by decoding and uploading it.
    static constexpr std::array<std::string_view, 8> kPreparedSheetFolders = {"UI/Common/HighResolutionComponents",
                                                                              "Units/_Components/Platforms",
                                                                              "Units/_Components/Modules",
                                                                              "UI/Battle",
                                                                              "UI/Tutorial",
                                                                              "Common/Sprites",
                                                                              "Base",
                                                                              "Effects"};

    // Installs the server's policies and the analytics adapter.
    DefaultEnvironment();

    std::string_view GetName() const override { return "Default"; }
    void Start() override;
    void Stop() override;

    // The running loading screen, or nothing.
    LoadingScreen* GetLoadingScreen() const;

    // What the environment does to the home base once it is loaded: the world-map button is hidden.
    static void SetEnvironmentFeatures(const EnvironmentFeatures& features);

private:
    void OnPing(const ServerAnswer& answer);
    void OnIdentity();
    void QueueWaitingForBase();

    zun::WeakObject loading_screen_;
    bool home_base_loaded_ = false;
};

// The server policies of the playing environments. The connection policy prints the status and opens the
// no-connection window; it answers `go_on`. The server-error policy prints the code; 3 opens the version window, 4
// restarts the current environment, lifting the stop of requests between its Stop and its Start.
void InstallServerPolicies(bool go_on_after_connection_error);

}  // namespace game
