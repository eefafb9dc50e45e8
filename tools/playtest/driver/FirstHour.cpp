// `first-hour`: a new player's economy over the first hour of game time, played by a small policy through the game's
// own menus. At every look it collects the extractors whose liquid has room in the storages; then, when the liquids
// pay for something and the base runs no construction or upgrade, it makes the cheapest useful build (a card of the
// build menu) or upgrade (the upgrade screen's timed upgrade). Otherwise (nothing affordable, or the one process
// busy) it tops up the hovercraft's troops where the liquids pay for a load and plays a ranked battle once they are
// aboard: the battle button, the first landing point outside the no-landing zone, and the way home at the end.
//
// It prints one line of figures and fails when they are out of bounds: fewer builds and upgrades than the hour should
// bring, a liquid that no build or upgrade was paid with, or a stretch with nothing affordable longer than a player
// waits. Such a stretch lasts from the look that finds nothing affordable to the look that finds something again,
// battles included; a busy process is a wait for time, not for liquid, and does not count.
#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/host/Host.h"
#include "game/base/Base.h"
#include "game/base/BaseMenus.h"
#include "game/base/BaseUnits.h"
#include "game/base/ConstructionFlows.h"
#include "game/base/UnitScreensWiring.h"
#include "game/battle/SpecialArea.h"
#include "game/common/Camera.h"
#include "game/systems/System_Power.h"
#include "game/systems/System_Resource.h"
#include "game/ui/buildmenu/BuildMenu.h"
#include "game/ui/buildmenu/BuildMenuCatalogue.h"
#include "game/units/platforms/HovercraftPlatform.h"
#include "game/units/services/AttackUnitProduction.h"
#include "game/units/services/Mining.h"
#include "game/world/components/TimedServices.h"
#include "game/world/entity/IPlatform.h"
#include "game/world/entity/Unit.h"
#include "playtest/driver/Commands.h"
#include "playtest/driver/Driver.h"
#include "playtest/driver/ShownObjects.h"
#include "zun/core/Format.h"
#include "zun/scene/Application.h"
#include "zun/scene/Object.h"

namespace playtest {

namespace {

using zun::ObjectPtr;
using zun::Vector;

constexpr double kDefaultHourSeconds = 3600;
// The bounds of the hour's figures.
constexpr int kLeastBuilds = 20;
constexpr double kLongestWaitSeconds = 180;
// Seconds between two looks at the base while nothing is to be done, and how long a step that did not take (no room
// on the islands, a refusal) is left alone.
constexpr double kLookSeconds = 2;
constexpr double kRetrySeconds = 120;
// The glide that brings an extractor out of view back into it, as the pan button brings the hovercraft.
constexpr double kPanSeconds = 0.5;
constexpr double kPanSettleSeconds = 0.3;
constexpr double kHomeSeconds = 180;
// A match, a battle to its end and the end screen.
constexpr double kMatchSeconds = 90;
constexpr double kBattleSeconds = 330;
// Pauses for a menu's opening animation and after a tap that opens or closes something.
constexpr double kMenuPause = 1;
constexpr double kTapPause = 0.5;
// Build menu cards out of sight are dragged into it this far at a time, at most this often.
constexpr double kCardScroll = -700;
constexpr int kCardScrolls = 4;
// The landing points tried, a grid over the battlefield above the battle panel, nearest the middle first.
constexpr double kLandingStep = 100;
constexpr double kLandingLeft = 150;
constexpr double kLandingRight = 1900;
constexpr double kLandingTop = 150;
constexpr double kLandingBottom = 1200;
constexpr int kLandingFrames = 6;

constexpr const char* kHome = "HomeBase->HomeControllers->BuildMenuButton";
constexpr const char* kBattleButton = "HomeBase->HomeControllers->BattleButton";
constexpr const char* kEnemyExit = "EnemyBase->BattleControllers->ExitBattleButton";
constexpr const char* kSquadButtons = "BattlePanel->SquadButtonsContainer";
constexpr const char* kCardRow = "BuildMenu->ScrollContainer->Container";
constexpr const char* kSelectButton = "WorldSpaceUnitSelectMenu->ContainerButtons->ButtonSelect";
constexpr const char* kUpgradeButton =
    "UnitUpgradeMenu->WorldSpaceUI->Container->PlatformDetailsContainer->TimedUpgradeContainer->UpgradeButton";
constexpr const char* kLiquids[] = {"BlueLiquid", "RedLiquid", "GreenLiquid"};
constexpr const char* kHoldings[] = {"BlueLiquid", "RedLiquid", "GreenLiquid", "Gem", "BattleScore"};
// A field of mines is the cheapest thing on every look; no player grows a base on that alone.
constexpr const char* kNotUseful[] = {"Mine"};

game::Base* ShownBase(zun::Object& root, const char* name) {
    ObjectPtr object = FindShown(root, name);
    return object ? game::Base::Of(*object) : nullptr;
}

double Amount(game::Base& base, const std::string& resource) {
    toolbox::Value* value = base.Hooks().GetResourceValue ? base.Hooks().GetResourceValue(resource) : nullptr;
    return value ? value->Get() : 0;
}

bool IsUseful(const std::string& platform) {
    return std::find(std::begin(kNotUseful), std::end(kNotUseful), platform) == std::end(kNotUseful);
}

double ConsumedPower(const zun::DataPtr& record) {
    return record ? record->GetFloat("ConsumedPower", 0) : 0;
}

bool IsBusy(const game::IPlatform& platform) {
    auto* construction = platform.GetService<game::Service_Construction>();
    auto* upgrading = platform.GetService<game::Service_Upgrading>();
    return (construction && construction->IsInProgress()) || (upgrading && upgrading->IsInProgress());
}

game::ui::BuildMenu* BuildMenuOf(game::Base& base) {
    ObjectPtr menu = base.GetObject()->GetChild(std::string(game::Base::kBaseUI) + "->BuildMenu");
    return menu ? menu->GetScript<game::ui::BuildMenu>() : nullptr;
}

// Troops aboard the base's hovercraft; none while a batch is still being made, for a battle waits for it.
int TroopsReady(game::Base& base) {
    int troops = 0;
    bool making = false;
    base.GetUnits().ForEachUnit([&](const game::UnitObject& object) {
        game::Unit* unit = game::GetUnit(object);
        auto production = unit ? unit->GetService<game::Service_AttackUnitProduction>() : nullptr;
        if (!production) return;
        troops += production->GetCurrentUnitsQuantity() - production->GetUnitsLostQuantity();
        making = making || production->IsInProgress();
    });
    return making ? 0 : troops;
}

// Tops up each hovercraft that has room aboard, as its "ReinforceTroops" button does, where the liquids pay for the
// whole load. The cost goes into `spent`.
void ReinforceTroops(game::Base& base, std::map<std::string, double>& spent) {
    game::CostManager* costs = base.GetCostManager();
    game::ResourceManager* resources = base.GetResourceManager();
    if (!costs || !resources) return;
    base.GetUnits().ForEachUnit([&](const game::UnitObject& object) {
        game::Unit* unit = game::GetUnit(object);
        std::shared_ptr<game::IPlatform> platform = unit ? unit->GetPlatform() : nullptr;
        auto* hovercraft = dynamic_cast<game::Component_Hovercraft*>(platform.get());
        auto* production = platform ? platform->GetService<game::Service_AttackUnitProduction>() : nullptr;
        if (!hovercraft || !production || !hovercraft->CanReinforce()) return;
        // A reinforcement is charged for a full load, whatever is still aboard.
        const game::UnitScheme& scheme = *production->GetCurrentScheme();
        zun::DataPtr record = scheme.platform ? base.GetPlatformLevelData(*scheme.platform, scheme.level) : nullptr;
        const int size = std::max<int>(1, record ? static_cast<int>(record->GetInt("UnitSize", 1)) : 1);
        const game::CostList load = costs->GetResourceCostByUnitScheme(scheme, production->GetCapacity() / size);
        if (!resources->CheckIfEnoughResources(load).enough) return;
        std::make_shared<game::BaseMenus>(base)->OnUnitMenuButton("ReinforceTroops", object);
        for (const game::CostRecord& each : load) spent[each.resource] += each.value;
    });
}

}  // namespace

struct HourStep {
    bool upgrade = false;
    std::string platform;
    std::string tab;       // the build menu's tab of a new unit
    zun::WeakObject unit;  // the unit to upgrade
    int level = 1;         // the level that the step makes
    game::ui::BuildCostList cost;
    double total = 0;  // of the liquids and gems in the cost, the measure of "cheapest"

    std::string Key() const {
        return upgrade ? fmt::format("upgrade {} {}", platform, static_cast<const void*>(unit.lock().get()))
                       : "build " + platform;
    }
    std::string Name() const { return fmt::format("{} {} to {}", upgrade ? "upgrade" : "build", platform, level); }
};

struct HourFigures {
    int builds = 0;
    int battles = 0;
    int victories = 0;
    double longest_wait = 0;
    std::map<std::string, double> spent;
    std::map<std::string, double> collected;
    std::map<std::string, double> troops;    // spent on troops
    std::map<std::string, double> retry_at;  // step key: game time
};

namespace {

// The steps that the player may take now, whether or not the liquids pay for them: each build menu card that is
// available, and the next level of each unit that has one and is not busy, where the power allows it.
std::vector<HourStep> ListSteps(game::Base& base) {
    std::vector<HourStep> steps;
    game::ui::BuildMenu* menu = BuildMenuOf(base);
    if (!menu) throw CommandFailed("the home base has no build menu");
    for (const char* tab : game::ui::kBuildMenuTabs) {
        for (const game::ui::BuildCardEntry& entry :
             game::ui::CreateCardEntries(menu->GetPlatformsOfTab(tab), menu->GetCallbacks())) {
            const std::string platform = entry.scheme.platform.value_or("");
            if (!entry.is_available || !IsUseful(platform)) continue;
            steps.push_back({.platform = platform, .tab = tab, .cost = game::ui::GetCardPrice(entry)});
        }
    }
    auto* power = base.GetSystems().Find<game::System_Power>();
    const double available_power = power ? power->GetAvailablePower() : 0;
    base.GetUnits().ForEachUnit([&](const game::UnitObject& object) {
        game::Unit* unit = game::GetUnit(object);
        std::shared_ptr<game::IPlatform> platform = unit ? unit->GetPlatform() : nullptr;
        if (!platform || IsBusy(*platform) || !IsUseful(platform->GetName())) return;
        const int level = platform->GetLevel();
        zun::DataPtr next = base.GetPlatformLevelData(platform->GetName(), level + 1);
        if (!next) return;
        zun::DataPtr current = base.GetPlatformLevelData(platform->GetName(), level);
        if (next->HasValue("ConsumedPower") && available_power < ConsumedPower(next) - ConsumedPower(current)) return;
        steps.push_back({.upgrade = true,
                         .platform = platform->GetName(),
                         .unit = object,
                         .level = level + 1,
                         .cost = game::ui::ReadBuildCost(next->GetData("UpgradeCost"))});
    });
    for (HourStep& step : steps)
        for (const game::ui::BuildCost& each : step.cost) step.total += each.value;
    return steps;
}

}  // namespace

void Driver::FirstHour(const ScenarioLine& line) {
    const double hour = line.words.size() > 1 ? Number(line, 1) : kDefaultHourSeconds;
    const std::uint64_t end = static_cast<std::uint64_t>(FramesFor(hour));
    auto now = [this] { return static_cast<double>(frames_) * kFrameTime; };
    HourFigures figures;
    double waiting_since = -1;  // game time at which nothing became affordable; negative while something is
    while (frames_ < end) {
        ReturnTo(kHome, kHomeSeconds);
        game::Base* base = ShownBase(Root(), game::Base::kHomeBaseName);
        if (!base) throw CommandFailed("the home base is not shown");
        CollectLiquids(figures);
        std::vector<HourStep> affordable;
        game::ui::BuildMenu* menu = BuildMenuOf(*base);
        for (HourStep& step : ListSteps(*base)) {
            auto retry = figures.retry_at.find(step.Key());
            if (retry != figures.retry_at.end() && retry->second > now()) continue;
            if (menu->GetCallbacks().CheckIfEnoughResources(step.cost).enough) affordable.push_back(std::move(step));
        }
        if (!affordable.empty() && waiting_since >= 0) {
            figures.longest_wait = std::max(figures.longest_wait, now() - waiting_since);
            out_ << fmt::format("first-hour: {} s: waited {} s for {}\n", std::lround(now()),
                                std::lround(now() - waiting_since), affordable.front().Name());
            waiting_since = -1;
        } else if (affordable.empty() && waiting_since < 0) {
            waiting_since = now();
        }
        const bool busy = game::construction::IsConstructionOrUpgradeRunning(*base);
        if (!affordable.empty() && !busy) {
            const HourStep& cheapest = *std::min_element(
                affordable.begin(), affordable.end(), [](const auto& a, const auto& b) { return a.total < b.total; });
            if (MakeStep(cheapest, figures)) {
                ++figures.builds;
                out_ << fmt::format("first-hour: {} s: {}{}\n", std::lround(now()), cheapest.Name(), Holdings());
            } else {
                figures.retry_at[cheapest.Key()] = now() + kRetrySeconds;
                out_ << fmt::format("first-hour: {} s: {} did not take\n", std::lround(now()), cheapest.Name());
            }
            continue;
        }
        // Nothing to buy, or the builders busy: a battle brings liquid meanwhile, once the hovercraft carry troops.
        ReinforceTroops(*base, figures.troops);
        if (TroopsReady(*base) > 0) {
            ++figures.battles;
            const bool victory = PlayRankedBattle();
            if (victory) ++figures.victories;
            out_ << fmt::format("first-hour: {} s: {}{}\n", std::lround(now()), victory ? "victory" : "defeat",
                                Holdings());
            continue;
        }
        Frames(FramesFor(kLookSeconds));
    }
    if (waiting_since >= 0) figures.longest_wait = std::max(figures.longest_wait, now() - waiting_since);

    const std::string holdings = Holdings();
    std::string spent;
    std::string collected;
    std::string troops;
    for (const char* liquid : kLiquids) {
        troops += fmt::format(" {}={}", liquid, zun::FormatNumber(std::round(figures.troops[liquid])));
        spent += fmt::format(" {}={}", liquid, zun::FormatNumber(std::round(figures.spent[liquid])));
        collected += fmt::format(" {}={}", liquid, zun::FormatNumber(std::round(figures.collected[liquid])));
    }
    out_ << fmt::format(
        "first-hour: builds={} battles={} victories={} longest_wait_s={}{} spent{} troops{} collected{}\n",
        figures.builds, figures.battles, figures.victories, std::lround(figures.longest_wait), holdings, spent, troops,
        collected);
    std::vector<std::string> out_of_bounds;
    if (figures.builds < kLeastBuilds)
        out_of_bounds.push_back(fmt::format("{} builds and upgrades, fewer than {}", figures.builds, kLeastBuilds));
    if (figures.longest_wait > kLongestWaitSeconds)
        out_of_bounds.push_back(fmt::format("{} s with nothing affordable, more than {}",
                                            std::lround(figures.longest_wait), kLongestWaitSeconds));
    for (const char* liquid : kLiquids)
        if (figures.spent[liquid] <= 0) out_of_bounds.push_back(fmt::format("nothing bought with {}", liquid));
    if (!out_of_bounds.empty()) {
        std::string text = out_of_bounds.front();
        for (std::size_t i = 1; i < out_of_bounds.size(); ++i) text += "; " + out_of_bounds[i];
        throw CommandFailed("the first hour is out of bounds: " + text);
    }
}

std::string Driver::Holdings() {
    game::Base* base = ShownBase(Root(), game::Base::kHomeBaseName);
    std::string holdings;
    for (const char* resource : kHoldings) {
        std::optional<double> capacity = base ? base->GetResourceCapacity(resource) : std::nullopt;
        holdings +=
            fmt::format(" {}={}{}", resource, base ? zun::FormatNumber(std::round(Amount(*base, resource))) : "?",
                        capacity ? "/" + zun::FormatNumber(*capacity) : "");
    }
    return holdings;
}

void Driver::PanCameraTo(game::Base& base, zun::Object& object) {
    game::Camera* camera = base.GetCamera();
    if (!camera || !camera->GetObject()) return;
    zun::Object& camera_object = *camera->GetObject();
    const double scale = camera_object.GetScale().x;
    if (scale == 0) return;
    const Vector target = (object.GetGlobalPosition() - camera_object.GetPosition()) / scale;
    camera->PanTo(target, zun::Scale{scale, scale}, kPanSeconds);
    Frames(FramesFor(kPanSeconds + kPanSettleSeconds));
    camera->SetEnabled(true);
}

void Driver::CollectLiquids(HourFigures& figures) {
    game::Base* base = ShownBase(Root(), game::Base::kHomeBaseName);
    auto* resources = base ? base->GetSystems().Find<game::System_Resource>() : nullptr;
    if (!resources) return;
    for (const ObjectPtr& icon : ListShown(Root())) {
        if (icon->GetName() != "CollectIcon") continue;
        std::shared_ptr<game::Service_Mining> mining;
        for (zun::Object* up = icon->GetParent(); up && !mining; up = up->GetParent())
            if (game::Unit* unit = game::GetUnit(*up)) mining = unit->GetService<game::Service_Mining>();
        if (!mining || !resources->IsExistStoragesWithFreeAmount(mining->GetResourceName())) continue;
        const std::string liquid = mining->GetResourceName();
        std::optional<Vector> point = FindTapPoint(Root(), *icon);
        // Out of view or covered: the camera glides to the extractor first, as a player drags it into view.
        if (!point) {
            PanCameraTo(*base, *icon);
            point = FindTapPoint(Root(), *icon);
        }
        if (point) {
            const double before = Amount(*base, liquid);
            Tap(*point);
            Frames(FramesFor(kTapPause));
            figures.collected[liquid] += std::max(0.0, Amount(*base, liquid) - before);
        }
    }
}

bool Driver::MakeStep(const HourStep& step, HourFigures& figures) {
    game::Base* base = ShownBase(Root(), game::Base::kHomeBaseName);
    if (!base) return false;
    std::map<std::string, double> before;
    for (const game::ui::BuildCost& each : step.cost) before[each.resource] = Amount(*base, each.resource);
    if (step.upgrade) {
        ObjectPtr unit = step.unit.lock();
        if (!unit) return false;
        // What the unit's upgrade button calls; then the screen's own button.
        game::unit_screens::DisplayUnitUpgradeMenu(*base, unit);
        for (std::int64_t i = 0; i < FramesFor(kMenuPause * 5) && !FindShown(Root(), kUpgradeButton); ++i) Frames(1);
        Frames(FramesFor(kMenuPause));
        ObjectPtr button = FindShown(Root(), kUpgradeButton);
        std::optional<Vector> point = button ? FindTapPoint(Root(), *button) : std::nullopt;
        if (!point) return false;
        Tap(*point);
    } else {
        Tap(RequireTapPoint(kHome));
        Frames(FramesFor(kMenuPause));
        Tap(RequireTapPoint(fmt::format("BuildMenu->{}", step.tab)));
        Frames(FramesFor(kTapPause));
        const std::string card_path = fmt::format("{}->{}", kCardRow, step.platform);
        std::optional<Vector> point;
        for (int scroll = 0; scroll <= kCardScrolls && !point; ++scroll) {
            ObjectPtr card = FindShown(Root(), card_path);
            point = card ? FindTapPoint(Root(), *card) : std::nullopt;
            if (point || scroll == kCardScrolls) break;
            ObjectPtr row = FindShown(Root(), kCardRow);
            std::optional<Vector> from = row ? FindTapPoint(Root(), *row) : std::nullopt;
            if (!from) break;
            Drag(*from, {kCardScroll, 0});
            Frames(FramesFor(kTapPause));
        }
        if (!point) return false;
        Tap(*point);
        Frames(FramesFor(kMenuPause));
        // An extractor asks for its deposit.
        if (ObjectPtr select = FindShown(Root(), kSelectButton)) {
            if (std::optional<Vector> at = FindTapPoint(Root(), *select)) Tap(*at);
        }
    }
    Frames(FramesFor(kMenuPause));
    base = ShownBase(Root(), game::Base::kHomeBaseName);
    bool paid = base && !step.cost.empty();
    for (const game::ui::BuildCost& each : step.cost)
        paid = paid && base && Amount(*base, each.resource) <= before[each.resource] - each.value + 1e-6;
    if (paid)
        for (const game::ui::BuildCost& each : step.cost) figures.spent[each.resource] += each.value;
    return paid;
}

bool Driver::PlayRankedBattle() {
    Tap(RequireTapPoint(kBattleButton));
    for (std::int64_t i = 0; i < FramesFor(kMatchSeconds) && !FindShown(Root(), kEnemyExit); ++i) Frames(1);
    if (!FindShown(Root(), kEnemyExit)) throw CommandFailed("no ranked battle began");
    Frames(FramesFor(kMenuPause * 2));
    if (!LandSquad()) {
        out_ << "first-hour: no squad landed; the battle is left\n";
        ObjectPtr exit = FindShown(Root(), kEnemyExit);
        if (std::optional<Vector> point = exit ? FindTapPoint(Root(), *exit) : std::nullopt) Tap(*point);
    }
    for (std::int64_t i = 0; i < FramesFor(kBattleSeconds) && !FindShown(Root(), "EndBattleScreen"); ++i) Frames(1);
    Frames(FramesFor(kMenuPause * 2));
    bool victory = false;
    if (ObjectPtr screen = FindShown(Root(), "EndBattleScreen"))
        for (const std::string& text : ShownTexts(*screen))
            victory = victory || text.find("Victory") != std::string::npos;
    ReturnTo(kHome, kHomeSeconds);
    return victory;
}

bool Driver::LandSquad() {
    game::Base* enemy = ShownBase(Root(), game::Base::kEnemyBaseName);
    ObjectPtr container = FindShown(Root(), kSquadButtons);
    if (!enemy || !container) return false;
    std::vector<Vector> points;
    for (double y = kLandingTop; y <= kLandingBottom; y += kLandingStep)
        for (double x = kLandingLeft; x <= kLandingRight; x += kLandingStep) points.push_back({x, y});
    const Vector middle = zun::Application::GetScreenOriginalSize() * 0.5;
    std::stable_sort(points.begin(), points.end(),
                     [&](Vector a, Vector b) { return (a - middle).LengthSquared() < (b - middle).LengthSquared(); });
    // The zone is shown exactly while a hovercraft is chosen: a landing takes it away.
    auto chosen = [enemy] { return enemy->GetSpecialArea() && enemy->GetSpecialArea()->IsShown(); };
    bool landed = false;
    for (const ObjectPtr& button : std::vector<ObjectPtr>(container->GetChildren())) {
        std::optional<Vector> at = FindTapPoint(Root(), *button);
        if (!at) continue;
        Tap(*at);
        Frames(FramesFor(kTapPause));
        if (!chosen()) continue;
        for (Vector point : points) {
            if (!TapReaches(Root(), *enemy->GetObject(), point)) continue;
            Tap(point);
            Frames(kLandingFrames);
            if (!chosen()) {
                landed = true;
                break;
            }
        }
    }
    return landed;
}

}  // namespace playtest
