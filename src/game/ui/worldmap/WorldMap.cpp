#include "game/ui/worldmap/WorldMap.h"

#include <algorithm>

#include "zun/core/Format.h"
#include "zun/core/Log.h"
#include "zun/data/Localization.h"
#include "zun/data/Model.h"
#include "zun/render/SpriteLibrary.h"
#include "zun/scene/Application.h"
#include "zun/scene/Button.h"
#include "zun/scene/Sprite.h"
#include "zun/scene/Text.h"

namespace game::ui {

ZUN_SCRIPT(WorldMap)

namespace {

// The islands stand in staggered rows across the sky, the own base first.
constexpr int kColumns = 5;
constexpr double kColumnStep = 390;
constexpr double kFirstRowY = 430;
constexpr double kRowStep = 365;
constexpr double kScreenCentreX = 1024;
// An island's picture is fitted into this width.
constexpr double kIslandWidth = 300;
constexpr const char* kFallbackIsland = "Units/TerrainObjects/GrassIsland1";
constexpr const char* kSelfAttackTitleKey = "WorldMapOwnBase";

bool IsOpponent(const std::string& name) {
    return name != "BenchmarkBase" && name != "HomeBase" && !name.starts_with("tutorial");
}

std::string IslandPicture(const zun::DataStorage& base) {
    for (const zun::DataPtr& record : base.GetDataArray("Units")) {
        std::optional<std::string> path = record->GetString("ModelPath");
        if (path && path->find("Island") != std::string::npos) return *path;
    }
    return kFallbackIsland;
}

void SetText(zun::Object& entry, const char* child, const std::string& text) {
    zun::ObjectPtr object = entry.GetChild(child);
    if (auto* component = object ? object->GetComponent<zun::Text>() : nullptr) component->SetText(text);
}

}  // namespace

std::vector<WorldMapBase> WorldMap::ListShippedOpponents() {
    zun::ModelManager& models = zun::GetApplication().GetModelManager();
    std::vector<WorldMapBase> bases;
    for (const std::string& path : models.ListModels(kBasesFolder)) {
        const std::string name = path.substr(path.rfind('/') + 1);
        if (!IsOpponent(name)) continue;
        zun::ModelPtr model = models.GetModel(path);
        if (!model) continue;
        const zun::DataStorage& data = *model->GetData();
        WorldMapBase base{.name = name, .nickname = data.GetString("Nickname").value_or(name)};
        base.battle_score = std::stod(data.GetString("BattleScore").value_or("0"));
        base.island_picture = IslandPicture(data);
        bases.push_back(std::move(base));
    }
    std::ranges::stable_sort(bases, [](const WorldMapBase& a, const WorldMapBase& b) {
        return a.battle_score != b.battle_score ? a.battle_score < b.battle_score : a.name < b.name;
    });
    return bases;
}

void WorldMap::Init(zun::Object& object) {
    zun::Script::Init(object);
    object_ = &object;
}

void WorldMap::Setup(std::optional<std::string> player_uid) {
    player_uid_ = std::move(player_uid);
    if (zun::ObjectPtr home = object_->GetChild(kHomeButton)) {
        if (auto* button = home->GetComponent<zun::Button>()) {
            button->SetOnClick([this] {
                if (on_home_) on_home_();
            });
        }
    }
    zun::ObjectPtr container = object_->GetChild(kEntriesContainer);
    if (!container) return;
    for (const zun::ObjectPtr& child : container->GetChildren()) child->Detach();
    const std::string own_title = zun::GetApplication().GetLocalization().Get(kSelfAttackTitleKey);
    AddEntry(*container, kSelfAttackEntry, own_title, std::nullopt, "Units/TerrainObjects/GreenIsland", [this] {
        if (on_self_attack_) on_self_attack_(player_uid_);
    });
    for (const WorldMapBase& base : ListShippedOpponents()) {
        std::string name = base.name;
        AddEntry(*container, base.name, base.nickname, base.battle_score, base.island_picture, [this, name] {
            if (on_enemy_base_) on_enemy_base_(std::nullopt, name);
        });
    }
}

zun::ObjectPtr WorldMap::AddEntry(zun::Object& container, const std::string& name, const std::string& title,
                                  std::optional<double> score, const std::string& picture,
                                  std::function<void()> on_attack) {
    zun::ObjectPtr entry = zun::CreateObject(kEntryModel);
    if (!entry) return nullptr;
    const int index = static_cast<int>(container.GetChildren().size());
    entry->SetName(name);
    entry->AttachTo(container);
    // Rows of five and four alternate, so that the islands stand staggered.
    int row = 0;
    int column = index;
    while (column >= (row % 2 == 0 ? kColumns : kColumns - 1)) {
        column -= row % 2 == 0 ? kColumns : kColumns - 1;
        ++row;
    }
    const int in_row = row % 2 == 0 ? kColumns : kColumns - 1;
    const double x = kScreenCentreX + (column - (in_row - 1) / 2.0) * kColumnStep;
    entry->SetPosition({x, kFirstRowY + row * kRowStep});

    if (zun::ObjectPtr island = entry->GetChild("Island")) {
        zun::SpriteLibrary* sprites = zun::GetApplication().FindSprites();
        const std::string path = !sprites || sprites->Find(picture) ? picture : std::string(kFallbackIsland);
        if (auto* sprite = island->GetComponent<zun::Sprite>()) sprite->SetPath(path);
        const double width = island->GetSize().x;
        if (width > 0) island->SetScale(kIslandWidth / width);
    }
    SetText(*entry, "Name", title);
    if (score) {
        SetText(*entry, "Score", zun::FormatNumber(*score));
    } else if (zun::ObjectPtr icon = entry->GetChild("ScoreIcon")) {
        icon->SetVisible(false);
    }
    zun::ObjectPtr attack = entry->GetChild("AttackButton");
    if (auto* button = attack ? attack->GetComponent<zun::Button>() : nullptr) button->SetOnClick(std::move(on_attack));
    return entry;
}

}  // namespace game::ui
