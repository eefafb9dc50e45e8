// The island rolling screen of the home base: the player draws a random island, watches a cover of tiles flicker and
// fall away from it, and then adds it to the base, lets it replace one of the base's islands, or skips it and draws
// again. The screen changes nothing on the base itself: adding and replacing are the callbacks' work. Every button asks
// the input gate first, so that a tutorial can lead the player through it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "zun/math/Vector.h"
#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game {
class Grid;
}

namespace game::ui {

struct IslandRollingCallbacks {
    std::function<Grid*()> GetGrid;
    // The screen closed by Add, Replace or Close.
    std::function<void()> OnClose;
    // Island settings are named "Island" followed by their number.
    std::function<void(const std::string& setting)> LoadIsland;
    std::function<int()> GetIslandsQuantity;
    std::function<void(const std::string& setting)> ReplaceIsland;
    // Kept; the screen never calls it.
    std::function<void(const std::string& message)> AddWarning;
    std::function<int()> GetProvidedIslandsLimit;
};

class IslandRolling : public zun::Script {
public:
    static constexpr const char* kModelPath = "UI/IslandRolling";
    static constexpr int kIslandsAmount = 20;
    static constexpr int kIslandsMaxQuantity = 6;
    static constexpr double kTileSize = 146;
    static constexpr int kTilesPerSide = 5;
    static constexpr double kFlickerRate = 5;
    static constexpr double kFlickerTime = 1;
    static constexpr double kHoldBeforeReveal = 1;
    // The resource that a base's second island always brings.
    static constexpr const char* kPresetResource = "RedResource";

    void Init(zun::Object& object) override;
    void Setup(IslandRollingCallbacks callbacks) { callbacks_ = std::move(callbacks); }
    // Opens in the ready state; `on_show_animation_finish` when the pop-up has settled.
    void DisplayMenu(std::function<void()> on_show_animation_finish);

    // The setting rolled last, while its preview is up.
    const std::optional<std::string>& GetIslandName() const { return island_name_; }
    // The lowest-numbered setting whose units hold the preset resource.
    static std::string FindPresetSetting();

private:
    void OnButton(const char* name, void (IslandRolling::*action)());
    void Roll();
    void Add();
    void Replace();
    void Skip();
    void CloseScreen();
    void ShowReady();
    void StartTileCover(zun::Vector offset_i, zun::Vector offset_j);
    void StartFlicker();
    void Reveal();
    void FinishRoll();
    void BuildPreview(const std::string& setting);
    void ResetIsland();
    void SetButtonVisible(const char* name, bool visible);
    void SetRendered(const char* name, bool rendered);
    int IslandsQuantity() const;

    IslandRollingCallbacks callbacks_;
    std::optional<std::string> island_name_;
    int tiles_shown_ = 0;
    int tiles_gone_ = 0;
    double flicker_left_ = 0;
};

}  // namespace game::ui
