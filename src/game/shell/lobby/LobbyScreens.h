// The lobby's three screens and the state machine that moves between them: the world map ("Map"), the home base
// ("Home") and a battle on an enemy base ("Battle"), joined both ways. Each state shows its list of objects on entering
// and hides it on leaving; entering Home or Battle also names the screen for analytics, and leaving Battle takes the
// enemy base away.
//
// A list is shown or hidden object by object and stops at the first that is gone: the map list is the world map and
// then the HUD, and without a world map it counts as empty, so that the Map state leaves the HUD as it was.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "toolbox/StateMachine.h"
#include "zun/scene/Object.h"

namespace game {

class LobbyScreens {
public:
    struct States {
        static constexpr const char* kMap = "Map";
        static constexpr const char* kHome = "Home";
        static constexpr const char* kBattle = "Battle";
    };

    // Adds the three states and their transitions.
    void Build();

    toolbox::StateMachine& GetStateMachine() { return sm_; }
    void TransitTo(const char* state) { sm_.TransitTo(state); }
    void SetStartingState(const char* state) { sm_.SetStartingState(state); }

    // The world map, then the HUD; hidden until the Map state shows them.
    void SetMapList(const zun::ObjectPtr& map, const zun::ObjectPtr& hud);
    void HideMapList() { ShowList(map_list_, false); }
    // The home base, then the HUD.
    void SetHomeList(const zun::ObjectPtr& home_base, const zun::ObjectPtr& hud);
    void HideHomeList() { ShowList(home_list_, false); }
    // The enemy base that the Battle state shows, alone in the battle list.
    void SetEnemyBase(const zun::ObjectPtr& enemy_base);
    void ForgetEnemyBase() { enemy_base_.reset(); }

    // A base name that the developer environments record for the world map's self-attack; leaving Battle clears it.
    void SetDefaultEnemyBase(std::string name) { default_enemy_base_ = std::move(name); }
    const std::optional<std::string>& GetDefaultEnemyBase() const { return default_enemy_base_; }

private:
    static void ShowList(const std::vector<zun::WeakObject>& list, bool visible);
    void LeaveBattle();

    toolbox::StateMachine sm_;
    std::vector<zun::WeakObject> map_list_;
    std::vector<zun::WeakObject> home_list_;
    std::vector<zun::WeakObject> battle_list_;
    zun::WeakObject enemy_base_;
    std::optional<std::string> default_enemy_base_;
};

}  // namespace game
