/*
 * Computes a board handler's tuning from the offered chips, puts its cyclic requests on the timer,
 * registers the optional hidden-object play, starts the level preview, and does the frame work and
 * the final release. Set-up has to come first, since it fills `O`, through which the registration
 * finds scene objects. From then on two calls drive the handler: UpdateTimers runs the bound
 * actions, while Update moves followers and keeps the idle clocks. The actions are bound to a
 * plain `this`, so no timer may run them after the handler is gone.
 */
#include "kits/match3/BoardEventHandler.h"

#include <cmath>
#include <numbers>

#include <stdexcept>

#include "kits/match3/KitSupplements.h"
#include "kits/preview/LevelPreview.h"
#include "kits/preview/PreviewChangers.h"
#include "kits/preview/PreviewRows.h"
#include "toolbox/Assertions.h"
#include "toolbox/Bind.h"
#include "toolbox/Helpers.h"
#include "zun/animation/KeyChanger.h"
#include "zun/core/Random.h"
#include "zun/scene/Application.h"

namespace kits::match3 {

namespace {

// Tuning with the king orb on the level.
constexpr double kKingProbability = 1.3;
constexpr double kKingSphereProgress = 1.2;
constexpr double kKingTime = 1.15;

// The board's idle life: stones shake and backs wobble after this long without a match on them.
constexpr double kIdleDelay = 25;
// The start of each back's wobble trails the one before it by this many seconds; a wobble lasts
// 0.8 s, so successive ones overlap like a wave.
constexpr double kBackWobbleStep = 0.2;
// Followers below this absolute y have left the screen.
constexpr double kFollowersEnd = 1000;
constexpr double kPreviewHelpPeriod = 25;

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

}  // namespace

IBoardEH::IBoardEH(Host host)
    : o(std::move(host.o)),
      level(std::move(host.level)),
      IsUpdatable(std::move(host.IsUpdatable)),
      mechanism(std::move(host.mechanism)),
      board(std::move(host.board)),
      fast_clicking_allowed(host.fast_clicking_allowed),
      init_changers_(std::move(host.InitChangers)) {
    // Reads the member `o`, because `host.o` has already been moved from. With neither an object
    // nor a board given, `board` stays null.
    if (!board && o) board = o->GetObject();
}

IBoardEH::~IBoardEH() = default;

// With the king orb on offer the hint probability becomes 0.25 * 1.3 = 0.325, a sphere step of
// 0.04 becomes 0.048 and 2 s of time become 2.3 s. The water probability and the vampire period
// stay unscaled. `o` must be set, and a second run would add the cyclic requests to the timer
// again.
void IBoardEH::SetUp() {
    is_in_preview_mode = false;
    const bool king = o->IsChipOffered("OrbKing");
    const double k = king ? kKingProbability : 1;
    const double sphere = king ? kKingSphereProgress : 1;
    const double time = king ? kKingTime : 1;
    orb_hint_probability = 0.25 * k;
    orb_dancer_probability = 0.005 * k;
    orb_singer_probability = 0.0012 * k;
    orb_back_killer_probability = 0.5 * k;
    orb_cloning_probability = 0.05 * k;
    orb_heavy_probability = 0.14 * k;
    orb_pushing_probability = 0.2 * k;
    orb_water_probability = 1.0;
    orb_chief_probability = 0.35 * k;
    orb_vampire_probability = 0.007 * k;
    orb_vampire_transform_period = 120;
    orb_wood_dprogress = 0.05 * sphere;
    orb_bomb_dprogress = 0.04 * sphere;
    orb_vline_dprogress = 0.04 * sphere;
    orb_hline_dprogress = 0.04 * sphere;
    orb_reshuffle_dprogress = 0.04 * sphere;
    orb_time_dtime = 2.0 * time;
    orb_gold_effect_probability = 0.1 * k;

    std::weak_ptr<Board> weak_board = o;
    // The weak pointer keeps a stored copy of `O` from holding the board alive; once the board is
    // gone, a lookup gives null.
    O = [weak_board](const std::string& name) -> zun::ObjectPtr {
        auto board_now = weak_board.lock();
        return board_now ? board_now->GetNamedObject(name) : nullptr;
    };

    // The timer belongs to this handler, so its actions may hold it plainly.
    if (o->IsChipOffered("OrbDancer"))
        timer->Add(toolbox::Timer::Action(toolbox::bind(&IBoardEH::OrbDancerRequest, this)), 1, true);
    if (o->IsChipOffered("OrbSinger"))
        timer->Add(toolbox::Timer::Action(toolbox::bind(&IBoardEH::OrbSingerRequest, this)), 1, true);
    if (o->IsChipOffered("OrbElectric"))
        timer->Add(toolbox::Timer::Action(toolbox::bind(&IBoardEH::OrbElectricEffectRequest, this)), 5, true);
    if (o->IsChipOffered("OrbVampire")) {
        timer->Add(toolbox::Timer::Action(toolbox::bind(&IBoardEH::OrbVampireRequest, this)), 1, true);
        timer->Add(toolbox::Timer::Action(toolbox::bind(&IBoardEH::OrbVampireTransform, this)),
                   orb_vampire_transform_period, true);
    }
    flying_orbs.clear();
    last_back_match_delay = 0;
    last_stone_match_delay = 0;
}

void IBoardEH::OnLoaded() {
    if (mechanism) RegisterExtraGamePlay();
}

// Emplacing drops earlier registrations, so the hooks fill an empty map. They must run before the
// loop, because they supply the idle actions and may set the random starting period that the loop
// tests.
void IBoardEH::RegisterExtraGamePlay() {
    if (IsInEditorMode()) return;
    objects_states.emplace();
    RegisterObjectsIdleStates();
    RegisterObjectsActionStates();
    RegisterTriggers();
    // Walks a copy of the map, so that an idle action may add or remove entries without
    // invalidating the loop; the state records themselves are shared with the original.
    for (const auto& [name, state] : ObjectStates(*objects_states)) {
        if (!state->on_start_idle) continue;
        // States marked for a random delay are left to the timed call only when a period is set;
        // without one they start at once like the others.
        if (random_idle_states_starting_period && state->start_with_random_delay) continue;
        if (zun::ObjectPtr object = O(name)) state->on_start_idle(*object);
    }
    if (random_idle_states_starting_period) {
        const auto delay = zun::GetApplication().GetRandom().Int(random_idle_states_starting_period->min,
                                                                 random_idle_states_starting_period->max);
        timer->Add(
            toolbox::Timer::Action(toolbox::bind(&IBoardEH::RandomIdleStateStartWithRandomPeriodIteration, this)),
            static_cast<double>(delay));
    }
}

// The host's animation takes precedence; only without one does the board have to lie in a level
// preview. Each call adds another help cycle to the timer.
void IBoardEH::MakePreview(zun::Object& start_button, zun::Object& cancel_button, zun::Object& auto_button,
                           zun::Object& help_button) {
    is_in_preview_mode = true;
    timer->Add(toolbox::Timer::Action(toolbox::bind(&IBoardEH::ShowPreviewHelp, this)), kPreviewHelpPeriod, true);
    if (init_changers_) {
        init_changers_(start_button, cancel_button, auto_button, help_button);
        return;
    }
    InitChangers({start_button.GetPtr(), cancel_button.GetPtr(), auto_button.GetPtr(), help_button.GetPtr()});
}

void IBoardEH::MakePreview(const kits::PreviewButtons& buttons) {
    for (const zun::ObjectPtr& button :
         {buttons.start_button, buttons.cancel_button, buttons.auto_button, buttons.help_button})
        toolbox::Verify(button != nullptr, "a level preview hands over all four buttons");
    MakePreview(*buttons.start_button, *buttons.cancel_button, *buttons.auto_button, *buttons.help_button);
}

// A null `board` ends in the same exception as a board that no preview shows.
const kits::LevelPreview& IBoardEH::GetLevelPreview() const {
    const kits::LevelPreview* preview = board ? kits::LevelPreview::CastToLevelPreview(*board) : nullptr;
    if (!preview) throw std::runtime_error("the board is shown by no level preview");
    return *preview;
}

// The delayed call looks the preview up again, so the board must still be shown by one when the
// idle loop starts, or that call throws.
void IBoardEH::InitChangers(const kits::PreviewButtons& buttons) {
    kits::LayPreviewIntro(GetLevelPreview(), buttons);
    timer->Add(toolbox::Timer::Action(toolbox::bind(&IBoardEH::InitChangersStatic, this, buttons)),
               kits::kIdleLoopDelay);
}

void IBoardEH::InitChangersStatic(const kits::PreviewButtons& buttons) {
    kits::LayPreviewIdle(GetLevelPreview(), buttons);
}

void IBoardEH::ShowPreviewHelp() {
    if (hint && hint->IsVisible()) return;
    auto bubble = std::make_shared<match3::Hint>(EffectsParent(), 17, 7, "HintText", toolbox::L("HELP_LEVEL_PREVIEW"),
                                                 zun::Vector{25, 100}, zun::Vector{512, 430});
    bubble->AddSprite("OrbHelpCharacter", 10, match3::Hint::Side::left_side);
    bubble->Show(0.2);
    bubble->auto_hide = true;
    hint = bubble;
}

void IBoardEH::UpdateTimers(double dt) {
    // Held for the walk: an action may replace either timer.
    std::shared_ptr<toolbox::Timer> main = timer;
    // Taken before the main timer runs: a skip timer that one of its actions creates first
    // advances in the next frame.
    std::shared_ptr<toolbox::Timer> skipping = skip_timer;
    if (main) main->Update(dt);
    if (skipping) skipping->Update(dt);
}

void IBoardEH::Update(double dt) {
    // Returning here also freezes the idle clocks and the wrong-click time, so a pause does not
    // count towards them.
    if (IsUpdatable && !IsUpdatable()) return;
    if (time_since_last_wrong_click) *time_since_last_wrong_click += dt;
    for (auto it = attached_to_copy_position.begin(); it != attached_to_copy_position.end();) {
        const zun::ObjectPtr& follower = it->first;
        // A follower whose parent is gone is no longer moved here, but stays in the map until it
        // is below the limit.
        if (zun::ObjectPtr parent = it->second.lock()) follower->SetGlobalPosition(parent->GetGlobalPosition());
        if (o->ToLevel(follower->GetGlobalPosition()).y > kFollowersEnd) {
            // Hidden before the erase, because `follower` refers to the key inside the entry that
            // goes.
            follower->SetVisible(false);
            it = attached_to_copy_position.erase(it);
        } else {
            ++it;
        }
    }
    last_back_match_delay += dt;
    last_stone_match_delay += dt;
    if (last_stone_match_delay > kIdleDelay) {
        last_stone_match_delay = 0;
        o->ShakeStones(2, 5, 0.03, 1);
    }
    if (last_back_match_delay > kIdleDelay) {
        last_back_match_delay = 0;
        double delay = 0;
        for (const CellPtr& cell : o->GetCells()) {
            // Skipped cells do not advance the delay, so they leave no gap in the wave.
            if (!cell->back || cell->stone || !cell->back_object) continue;
            auto changer = cell->back_object->AddComponent<zun::KeyChanger>("BackWobble");
            changer->SetKey({.time = 0, .angle = 0.0});
            // Holds a later back still until its turn: the second one gets keys at 0, 0.2, 0.4,
            // 0.8 and 1.0 s. The first has no delay, and this key would fall on its key at time 0.
            if (delay > 0) changer->SetKey({.time = delay, .angle = 0.0});
            changer->SetKey({.time = delay + 0.2, .angle = Radians(45)});
            changer->SetKey({.time = delay + 0.6, .angle = Radians(-45)});
            changer->SetKey({.time = delay + 0.8, .angle = 0.0});
            delay += kBackWobbleStep;
        }
    }
}

// Cuts the links before letting go, since the bubble, the task and the mechanism are shared and
// may outlive the handler; the mechanism's `board_eh` is a plain pointer that would dangle.
void IBoardEH::OnDestroy() {
    if (hint) {
        hint->on_show = nullptr;
        hint->on_hide = nullptr;
        hint.reset();
    }
    if (fot) {
        fot->lwc.reset();
        fot.reset();
    }
    if (mechanism) {
        mechanism->board_eh = nullptr;
        mechanism->O = nullptr;
        mechanism.reset();
    }
    if (objects_states) objects_states->clear();
}

// Without a level the effects hang on `board`, which must then be set.
zun::Object& IBoardEH::EffectsParent() const {
    return level ? *level->GetObject() : *board;
}

}  // namespace kits::match3
