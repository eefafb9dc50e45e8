/*
 * Checks a player's base, given as XML, against the game's own data files. Load reads the grid's
 * size, the platforms with a footprint for each level, and the other unit models into tables.
 * FindFault only reads these tables: it looks up the kind of each unit, counts it against its
 * limit, turns its cell and footprint into a range and marks the cells taken. It stops at the
 * first fault and returns it as text, or returns nothing when the base passes.
 */
#include "server/BaseRules.h"

#include <fmt/core.h>
#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <vector>

namespace server {
namespace {

// The cell states of the grid: troops, terrain and buildings block the placing of another such unit; a mine blocks
// none, but the game lays no mine on another.
BaseRules::Footprint::Kind KindOf(char state) {
    // Any character other than these four makes the unit Open, and FindFault then checks only that
    // it lies within the grid.
    if (state == '=' || state == '#' || state == '%') return BaseRules::Footprint::Kind::Solid;
    if (state == '*') return BaseRules::Footprint::Kind::Mine;
    return BaseRules::Footprint::Kind::Open;
}

// The whole text has to be a number that fits an int: "12a", " 3", "+3" and an empty text give
// nothing, just as a missing attribute does. Callers choose what nothing means.
std::optional<int> ReadInt(const pugi::xml_attribute& attribute) {
    if (!attribute) return std::nullopt;
    std::string_view text = attribute.value();
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The returned node points into the document, so the caller has to keep the document alive while
// using it.
pugi::xml_node LoadRoot(pugi::xml_document& document, const std::filesystem::path& file) {
    pugi::xml_parse_result result = document.load_file(file.c_str());
    if (!result) throw std::runtime_error(fmt::format("{}: {}", file.string(), result.description()));
    return document.document_element();
}

// Takes the first SpatialGridElement at any depth below the root. A missing or malformed size
// counts as 1; a missing State counts as solid, but an empty one as open.
std::optional<BaseRules::Footprint> ReadFootprint(const pugi::xml_node& root) {
    pugi::xml_node element = root.find_node(
        [](const pugi::xml_node& node) { return std::string_view(node.name()) == "SpatialGridElement"; });
    if (!element) return std::nullopt;
    BaseRules::Footprint footprint;
    footprint.size_i = ReadInt(element.attribute("SizeI")).value_or(1);
    footprint.size_j = ReadInt(element.attribute("SizeJ")).value_or(1);
    std::string_view state = element.attribute("State").as_string("%");
    footprint.kind = state.empty() ? BaseRules::Footprint::Kind::Open : KindOf(state.front());
    return footprint;
}

// The cells of a footprint centred on a cell, as the game places it: an even size reaches one further back.
struct Range {
    int start_i, start_j, finish_i, finish_j;
};

// Both ends are included. Around cell 5, size 1 covers 5 alone, size 3 covers 4 to 6 and size 4
// covers 4 to 7, so the extra cell of an even size is on the higher side.
Range RangeAround(int i, int j, const BaseRules::Footprint& footprint) {
    return {i - (footprint.size_i + 1) / 2 + 1, j - (footprint.size_j + 1) / 2 + 1, i + footprint.size_i / 2,
            j + footprint.size_j / 2};
}

}  // namespace

BaseRules BaseRules::Load(const std::filesystem::path& data_folder) {
    BaseRules rules;
    {
        std::filesystem::path file = data_folder / "CameraAttachments" / "Grid.xml";
        pugi::xml_document document;
        pugi::xml_node grid = LoadRoot(document, file).child("SpatialGrid");
        rules.grid_i_ = ReadInt(grid.attribute("SizeI")).value_or(0);
        rules.grid_j_ = ReadInt(grid.attribute("SizeJ")).value_or(0);
        if (rules.grid_i_ <= 0 || rules.grid_j_ <= 0)
            throw std::runtime_error(fmt::format("{}: the grid has no size", file.string()));
    }
    std::filesystem::path units = data_folder / "Units";
    {
        std::filesystem::path file = units / "PlatformLevelData.xml";
        pugi::xml_document document;
        for (pugi::xml_node node : LoadRoot(document, file).child("PlatformLevels").children()) {
            if (node.type() != pugi::node_element) continue;
            Platform platform;
            platform.max_level = ReadInt(node.attribute("MaxUpgradeLevel")).value_or(1);
            platform.quantity_limit = ReadInt(node.attribute("QuantityLimit"));
            for (pugi::xml_node requirement : node.children("ConstructionRequirement"))
                for (pugi::xml_node candidate : requirement.child("SelectCandidates").children())
                    if (*candidate.attribute("UnitName").value())
                        platform.stands_on.emplace_back(candidate.attribute("UnitName").value());
            // The entries made here are the levels a base may name: a max_level of 3 gives 1, 2
            // and 3. A level without a model file still gets an entry, with the default footprint;
            // a file that exists but does not parse makes Load throw.
            for (int level = 1; level <= platform.max_level; ++level) {
                std::filesystem::path model =
                    units / "_Components" / "Platforms" / node.name() / fmt::format("{}.xml", level);
                Footprint footprint;
                if (std::filesystem::exists(model)) {
                    pugi::xml_document level_document;
                    footprint = ReadFootprint(LoadRoot(level_document, model)).value_or(Footprint{});
                }
                platform.levels.emplace(level, footprint);
            }
            rules.platforms_.emplace(node.name(), std::move(platform));
        }
    }
    // Every unit model that stands on the grid, named by its path as a base names it.
    std::error_code error;
    // Unlike the two files above, an error here does not throw: the walk ends and the models read
    // so far are kept.
    for (auto entry = std::filesystem::recursive_directory_iterator(units, error);
         entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
        if (error) break;
        // Folders with a leading underscore are skipped whole, among them _Components, whose
        // platform levels were read above.
        if (entry->is_directory() && entry->path().filename().string().starts_with('_')) {
            entry.disable_recursion_pending();
            continue;
        }
        if (!entry->is_regular_file() || entry->path().extension() != ".xml") continue;
        pugi::xml_document document;
        if (!document.load_file(entry->path().c_str())) continue;
        if (auto footprint = ReadFootprint(document.document_element())) {
            // The key has no extension and uses forward slashes on every system:
            // Units/Traps/Spike.xml under the data folder becomes "Units/Traps/Spike", to be
            // matched with ModelPath.
            std::filesystem::path relative = entry->path().lexically_relative(data_folder);
            relative.replace_extension();
            rules.models_.emplace(relative.generic_string(), *footprint);
        }
    }
    return rules;
}

// unmade_allowed is how many units of an unknown kind or level are let through. Each uses up one
// and is skipped entirely, with no count and no cells: with 2 allowed, the third is a fault.
std::optional<std::string> BaseRules::FindFault(std::string_view base_xml, int unmade_allowed) const {
    pugi::xml_document document;
    if (!document.load_buffer(base_xml.data(), base_xml.size())) return std::string("the base is not well-formed");
    pugi::xml_node units = document.document_element().child("Units");

    // The solid unit on each cell, counted from 1, and its mine: a second solid one there overlaps, but for a
    // platform and the one unit that it is built on; so does a second mine.
    struct Taker {
        int unit = 0;
        std::string_view name;
        const std::vector<std::string>* stands_on = nullptr;
        bool shared = false;
        int mine = 0;
    };
    static const std::vector<std::string> kStandsOnNothing;
    // Cells lie row by row, at i * grid_j_ + j: with a grid_j_ of 8, cell (2, 3) is entry 19.
    std::vector<Taker> taken(std::size_t(grid_i_) * std::size_t(grid_j_));
    auto stands_on = [](const Taker& a, const Taker& b) {
        return a.stands_on && std::find(a.stands_on->begin(), a.stands_on->end(), b.name) != a.stands_on->end();
    };
    std::map<std::string_view, int> counts;
    int index = 0;
    for (pugi::xml_node unit : units.children()) {
        if (unit.type() != pugi::node_element) continue;
        ++index;
        std::string_view platform_name = unit.attribute("PlatformName").value();
        std::string_view model_path = unit.attribute("ModelPath").value();
        const Footprint* footprint = nullptr;
        std::string kind;
        Taker taker{index, {}, &kStandsOnNothing};
        if (!platform_name.empty()) {
            auto platform = platforms_.find(platform_name);
            if (platform == platforms_.end()) {
                if (unmade_allowed-- > 0) continue;
                return fmt::format("unit {} is of no known kind ({})", index, platform_name.substr(0, 40));
            }
            // A missing Level means 1, while a malformed one gives nothing and is treated like a
            // level that does not exist.
            std::optional<int> level =
                unit.attribute("Level") ? ReadInt(unit.attribute("Level")) : std::optional<int>(1);
            auto found = level ? platform->second.levels.find(*level) : platform->second.levels.end();
            if (found == platform->second.levels.end()) {
                if (unmade_allowed-- > 0) continue;
                return fmt::format("unit {} ({}) has a level that it cannot reach", index, platform->first);
            }
            int& count = counts[platform->first];
            // The count is kept by kind, across all levels, and rises only for kinds with a limit:
            // with a limit of 2 the third unit is refused.
            if (platform->second.quantity_limit && ++count > *platform->second.quantity_limit)
                return fmt::format("the base has more units of the kind {} than its levels allow ({})", platform->first,
                                   *platform->second.quantity_limit);
            footprint = &found->second;
            kind = platform->first;
            // The names are views of the keys in platforms_ and models_, which outlast this call.
            taker.name = platform->first;
            taker.stands_on = &platform->second.stands_on;
        } else if (!model_path.empty()) {
            auto model = models_.find(model_path);
            if (model == models_.end()) {
                if (unmade_allowed-- > 0) continue;
                return fmt::format("unit {} is of no known kind ({})", index, model_path.substr(0, 60));
            }
            footprint = &model->second;
            kind = model->first;
            std::string_view path = model->first;
            // Platforms list what they stand on by bare name, so only the part after the last
            // slash is kept.
            taker.name = path.substr(path.rfind('/') + 1);
        } else {
            return fmt::format("unit {} names no kind", index);
        }

        std::optional<int> i = ReadInt(unit.attribute("I"));
        std::optional<int> j = ReadInt(unit.attribute("J"));
        if (!i || !j) return fmt::format("unit {} ({}) has no cell", index, kind);
        Range range = RangeAround(*i, *j, *footprint);
        // The loops below index the table without a check of their own, so this has to come before
        // them.
        if (range.start_i < 0 || range.start_j < 0 || range.finish_i >= grid_i_ || range.finish_j >= grid_j_)
            return fmt::format("unit {} ({}) stands outside the grid", index, kind);
        if (footprint->kind == Footprint::Kind::Open) continue;
        for (int ci = range.start_i; ci <= range.finish_i; ++ci) {
            for (int cj = range.start_j; cj <= range.finish_j; ++cj) {
                Taker& cell = taken[std::size_t(ci) * std::size_t(grid_j_) + std::size_t(cj)];
                if (footprint->kind == Footprint::Kind::Mine) {
                    if (cell.mine)
                        return fmt::format("unit {} ({}) overlaps another at cell ({}, {}), unit {} (a mine)", index,
                                           kind, ci, cj, cell.mine);
                    cell.mine = index;
                } else if (cell.unit == 0) {
                    // The assignment replaces the whole entry, so a mine already on this cell is
                    // carried over; otherwise a second mine there would go unnoticed.
                    int mine = cell.mine;
                    cell = taker;
                    cell.mine = mine;
                } else if (!cell.shared && (stands_on(cell, taker) || stands_on(taker, cell))) {
                    cell.shared = true;
                } else {
                    return fmt::format("unit {} ({}) overlaps another at cell ({}, {}), unit {} ({})", index, kind, ci,
                                       cj, cell.unit, cell.name);
                }
            }
        }
    }
    return std::nullopt;
}

}  // namespace server
