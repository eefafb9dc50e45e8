// A server of its own for each test: a fresh database in a temporary folder and a small data folder whose models the
// test knows, so that no test depends on the game's real content.
#pragma once

#include <fmt/core.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "server/Base64.h"
#include "server/GameServer.h"
#include "server/Protocol.h"

namespace server::testing {

inline constexpr const char* kStartingAttributes =
    R"(<Model><Resources><Gem Value="50"/><BattleScore Value="100"/></Resources></Model>)";
inline constexpr const char* kStartingTutorial = R"(<Model><Tutorials _array="true"/></Model>)";
inline constexpr const char* kStartingBase = R"(<Object Script="Base"><Units _array="true"/></Object>)";
inline constexpr const char* kTutorialBase = R"(<Object Script="Base" Kind="tutorial"/>)";
inline constexpr const char* kNearOpponentBase = R"(<Object Script="Base" Nickname="Near" BattleScore="120"/>)";
inline constexpr const char* kFarOpponentBase = R"(<Object Script="Base" Nickname="Far" BattleScore="9000"/>)";

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessaron-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The data folder: starting models, a tutorial base that no match chooses, and two opponents.
inline std::filesystem::path MakeFixtureData(const std::filesystem::path& root) {
    std::filesystem::path data = root / "data";
    WriteFile(data / "PlayerAttributes.xml", kStartingAttributes);
    WriteFile(data / "TutorialProgress.xml", kStartingTutorial);
    WriteFile(data / "Bases" / "BaseTemplate.xml", kStartingBase);
    WriteFile(data / "Bases" / "NPC" / "tutorial_attack_1.xml", kTutorialBase);
    WriteFile(data / "Bases" / "NPC" / "Near.xml", kNearOpponentBase);
    WriteFile(data / "Bases" / "NPC" / "Far.xml", kFarOpponentBase);
    // The rules of a base: a 20 x 20 grid, towers of two levels, one headquarters, mines, rocks and
    // islands.
    WriteFile(data / "CameraAttachments" / "Grid.xml", R"(<Object><SpatialGrid SizeI="20" SizeJ="20"/></Object>)");
    WriteFile(data / "Units" / "PlatformLevelData.xml",
              R"(<Model><PlatformLevels><Tower MaxUpgradeLevel="2"><Level_1/><Level_2/></Tower>)"
              R"(<HQ MaxUpgradeLevel="1" QuantityLimit="1"><Level_1/></HQ><Mine MaxUpgradeLevel="1"><Level_1/></Mine>)"
              R"(<Extractor MaxUpgradeLevel="1">)"
              R"(<ConstructionRequirement><SelectCandidates><Item UnitName="Rock"/></SelectCandidates>)"
              R"(</ConstructionRequirement><Level_1/></Extractor></PlatformLevels></Model>)");
    for (const char* level : {"1", "2"})
        WriteFile(data / "Units" / "_Components" / "Platforms" / "Tower" / fmt::format("{}.xml", level),
                  R"(<Object><SpatialGridElement SizeI="2" SizeJ="2" State="%"/></Object>)");
    WriteFile(data / "Units" / "_Components" / "Platforms" / "HQ" / "1.xml",
              R"(<Object><SpatialGridElement SizeI="3" SizeJ="3" State="%"/></Object>)");
    WriteFile(data / "Units" / "TerrainObjects" / "Rock.xml",
              R"(<Object><Object Name="Rock"><SpatialGridElement SizeI="1" SizeJ="1" State="#"/></Object></Object>)");
    WriteFile(data / "Units" / "_Components" / "Platforms" / "Mine" / "1.xml",
              R"(<Object><SpatialGridElement SizeI="1" SizeJ="1" State="*"/></Object>)");
    WriteFile(data / "Units" / "TerrainObjects" / "Island.xml",
              R"(<Object><SpatialGridElement SizeI="6" SizeJ="6" State=" "/></Object>)");
    return data;
}

// A saved base that can be told apart from any other: its units carry the mark.
inline std::string MarkedBase(const std::string& mark, std::size_t padding = 0) {
    return fmt::format(R"(<Object Script="Base" Mark="{}"><Units _array="true"/><Pad Text="{}"/></Object>)", mark,
                       std::string(padding, 'x'));
}

inline std::string Encoded(const std::string& xml) {
    return EncodeBase64(xml);
}

// The folder of the running test program, where the build also puts tessaron-server.
inline std::filesystem::path ProgramFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

}  // namespace server::testing
