// The world map: the script of the model "WorldMap", the lobby's screen of its Map state. It shows the player's way
// home, the player's own base to attack and every opponent shipped with the game ("Bases/NPC/..." apart from the
// benchmark's field, the tutorials' bases and the home base), each an island with the opponent's name and battle
// score, by score. Its buttons only report what was chosen; the lobby starts the battle and warns through
// `AddWarningMessageAndShiftToTop` when the hovercraft are empty.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "zun/math/Vector.h"
#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game::ui {

// One opponent that the map offers.
struct WorldMapBase {
    std::string name;  // the model's name under "Bases/NPC"
    std::string nickname;
    double battle_score = 0;
    // The picture of the base's first island.
    std::string island_picture;
};

class WorldMap : public zun::Script {
public:
    static constexpr const char* kModelPath = "WorldMap";
    static constexpr const char* kEntryModel = "WorldMap/Entry";
    static constexpr const char* kBasesFolder = "Bases/NPC";
    static constexpr const char* kEntriesContainer = "Entries";
    static constexpr const char* kHomeButton = "HomeButton";
    static constexpr const char* kSelfAttackEntry = "SelfAttack";

    // The shipped opponents in order of battle score (then name), without the bases that are not opponents.
    static std::vector<WorldMapBase> ListShippedOpponents();
    // Where the entry `index` of `total` stands on the design screen.
    static zun::Vector GetEntryPosition(int index, int total);

    void Init(zun::Object& object) override;
    // Lays out the entries; `player_uid` is handed to the self-attack (absent: the player has no base on the server).
    void Setup(std::optional<std::string> player_uid);

    void SetOnEnemyBaseButtonPress(
        std::function<void(std::optional<std::string> uid, std::optional<std::string> npc_base_name)> callback) {
        on_enemy_base_ = std::move(callback);
    }
    void SetOnSelfAttackButtonPress(std::function<void(std::optional<std::string> uid)> callback) {
        on_self_attack_ = std::move(callback);
    }
    void SetOnHomeBaseButtonPress(std::function<void()> callback) { on_home_ = std::move(callback); }
    // Shows a warning over the lobby; the lobby sets it.
    std::function<void(const std::string& text)> AddWarningMessageAndShiftToTop;

private:
    zun::ObjectPtr AddEntry(zun::Object& container, int total, const std::string& name, const std::string& title,
                            std::optional<double> score, const std::string& picture, std::function<void()> on_attack);

    zun::Object* object_ = nullptr;
    std::optional<std::string> player_uid_;
    std::function<void(std::optional<std::string>, std::optional<std::string>)> on_enemy_base_;
    std::function<void(std::optional<std::string>)> on_self_attack_;
    std::function<void()> on_home_;
};

}  // namespace game::ui
