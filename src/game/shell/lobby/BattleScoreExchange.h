// The player's battle score and the game server: the score that the server holds when the lobby starts, and the
// bookkeeping of a ranked battle. When the opponent's base arrives the server tells the score changes of a victory and
// of a defeat; the defeat's change is charged at once, and a victory later sends the win change less the lose change,
// so that a retreat or a defeat costs the lose change and a victory nets the win change. The score that the server
// answers becomes the "BattleScore" value and, for the battle on screen, the basis of its loot.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "zun/scene/Object.h"

namespace toolbox {
class Value;
}

namespace game {

class Server;

class BattleScoreExchange {
public:
    // What the score exchange needs of the lobby.
    class Owner {
    public:
        virtual Server& GetServer() const = 0;
        // The lobby's observable value of a resource; nothing before the values exist or for an unknown name.
        virtual toolbox::Value* GetResourceValue(std::string_view resource) const = 0;

    protected:
        ~Owner() = default;
    };

    // The score changes of one ranked battle, once the server has told them.
    struct Deltas {
        double win = 0;
        double lose = 0;
    };
    using SharedDeltas = std::shared_ptr<std::optional<Deltas>>;

    explicit BattleScoreExchange(Owner& lobby) : lobby_(lobby) {}

    // Asks the server for the player's score and writes it into "PlayerAttributes" and the "BattleScore" value.
    void ReplaceBattleScoreWithValueFromDB();
    // Asks the changes of a battle against that opponent and charges the lose change; the answer sets the rewards of
    // the enemy base's battle mode. The changes fill the returned record when the server has told them.
    SharedDeltas ChargeDefeatAndSetRewards(const std::string& enemy_uid, const zun::ObjectPtr& enemy_base);
    // Books a victory: the win change less the charged lose change. Nothing when the changes never arrived.
    void BookVictory(const std::optional<Deltas>& deltas);

private:
    void SetBattleScore(const std::string& answer_text, const zun::WeakObject& enemy_base);

    Owner& lobby_;  // the lobby owns the exchange and outlives it
    // Answers outlive their askers.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace game
