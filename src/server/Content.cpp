/*
 * Reads the files that the server answers from into one Content, once, and throws at the first
 * that is missing or faulty. Each model passes FindModelFault in ReadModelFile before its text is
 * kept or parsed, so ParseRoot works on checked text. Load fills the map of built-in bases first
 * and then points the opponents into it, so the map must not lose an entry afterwards.
 */
#include "server/Content.h"

#include <fmt/core.h>
#include <pugixml.hpp>

#include <charconv>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "server/ModelCheck.h"

namespace server {
namespace {

std::string ReadModelFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) throw std::runtime_error(fmt::format("missing data file {}", file.string()));
    std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (auto fault = FindModelFault(text)) throw std::runtime_error(fmt::format("{}: {}", file.string(), *fault));
    return text;
}

// The node points into document, which has to outlive it. The load result goes unread because both
// callers pass text from ReadModelFile.
pugi::xml_node ParseRoot(pugi::xml_document& document, const std::string& xml) {
    document.load_buffer(xml.data(), xml.size());
    return document.document_element();
}

// The whole text must be a number: "12" gives 12, while "12.5", "+12", "12 " and an empty value
// give nothing.
std::optional<std::int64_t> ReadWhole(const pugi::xml_attribute& attribute) {
    if (!attribute) return std::nullopt;
    std::string_view text = attribute.value();
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

Content Content::Load(const std::filesystem::path& data_folder) {
    Content content;
    content.starting_attributes_ = ReadModelFile(data_folder / "PlayerAttributes.xml");
    content.starting_tutorial_ = ReadModelFile(data_folder / "TutorialProgress.xml");
    content.starting_base_ = ReadModelFile(data_folder / "Bases" / "BaseTemplate.xml");
    content.rules_ = BaseRules::Load(data_folder);

    pugi::xml_document attributes;
    pugi::xml_node score = ParseRoot(attributes, content.starting_attributes_).child("Resources").child("BattleScore");
    // A missing or unreadable score counts as 0, and so does a negative one: "-5" becomes 0.
    content.starting_score_ = std::max<std::int64_t>(0, ReadWhole(score.attribute("Value")).value_or(0));

    std::filesystem::path npc_folder = data_folder / "Bases" / "NPC";
    if (std::filesystem::is_directory(npc_folder)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(npc_folder)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
            BuiltInBase base;
            // The key has forward slashes and no extension: NPC/a/b.xml becomes "a/b".
            base.name = entry.path().lexically_relative(npc_folder).replace_extension().generic_string();
            base.xml = ReadModelFile(entry.path());
            pugi::xml_document document;
            pugi::xml_node root = ParseRoot(document, base.xml);
            if (pugi::xml_attribute nickname = root.attribute("Nickname")) base.nickname = nickname.value();
            base.battle_score = ReadWhole(root.attribute("BattleScore"));
            // The key is copied first because base, with its own name, is moved into the map.
            std::string name = base.name;
            content.built_in_.emplace(std::move(name), std::move(base));
        }
    }
    // Pointers are taken once the map is full; they follow its order, by name.
    for (const auto& [name, base] : content.built_in_)
        if (base.IsOpponent()) content.opponents_.push_back(&base);
    return content;
}

const BuiltInBase* Content::FindBuiltIn(const std::string& name) const {
    auto found = built_in_.find(name);
    return found == built_in_.end() ? nullptr : &found->second;
}

}  // namespace server
