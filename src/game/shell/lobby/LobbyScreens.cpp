/*
 * Defines what entering and leaving each lobby screen does. Build registers the states once, while
 * the setters fill the object lists that the state callbacks read on each transition, so a list
 * may be replaced after Build. The lists hold weak references and keep no object alive.
 */
#include "game/shell/lobby/LobbyScreens.h"

#include "game/shell/Analytics.h"
#include "game/shell/Shell.h"

namespace game {

namespace {

void NameScreen(const char* name) {
    if (Analytics* analytics = Shell::Get().GetAnalytics()) analytics->SetCurrentScreen(name);
}

}  // namespace

// Order in the list matters: with the home base gone from {home base, HUD}, the HUD behind it is
// not touched either.
void LobbyScreens::ShowList(const std::vector<zun::WeakObject>& list, bool visible) {
    for (const zun::WeakObject& entry : list) {
        zun::ObjectPtr object = entry.lock();
        if (!object) return;
        object->SetVisible(visible);
    }
}

void LobbyScreens::Build() {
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
        [this](auto done) {
            NameScreen("HomeBase");
            ShowList(home_list_, true);
            done();
        },
        [this](auto done) {
            ShowList(home_list_, false);
            done();
        });
    sm_.AddState(
        States::kBattle,
        [this](auto done) {
            NameScreen("Battle");
            ShowList(battle_list_, true);
            done();
        },
        [this](auto done) {
            LeaveBattle();
            done();
        });
    // Together these three lines join every pair of states, so each screen can be reached directly
    // from the others.
    sm_.AddBidirectionalTransition(States::kBattle, States::kMap);
    sm_.AddBidirectionalTransition(States::kHome, States::kMap);
    sm_.AddBidirectionalTransition(States::kHome, States::kBattle);
}

// Hides the list before clearing it, and holds the enemy base through a strong pointer while it
// detaches. Afterwards the list is empty, so Battle shows nothing until SetEnemyBase is called
// again.
void LobbyScreens::LeaveBattle() {
    ShowList(battle_list_, false);
    if (zun::ObjectPtr enemy = enemy_base_.lock()) enemy->Detach();
    enemy_base_.reset();
    battle_list_.clear();
    default_enemy_base_.reset();
}

void LobbyScreens::SetMapList(const zun::ObjectPtr& map, const zun::ObjectPtr& hud) {
    map_list_ = {map, hud};
}

void LobbyScreens::SetHomeList(const zun::ObjectPtr& home_base, const zun::ObjectPtr& hud) {
    home_list_ = {home_base, hud};
}

void LobbyScreens::SetEnemyBase(const zun::ObjectPtr& enemy_base) {
    enemy_base_ = enemy_base;
    battle_list_ = {enemy_base};
}

}  // namespace game
