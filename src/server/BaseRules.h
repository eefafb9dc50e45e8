// The game's rules for the units of a base, read from the content, so that a base that could not have been built is
// refused before anyone keeps or meets it: every unit of a known kind and level, standing inside the grid, none
// overlapping another as the game never places them (but what is built on a deposit, or over a mine), and no more of a
// kind than its level data allows.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

class BaseRules {
public:
    // What a unit takes of the grid: cells around the one it stands at, and whether another may share them.
    struct Footprint {
        int size_i = 1;
        int size_j = 1;
        // What it makes of its cells: a solid unit (troops, terrain, a building) shares them with no other solid one,
        // a mine with no other mine; land and the like with anything.
        enum class Kind { Solid, Mine, Open } kind = Kind::Solid;
    };

    struct Platform {
        int max_level = 1;
        std::optional<int> quantity_limit;
        std::map<int, Footprint> levels;
        std::vector<std::string> stands_on;  // the units it is built on, as an extractor on its deposit
    };

    // Reads the level data, the grid and the units' models below the data folder. Throws std::runtime_error naming
    // the file that is missing or malformed.
    static BaseRules Load(const std::filesystem::path& data_folder);

    // The first rule that the base breaks, as a message for the player; absent when it keeps them all. The base is
    // a well-formed model. A unit of an unknown kind or level is a fault, but for up to `unmade_allowed` of them: the
    // game skips such a record of its own base and keeps it as it was, so its saves carry the record back.
    std::optional<std::string> FindFault(std::string_view base_xml, int unmade_allowed = 0) const;

private:
    int grid_i_ = 0;
    int grid_j_ = 0;
    std::map<std::string, Platform, std::less<>> platforms_;
    std::map<std::string, Footprint, std::less<>> models_;  // by model path, as "Units/TerrainObjects/Lake"
};

}  // namespace server
