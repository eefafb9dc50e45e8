// The board's events: match permissions and the orb requests that go with every match, the vampire effect, the chip
// puffs, the idle clocks, finished win conditions and the switch to the hidden-object phase, cheat keys, and clicks
// of the hidden-object phase with the wrong-click counter.
#include <numeric>

#include "kits/match3/BoardEventHandler.h"
#include "kits/match3/EffectTables.h"
#include "kits/match3/KitSupplements.h"
#include "toolbox/Bind.h"
#include "toolbox/Helpers.h"
#include "zun/animation/KeyChanger.h"
#include "zun/scene/Application.h"
#include "zun/scene/Sprite.h"

namespace kits::match3 {

namespace {

constexpr double kVampireLifetime = 2;
constexpr double kVampireDelayMax = 0.3;
// OnWrongClick stores the gaps between wrong clicks, not the clicks. The very first wrong click
// has no gap before it, so filling five gaps from a fresh start takes six clicks.
constexpr std::size_t kWrongClicksKept = 5;
constexpr double kPunishingClicksTime = 3;
// Serves both as the fade length and as the delay before ho_hint is dropped, so the hint object
// lives through its own fade.
constexpr double kHintFade = 0.3;
constexpr double kIconsMoveTime = 1;
// Above the chips and the stones.
constexpr int kChipEffectsLayer = 190;

// The offset is relative to where the object stands, not a final position. Names the level does
// not have are skipped when the table is applied.
struct HudMove {
    const char* name;
    zun::Vector offset;
    double speed;
};
const HudMove kHudMoves[] = {
    {"Bg_UL_01", {-75, -75}, 100},     {"Bg_UR_01", {75, -75}, 100},   {"Bg_DR_01", {75, 110}, 100},
    {"Bg_DR_02", {75, 110}, 100},      {"Bg_DL_01", {-200, 150}, 100}, {"Bg_DL_02", {-200, 150}, 100},
    {"Bg_HO_Menu", {-124, -124}, 120}, {"Bg_HO_Skip", {86, 0}, 100},
};
const char* const kSpheresAway[] = {"Match", "Bomb", "Reshuffle", "HLine", "VLine"};

}  // namespace

// Returns true for the two cheat keys alone. A press that closes a hint still returns false, so it
// is reported as unhandled.
bool IBoardEH::OnInputEvent(const zun::InputEvent& event) {
    const bool cheats = DEBUG_LEVEL != CheatLevel::None;
    if (event.kind == zun::InputEvent::Kind::KeyDown && objects_finding_enabled && cheats) {
        if (event.key == "T") {
            SkipHO();
            return true;
        }
        if (event.key == "Tab") {
            HighlightTriggerObjects();
            return true;
        }
    }
    // Only the left button's press closes the hints.
    if (event.kind == zun::InputEvent::Kind::MouseDown && event.cursor == 0 && event.button == 1) {
        // The IsChangingState check keeps a second press during the fade from starting it again.
        if (hint && hint->auto_hide && hint->IsVisible() && !hint->IsChangingState()) hint->Hide(kHintFade);
        if (ho_hint && ho_hint->IsVisible() && !ho_hint->IsChangingState()) {
            ho_hint->Hide(kHintFade);
            // The timer holds a weak reference, so waiting does not keep the old hint alive. If
            // another hint has taken its place before the fade is over, the comparison fails and
            // the new one stays.
            std::weak_ptr<match3::Hint> hidden = ho_hint;
            timer->Add(
                [this, hidden] {
                    if (ho_hint == hidden.lock()) ho_hint.reset();
                },
                kHintFade);
        }
    }
    return false;
}

// Works as a toggle: one call saves the colour of the triggers still to be used and paints them,
// the next puts the saved colours back. The flag flips even when there are no object states.
void IBoardEH::HighlightTriggerObjects() {
    if (objects_states) {
        for (const auto& [name, state] : ObjectStates(*objects_states)) {
            if (!state->is_trigger) continue;
            zun::ObjectPtr object = O(name);
            if (!object) continue;
            if (active_objects_highlighted) {
                // Restoring does not look at action_triggered, so a trigger used while it was
                // highlighted gets its colour back too.
                if (state->color_to_restore) object->SetColor(*state->color_to_restore);
            } else if (!state->action_triggered && !state->ignored_on_hint) {
                state->color_to_restore = object->GetColor();
                object->SetColor(zun::Color{1, 1, 0, 0});
            }
        }
    }
    active_objects_highlighted = !active_objects_highlighted;
}

// OrbHint is requested here, at the permission stage, while the other orbs wait for
// OnProceedMatch. The answer is true whatever the mechanism does.
bool IBoardEH::ProceedMatchRequest(const Match& match) {
    if (o->IsChipOffered("OrbHint")) o->Request("OrbHint", orb_hint_probability, match.cells.size());
    if (mechanism) mechanism->ProceedMatchRequest(match);
    return true;
}

// Has to run while the matched cells still hold their chips, because cell->chip decides which of
// them get the vampire effect.
void IBoardEH::OnProceedMatch(const Match& match, const FallingChips& /*falling_chips*/) {
    const std::pair<const char*, double> requests[] = {{"OrbHeavy", orb_heavy_probability},
                                                       {"OrbPushing", orb_pushing_probability},
                                                       {"OrbWater", orb_water_probability},
                                                       {"OrbBackKiller", orb_back_killer_probability}};
    for (const auto& [kind, probability] : requests)
        if (o->IsChipOffered(kind)) o->Request(kind, probability, match.cells.size());
    for (const CellCoord& coord : match.cells) {
        CellPtr cell = o->GetCell(coord);
        if (!cell || cell->chip != "OrbVampire") continue;
        // Random delays of up to 0.3 spread out the bursts of several vampire orbs in one match.
        // Just the coordinate is passed on, so the chip may be gone by the time the effect starts.
        timer->Add(toolbox::Timer::Action(toolbox::bind(&IBoardEH::AddVampireEffect, this, coord)),
                   random(0, kVampireDelayMax));
    }
}

void IBoardEH::AddVampireEffect(CellCoord coord) {
    const zun::Vector position = o->GetCellPosition(coord);
    for (const EffectSprite& effect : VampireEffect(position)) {
        zun::ObjectPtr sprite = MakeSprite(effect.sprite, *o->GetObject());
        sprite->SetRenderOrder(kChipEffectsLayer);
        // Keeps the sprite invisible until the key changer takes over; the alpha keys start from 0
        // as well.
        sprite->SetAlpha(0);
        // The ring has no position keys and stays where this line puts it. The other sprites get
        // keys that already include the cell's position.
        sprite->SetPosition(position);
        sprite->AddComponent<zun::KeyChanger>("Vampire")->SetKeys(effect.keys);
        o->AddTemporaryObject(sprite, kVampireLifetime);
    }
}

void IBoardEH::OnCellMatchBefore(CellCoord coord) {
    CellPtr cell = o->GetCell(coord);
    if (!cell) return;
    if (cell->stone) last_stone_match_delay = 0;
    // The back's clock restarts only when nothing covers the back: with a stone on top just the
    // stone's clock restarts, with a chain alone neither does.
    if (cell->back && !cell->stone && !cell->chain) last_back_match_delay = 0;
    if (cell->chip == "OrbGold" && random_bool(orb_gold_effect_probability)) AddOrbGoldMatchEffect(*cell);
}

void IBoardEH::OnChipFallDown(CellCoord coord) {
    CellPtr cell = o ? o->GetCell(coord) : nullptr;
    if (!cell || !cell->chip_object) return;
    if (zun::ObjectPtr effect = zun::CreateObject("Match3/EffectOnChipFallDown")) effect->AttachTo(*cell->chip_object);
}

void IBoardEH::OnCellNewChip(CellCoord coord) {
    if (!o) return;
    CellPtr cell = o->GetCell(coord);
    if (!cell || !cell->chip_object) return;
    if (zun::ObjectPtr effect = zun::CreateObject("Match3/EffectOnChipSpawn")) effect->AttachTo(*cell->chip_object);
}

void IBoardEH::OnHint() {
    GetSound("Level_Hint").Play();
}

// Judges the level by the finished flags of its conditions, so the level must have set the flag of
// the condition just completed before calling this. An empty list counts as all finished.
void IBoardEH::OnLevelWinConditionFinish(Level& finished_level, ConditionKind kind, const std::string& first,
                                         const std::string& /*second*/) {
    if (mechanism && kind == ConditionKind::CollectChips && first == "OrbElectric")
        mechanism->ignore_electric_matches = true;
    const auto& conditions = finished_level.GetWinConditions();
    all_wcs_finished = std::all_of(conditions.begin(), conditions.end(), [](const auto& c) { return c->finished; });
    if (fot && !all_wcs_finished) {
        // At least one condition is still open here, so "none open of another kind" means that
        // just FindObjects is left. With CollectChips done and FindObjects open the phase starts;
        // with both open it does not.
        left_only_find_objects_condition = std::none_of(conditions.begin(), conditions.end(), [](const auto& c) {
            return !c->finished && c->kind != ConditionKind::FindObjects;
        });
        if (left_only_find_objects_condition) {
            objects_finding_enabled = true;
            StartHiddenObjectPhase(finished_level);
        }
    }
    if (all_wcs_finished) OnAllWinConditionsFinish();
}

// All FindObjects icons gather at the first condition's place, whatever its kind. If FindObjects
// itself comes first, its icons get equal start and end points.
zun::Vector IBoardEH::GetIconsTarget() const {
    const auto& conditions = level->GetWinConditions();
    return conditions.empty() ? zun::Vector{} : conditions.front()->position;
}

void IBoardEH::StartHiddenObjectPhase(Level& phase_level) {
    for (const HudMove& move : kHudMoves)
        if (zun::ObjectPtr object = phase_level.GetLevelObject(move.name))
            Level::MoveBy(*object, move.offset, move.speed);
    if (zun::ObjectPtr timer_display = phase_level.GetTimerDisplay()) Level::MoveBy(*timer_display, {200, 0}, 150);
    if (zun::ObjectPtr help = phase_level.GetHelpButton()) Level::MoveBy(*help, {0, -200}, 150);
    for (const char* name : kSpheresAway)
        if (zun::ObjectPtr sphere = phase_level.GetSphere(name)) Level::MoveBy(*sphere, {-200, 150}, 100);
    if (zun::ObjectPtr score = phase_level.GetScoreText()) Level::MoveBy(*score, {0, 100}, 100);
    // Levels with triggers offer the hint sphere, the others the skip sphere. The chosen one
    // slides in and starts from zero progress.
    const std::string sphere_in = has_triggers ? "Hint" : "Skip";
    if (zun::ObjectPtr sphere = phase_level.GetSphere(sphere_in)) Level::MoveBy(*sphere, {157, 0}, 100);
    for (const WinConditionPtr& condition : phase_level.GetWinConditions())
        if (condition->kind != ConditionKind::FindObjects && condition->icon_finished)
            Level::MoveBy(*condition->icon_finished, {-75, 0}, 100);

    // The time is refilled and then frozen, so the search has no running time limit.
    phase_level.RestartTime(999);
    phase_level.SetTimeUpdating(false);
    GetSound("Level_TimerLow").Stop();
    phase_level.SetSphereProgress(sphere_in, 0);

    const zun::Vector target = GetIconsTarget();
    for (const WinConditionPtr& condition : phase_level.GetWinConditions()) {
        if (condition->kind != ConditionKind::FindObjects) continue;
        // Both icons move, so the finished one is already in place when it replaces the one in
        // progress.
        for (const zun::ObjectPtr& icon : {condition->icon_in_progress, condition->icon_finished}) {
            if (!icon) continue;
            auto changer = icon->AddComponent<zun::KeyChanger>("IconsMove");
            changer->SetKey({.time = 0, .position = condition->position});
            changer->SetKey({.time = kIconsMoveTime, .position = target});
        }
    }
}

// Clearing this flag also turns off object clicks, the cheat keys and the wrong-click counter,
// which all test it.
void IBoardEH::OnAllWinConditionsFinish() {
    objects_finding_enabled = false;
}

void IBoardEH::OnObjectMouseDown(zun::Object& object, int /*key*/, zun::Vector position) {
    if (!fot || !objects_finding_enabled || punishment_enabled || !objects_states) return;
    auto found = objects_states->find(object.GetName());
    ObjectStatePtr state = found == objects_states->end() ? nullptr : found->second;
    bool wrong = false;
    // An object with a start action cannot be found until that action has been triggered. Clicked
    // earlier, it counts as a wrong click unless it is a trigger, which is activated instead.
    if (!state || !state->on_start_action || state->action_triggered) {
        wrong = !fot->OnObjectFound(object);
        o->NotifyChanged();
    }
    // A trigger without an action takes both steps, as the board expects.
    if (state && state->is_trigger && !state->action_triggered) {
        ActivateTrigger(object, *state);
        wrong = false;
    } else if (state && state->on_start_action && !state->action_triggered) {
        wrong = true;
    }
    // A good click empties the stored gaps but leaves time_since_last_wrong_click alone, so the
    // next wrong click still records the time since the previous wrong one.
    if (wrong)
        OnWrongClick(position);
    else if (wrong_clicks)
        wrong_clicks->clear();
}

// Counts only while FindObjects conditions alone are left. An unset fast_clicking_allowed is
// treated as not allowed.
void IBoardEH::OnWrongClick(zun::Vector pos) {
    if (fast_clicking_allowed.value_or(false) || !left_only_find_objects_condition || !objects_finding_enabled) return;
    GetSound("Level_HOWrongClick").SetPan(toolbox::GetSoundPan(pos.x)).Play();
    if (!wrong_clicks) wrong_clicks.emplace();
    if (!time_since_last_wrong_click) time_since_last_wrong_click = 0.0;
    // Makes room first, so the list never grows beyond five and describes the latest gaps.
    if (wrong_clicks->size() >= kWrongClicksKept) wrong_clicks->erase(wrong_clicks->begin());
    // Zero means the first wrong click, or one with no time measured since the last, and gives no
    // gap to store.
    if (*time_since_last_wrong_click != 0) {
        wrong_clicks->push_back(*time_since_last_wrong_click);
        time_since_last_wrong_click = 0.0;
        const double sum = std::accumulate(wrong_clicks->begin(), wrong_clicks->end(), 0.0);
        // Five gaps of 0.5 add up to 2.5, below 3, and punish; five of 0.7 add up to 3.5 and do
        // not. Fewer than five never punish, however short.
        if (wrong_clicks->size() == kWrongClicksKept && sum < kPunishingClicksTime) EnablePunishment();
    }
}

}  // namespace kits::match3
