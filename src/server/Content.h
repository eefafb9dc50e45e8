// What the server reads from the game's data folder at start: the holdings, tutorial progress and base that a new
// player begins with, and the built-in bases. A built-in base whose root carries `Nickname` and `BattleScore` is also
// an opponent that matching can choose. Requests name built-in bases only through this index, never as a path.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "server/BaseRules.h"

namespace server {

struct BuiltInBase {
    std::string name;  // its path below Bases/NPC, as "tutorial_attack_1"
    std::string xml;
    std::optional<std::string> nickname;
    std::optional<std::int64_t> battle_score;

    bool IsOpponent() const { return nickname && battle_score; }
};

class Content {
public:
    Content() = default;
    Content(Content&&) = default;  // the map keeps its nodes in place, so the opponent pointers stay valid
    Content(const Content&) = delete;
    Content& operator=(const Content&) = delete;

    // Throws std::runtime_error naming the file that is missing or malformed.
    static Content Load(const std::filesystem::path& data_folder);

    const std::string& StartingAttributes() const { return starting_attributes_; }
    const std::string& StartingTutorial() const { return starting_tutorial_; }
    const std::string& StartingBase() const { return starting_base_; }
    // Resources/BattleScore/Value of the starting holdings, 0 where absent.
    std::int64_t StartingScore() const { return starting_score_; }

    const BuiltInBase* FindBuiltIn(const std::string& name) const;
    const std::vector<const BuiltInBase*>& Opponents() const { return opponents_; }
    std::size_t BuiltInCount() const { return built_in_.size(); }
    // What a base that a player saves must keep to.
    const BaseRules& Rules() const { return rules_; }

private:
    std::string starting_attributes_;
    std::string starting_tutorial_;
    std::string starting_base_;
    std::int64_t starting_score_ = 0;
    std::map<std::string, BuiltInBase> built_in_;
    std::vector<const BuiltInBase*> opponents_;
    BaseRules rules_;
};

}  // namespace server
