/*
 * Builds the map's entries from the shipped base models and hands each button press to a callback.
 * Setup empties the container, puts the player's own base in first and then the sorted opponents;
 * AddEntry takes an entry's place from the number of children already there, so the order of the
 * calls is the layout. Init has to run before Setup, which works on the object stored there. The
 * buttons look their callbacks up when pressed, so these may be set before or after Setup, and an
 * unset one is passed over.
 */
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

// The islands stand in staggered rows of four and five across the sky, the own base first.
constexpr int kShortRow = 4;
constexpr double kColumnStep = 390;
constexpr double kFirstRowY = 500;
constexpr double kRowStep = 355;
constexpr double kScreenCentreX = 1024;
// An island's picture is fitted into this width.
constexpr double kIslandWidth = 300;
constexpr const char* kFallbackIsland = "Units/TerrainObjects/GrassIsland1";
constexpr const char* kSelfAttackTitleKey = "WorldMapOwnBase";
constexpr const char* kOwnIsland = "Units/TerrainObjects/GreenIsland";

// The tutorial test is a case-sensitive prefix, so "tutorial3" is left out while "Tutorial3" would
// be offered; the other two names must match whole.
bool IsOpponent(const std::string& name) {
    return name != "BenchmarkBase" && name != "HomeBase" && !name.starts_with("tutorial");
}

// The first record under "Units" whose ModelPath contains "Island" wins, so the order of the
// records decides. Records without a path are passed over.
std::string IslandPicture(const zun::DataStorage& base) {
    for (const zun::DataPtr& record : base.GetDataArray("Units")) {
        std::optional<std::string> path = record->GetString("ModelPath");
        if (path && path->find("Island") != std::string::npos) return *path;
    }
    return kFallbackIsland;
}

// Does nothing when the entry has no such child or the child carries no Text, so an entry model
// may leave a label out.
void SetText(zun::Object& entry, const char* child, const std::string& text) {
    zun::ObjectPtr object = entry.GetChild(child);
    if (auto* component = object ? object->GetComponent<zun::Text>() : nullptr) component->SetText(text);
}

}  // namespace

// Walks down the rows until `index` falls inside one, with `first` as the index that opens the
// row. For index 4 of 6, row 0 holds 0 to 3, so first = 4, row = 1 and in_row = min(5, 2) = 2; x =
// 1024 - 0.5 * 390 = 829 and y = 500 + 355 = 855. `index` must lie below `total`, or in_row no
// longer describes the row.
zun::Vector WorldMap::GetEntryPosition(int index, int total) {
    int row = 0;
    int first = 0;
    auto capacity = [](int r) { return r % 2 == 0 ? kShortRow : kShortRow + 1; };
    while (index >= first + capacity(row)) {
        first += capacity(row);
        ++row;
    }
    // A last row that is not full is centred too.
    const int in_row = std::min(capacity(row), total - first);
    const double x = kScreenCentreX + (index - first - (in_row - 1) / 2.0) * kColumnStep;
    return {x, kFirstRowY + row * kRowStep};
}

std::vector<WorldMapBase> WorldMap::ListShippedOpponents() {
    zun::ModelManager& models = zun::GetApplication().GetModelManager();
    std::vector<WorldMapBase> bases;
    for (const std::string& path : models.ListModels(kBasesFolder)) {
        // A path without a slash is kept whole, because npos + 1 wraps round to 0.
        const std::string name = path.substr(path.rfind('/') + 1);
        if (!IsOpponent(name)) continue;
        zun::ModelPtr model = models.GetModel(path);
        if (!model) continue;
        const zun::DataStorage& data = *model->GetData();
        WorldMapBase base{.name = name, .nickname = data.GetString("Nickname").value_or(name)};
        // A missing score counts as 0 and sorts first; one that is present must begin with a
        // number, as std::stod throws otherwise.
        base.battle_score = std::stod(data.GetString("BattleScore").value_or("0"));
        base.island_picture = IslandPicture(data);
        bases.push_back(std::move(base));
    }
    // Equal scores fall back to the name, so the islands keep their places whatever order the
    // models are listed in.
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
    // Entries of an earlier Setup must go first: AddEntry counts the children, and leftovers would
    // push the new islands down the rows.
    for (const zun::ObjectPtr& child : container->GetChildren()) child->Detach();
    const std::string own_title = zun::GetApplication().GetLocalization().GetWord(kSelfAttackTitleKey);
    const std::vector<WorldMapBase> opponents = ListShippedOpponents();
    // The one added is the player's own base, which takes index 0.
    const int total = static_cast<int>(opponents.size()) + 1;
    AddEntry(*container, total, kSelfAttackEntry, own_title, std::nullopt, kOwnIsland, [this] {
        if (on_self_attack_) on_self_attack_(player_uid_);
    });
    for (const WorldMapBase& base : opponents) {
        std::string name = base.name;
        AddEntry(*container, total, base.name, base.nickname, base.battle_score, base.island_picture, [this, name] {
            if (on_enemy_base_) on_enemy_base_(std::nullopt, name);
        });
    }
}

zun::ObjectPtr WorldMap::AddEntry(zun::Object& container, int total, const std::string& name, const std::string& title,
                                  std::optional<double> score, const std::string& picture,
                                  std::function<void()> on_attack) {
    zun::ObjectPtr entry = zun::CreateObject(kEntryModel);
    if (!entry) return nullptr;
    // Counted before the entry is attached, so that the first one gets 0 and not 1.
    const int index = static_cast<int>(container.GetChildren().size());
    entry->SetName(name);
    entry->AttachTo(container);
    entry->SetPosition(GetEntryPosition(index, total));

    if (zun::ObjectPtr island = entry->GetChild("Island")) {
        zun::SpriteLibrary* sprites = zun::GetApplication().FindSprites();
        // The fallback is used only when a sprite library is there to say that the picture is
        // missing; without a library the path is passed on unchecked.
        const std::string path = !sprites || sprites->Find(picture) ? picture : std::string(kFallbackIsland);
        if (auto* sprite = island->GetComponent<zun::Sprite>()) sprite->SetPath(path);
        const double width = island->GetSize().x;
        // A picture 600 wide gets the scale 0.5. A width of 0 keeps the model's scale, which also
        // avoids a division by zero.
        if (width > 0) island->SetScale(kIslandWidth / width);
    }
    SetText(*entry, "Name", title);
    // An absent score, as for the own base, hides the icon; a score of 0 is still a score and is
    // written out.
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
