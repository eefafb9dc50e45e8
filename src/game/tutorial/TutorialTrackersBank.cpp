/*
 * Builds each tutorial as a tracker whose steps are closures: an entry that points at a control, a
 * test for the input that ends the step, and an exit that takes the pointers down. The first entry
 * installs the input relay, which also keeps the tracker alive, and the last exit marks the
 * progress and removes the relay again. Entry and exit of a step share one StepPointers record, so
 * the exit can also cancel an entry that is still waiting for its control. The helpers place texts
 * and arrows in screen units and convert them to the units of the parent they hang on.
 */
#include "game/tutorial/TutorialTrackersBank.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "game/common/InputGate.h"
#include "game/tutorial/ArrowPointer.h"
#include "game/tutorial/TutorialManager.h"
#include "game/world/entity/Unit.h"
#include "zun/animation/Timeline.h"
#include "zun/core/Log.h"
#include "zun/scene/Application.h"
#include "zun/scene/Button.h"
#include "zun/scene/Text.h"

namespace game::tutorial {

namespace {

// The delay between two attempts of RetryUntil. The select menu's wait adds it once per miss, so
// that limit counts attempts and not measured time.
constexpr double kFrame = 1.0 / 60;
constexpr double kFadeLength = 1;
// Tutorial pointers draw above the screens they point into.
constexpr int kPointerOrder = 50;

// These paths are looked up from the lobby by object names. When a name no longer matches, Find
// gives null and the step, depending on how it is written, shows nothing, keeps looking or ends
// the tutorial.
constexpr const char* kHomeBase = "ScreenContainer->HomeBase";
constexpr const char* kEnemyBase = "ScreenContainer->EnemyBase";
constexpr const char* kSquadButton =
    "ScreenContainer->EnemyBase->BaseUI->BattlePanel->SquadButtonsContainer->SquadButton";
constexpr const char* kBuildMenuButton = "ScreenContainer->HomeBase->HomeControllers->BuildMenuButton";
constexpr const char* kBattleButton = "ScreenContainer->HomeBase->HomeControllers->BattleButton";
constexpr const char* kPanButton = "ScreenContainer->HomeBase->HomeControllers->PanToHovercraftButton";
constexpr const char* kFadeContainer = "ScreenContainer->HomeBase->HomeControllers->TutorialFadeContainer";
constexpr const char* kBuildMenu = "ScreenContainer->HomeBase->BaseUI->BuildMenu";
constexpr const char* kExtractorCard =
    "ScreenContainer->HomeBase->BaseUI->BuildMenu->ScrollContainer->Container->ExtractorBlue";
constexpr const char* kArmyTab = "ScreenContainer->HomeBase->BaseUI->BuildMenu->Army";
constexpr const char* kEngineerCard =
    "ScreenContainer->HomeBase->BaseUI->BuildMenu->ScrollContainer->Container->Engineer";
constexpr const char* kSelectButton =
    "ScreenContainer->HomeBase->BaseCamera->CameraAttachments->Grid->Air->Front->WorldSpaceUnitSelectMenu->"
    "ContainerButtons->ButtonSelect";
constexpr const char* kRollingButton = "ScreenContainer->HomeBase->BaseUI->SelectedUnitInterface->Container->RollingUI";
constexpr const char* kRollButton = "ScreenContainer->HomeBase->BaseUI->IslandRolling->RollButton";
constexpr const char* kAddButton = "ScreenContainer->HomeBase->BaseUI->IslandRolling->AddButton";
// The face that the build menu gives a card it greys.
constexpr const char* kGreyedFace = "Card->NotAvailable";
// How long a step waits for the select menu that a card tap opens, past the menu's closing.
constexpr double kSelectMenuWait = 2;

constexpr const char* kRedLiquid = "HUDContainer->HUD->ResourcesContainer->RedLiquid";
constexpr const char* kGreenLiquid = "HUDContainer->HUD->ResourcesContainer->GreenLiquid";
constexpr const char* kBlueLiquid = "HUDContainer->HUD->ResourcesContainer->BlueLiquid";
constexpr const char* kGem = "HUDContainer->HUD->ResourcesContainer->Gem";
constexpr const char* kPower = "HUDContainer->HUD->ResourcesContainer->Power";
constexpr const char* kBattleScore = "HUDContainer->HUD->CommonContainer->BattleScore";
constexpr const char* kPlayerName = "HUDContainer->HUD->CommonContainer->PlayerName";
constexpr const char* kBackdropName = "FinalTutorialBG";

// What one step has put on screen, and its entry while that has not run yet. The exit takes down only what is
// there and cancels what is still to come.
struct StepPointers {
    // Handle of the scheduled attempt. RetryUntil overwrites it at each new attempt, so it refers
    // to the latest one.
    zun::ActionHandle pending;
    // Held weakly because the pointers hang on the controls they explain: one that has gone
    // together with its control is simply passed over.
    std::vector<zun::WeakObject> arrows;
    std::vector<zun::WeakObject> texts;

    // Removing the pending action comes first, so that a late attempt cannot put up pointers after
    // the step has been left. Arrows vanish at once, while texts fade out and are detached at the
    // end of the fade. Emptying the lists lets a tutorial's finish clear all its steps again,
    // including those already left. An attempt that ends the tutorial reaches this from inside the
    // pending action itself.
    void Clear() {
        pending.Remove();
        for (const zun::WeakObject& weak : arrows)
            if (zun::ObjectPtr arrow = weak.lock()) arrow->Detach();
        for (const zun::WeakObject& weak : texts)
            if (zun::ObjectPtr text = weak.lock()) TutorialTrackersBank::AnimateObjectHide(*text);
        arrows.clear();
        texts.clear();
    }
};
using Pointers = std::shared_ptr<StepPointers>;

Pointers NewPointers() {
    return std::make_shared<StepPointers>();
}

// A query without an object, such as one that carries only a cell, matches no name.
bool Named(const InputQuery& query, std::string_view name) {
    return query.object && query.object->GetName() == name;
}

zun::ObjectPtr Find(zun::Object* lobby, std::string_view path) {
    return lobby ? lobby->GetChild(path) : nullptr;
}

// The box of an object's picture, or of an arrow's whole bounce, on the screen.
zun::Rect GlobalBox(const zun::Object& frame, const zun::Rect& local) {
    // Two opposite corners are enough for a frame that is moved and scaled. Under a rotated frame
    // the result would not enclose the whole picture.
    const zun::Vector a = frame.LocalToGlobal({local.x, local.y});
    const zun::Vector b = frame.LocalToGlobal({local.x + local.w, local.y + local.h});
    return zun::Rect::FromCorners(a, b);
}

std::optional<zun::Rect> TextBox(const zun::Object& text) {
    const std::optional<zun::Rect> box = text.GetBoundsWithChildren();
    // A text without a measurable size gives no box, and the caller then leaves it where it is.
    if (!box || box->w <= 0 || box->h <= 0) return std::nullopt;
    return GlobalBox(text, *box);
}

std::optional<zun::Rect> ArrowBox(const zun::Object& arrow) {
    const auto* pointer = arrow.GetScript<ArrowPointer>();
    const std::optional<zun::Rect> swept = pointer ? pointer->GetSweptBounds() : std::nullopt;
    // The swept box is in the units of the arrow's parent, so it is the parent's frame that
    // converts it. An arrow that is not attached has no box.
    if (!swept || !arrow.GetParent()) return std::nullopt;
    return GlobalBox(*arrow.GetParent(), *swept);
}

// Moves the step's texts off the whole bounce of its arrows, wherever their controls put them.
void KeepTextsClearOfArrows(StepPointers& pointers) {
    constexpr double kMargin = 40;
    constexpr double kGap = 16;
    const zun::Vector screen = zun::Application::GetScreenOriginalSize();
    // The area is the screen less a margin of 40 on each side: a screen of 1000 by 800 leaves 920
    // by 720, starting at (40, 40).
    const zun::Rect area{kMargin, kMargin, screen.x - 2 * kMargin, screen.y - 2 * kMargin};
    for (const zun::WeakObject& weak_text : pointers.texts) {
        zun::ObjectPtr text = weak_text.lock();
        if (!text) continue;
        for (const zun::WeakObject& weak_arrow : pointers.arrows) {
            zun::ObjectPtr arrow = weak_arrow.lock();
            const std::optional<zun::Rect> arrow_box = arrow ? ArrowBox(*arrow) : std::nullopt;
            // Measured anew for each arrow, because the move made for the one before has already
            // shifted the text.
            const std::optional<zun::Rect> text_box = TextBox(*text);
            if (!arrow_box || !text_box) continue;
            const zun::Vector move = MoveClearOf(*text_box, *arrow_box, area, kGap);
            if (move.x == 0 && move.y == 0) continue;
            // The move is in screen units but the position is in the parent's. Under a parent
            // scale of 0.5, a move of 90 on the screen becomes 180 in the position. A zero scale
            // leaves the move undivided, to avoid a division by zero.
            const zun::Scale scale = text->GetParent() ? text->GetParent()->GetGlobalScale() : zun::Scale{1, 1};
            const zun::Vector at = text->GetPosition();
            text->SetPosition(
                {at.x + (scale.x != 0 ? move.x / scale.x : move.x), at.y + (scale.y != 0 ? move.y / scale.y : move.y)});
        }
    }
}

// The arrow bounces towards the middle of what the target shows, wherever the target's origin lies in its picture
// (a button's corner, a card's foot), its tip coming to rest on the target's face.
zun::ObjectPtr AttachArrow(zun::Object& target, StepPointers& pointers) {
    // Measured before the arrow is attached, since the bounds take in children and the arrow would
    // otherwise become part of the box it should point into.
    const std::optional<zun::Rect> box = target.GetBoundsWithChildren();
    zun::ObjectPtr arrow = zun::CreateObject(ArrowPointer::kModel);
    if (!arrow) return nullptr;
    arrow->SetName(ArrowPointer::kObjectName);
    arrow->SetRenderOrder(kPointerOrder);
    arrow->AttachTo(target);
    // The rest distance is a fifth of the shorter side, at most 50: a card of 300 by 200 gets 40,
    // and one of 400 by 300 would get 60 and is held at 50. A target without a measurable picture
    // keeps the bounce that ArrowPointer starts with in Init.
    if (box && box->w > 0 && box->h > 0)
        if (auto* pointer = arrow->GetScript<ArrowPointer>())
            pointer->BounceTowards({box->x + box->w / 2, box->y + box->h / 2},
                                   std::clamp(std::min(box->w, box->h) * 0.2, 0.0, 50.0));
    // The arrow must be in the list before the texts are checked against it. ShowText runs the
    // same check, so a step may create its text and its arrow in either order.
    pointers.arrows.push_back(arrow);
    KeepTextsClearOfArrows(pointers);
    return arrow;
}

// Moves a text that would cross the screen's edge back inside it, wherever its control stands.
void KeepOnScreen(zun::Object& text, zun::Vector global, zun::Scale scale) {
    constexpr double kMargin = 40;
    const std::optional<zun::Rect> box = text.GetBoundsWithChildren();
    if (!box) return;
    const zun::Vector screen = zun::Application::GetScreenOriginalSize();
    // `global` is where the text's origin was put on the screen. The box is added to it unscaled,
    // because ShowText has just cancelled the parent's scale.
    const double left = global.x + box->x, right = left + box->w;
    const double top = global.y + box->y, bottom = top + box->h;
    zun::Vector move;
    // The far edge is corrected first and the near edge last, so a text too long for the screen
    // keeps its beginning visible. On a screen 1000 wide, a text from 700 to 1100 moves by -140.
    // One from 100 to 1100 would also move by -140, which puts its left edge at -40, so the move
    // becomes -60 and the edge stands at 40.
    if (right > screen.x - kMargin) move.x = screen.x - kMargin - right;
    if (left + move.x < kMargin) move.x = kMargin - left;
    if (bottom > screen.y - kMargin) move.y = screen.y - kMargin - bottom;
    if (top + move.y < kMargin) move.y = kMargin - top;
    if (move.x == 0 && move.y == 0) return;
    const zun::Vector at = text.GetPosition();
    text.SetPosition(
        {at.x + (scale.x != 0 ? move.x / scale.x : move.x), at.y + (scale.y != 0 ? move.y / scale.y : move.y)});
}

// A text at the target's global position plus `offset`, hung on `holder` (the target itself, or an ancestor that
// does not clip it). It is placed as for the holder at its full scale: a card that pops up from a hundredth of its
// size would otherwise push it a hundred times too far.
void ShowText(const std::string& key, zun::Object& target, zun::Vector offset, StepPointers& pointers,
              zun::Object* holder = nullptr, bool left_aligned = false) {
    zun::Object& parent = holder ? *holder : target;
    zun::ObjectPtr text = TutorialTrackersBank::CreateAndSetText(key, parent);
    if (!text) return;
    if (left_aligned)
        if (auto* component = text->GetComponent<zun::Text>()) component->SetAlign(zun::Text::Align::Left);
    // The offset is in screen units and counts from the target's origin, also when the text hangs
    // on another holder.
    const zun::Vector global = target.GetGlobalPosition() + offset;
    // Taken from the holder's own parent, which leaves out the holder's momentary scale. With 0.5
    // there, a shift of (0, -180) becomes a position of (0, -360).
    const zun::Scale scale = parent.GetParent() ? parent.GetParent()->GetGlobalScale() : zun::Scale{1, 1};
    const zun::Vector shift = global - parent.GetGlobalPosition();
    text->SetPosition({scale.x != 0 ? shift.x / scale.x : shift.x, scale.y != 0 ? shift.y / scale.y : shift.y});
    // A control in the world (the select menu over the base) is drawn at the camera's zoom: its advice is not.
    if (scale.x > 0 && scale.y > 0) text->SetScale(zun::Scale{1 / scale.x, 1 / scale.y});
    // From here on the text is moved while it is still transparent; the fade at the end is what
    // makes it appear, so the corrections are not seen.
    KeepOnScreen(*text, global, scale);
    text->SetRenderOrder(kPointerOrder);
    pointers.texts.push_back(text);
    KeepTextsClearOfArrows(pointers);
    TutorialTrackersBank::AnimateTextShow(*text);
}

// Runs `attempt` after `delay` and then every frame until it succeeds; the pending run is always the step's.
void RetryUntil(zun::Object* lobby, const Pointers& pointers, double delay, std::function<bool()> attempt) {
    if (!lobby) return;
    std::weak_ptr<StepPointers> weak = pointers;
    // The attempt is shared between the scheduled action and this call, and a copy of it goes into
    // each retry. State that must last across attempts is best kept behind a pointer that the
    // copies share.
    auto shared_attempt = std::make_shared<std::function<bool()>>(std::move(attempt));
    // The first attempt is scheduled as an action even for a delay of 0. A successful attempt
    // schedules nothing more, and neither does one whose pointers are gone.
    pointers->pending = lobby->AddAction(delay, [lobby, weak, shared_attempt] {
        std::shared_ptr<StepPointers> held = weak.lock();
        if (!held || (*shared_attempt)()) return;
        RetryUntil(lobby, held, kFrame, *shared_attempt);
    });
}

// The relay owns the tracker. Once StartTutorial has returned, this is what keeps the tutorial
// alive, and without an input handler no relay is installed.
void InstallRelay(const std::shared_ptr<TutorialTracker>& tracker) {
    if (InputHandler* gate = GetInputHandler()) gate->SetInputRelay(std::make_shared<TutorialInputRelay>(tracker));
}

// Removes the relay when it is this tracker's: a tutorial started meanwhile keeps its own.
void RemoveRelay(const TutorialTracker* tracker) {
    InputHandler* gate = GetInputHandler();
    if (!gate) return;
    // The cast gives null for an empty gate and for a relay of another kind, and both are left as
    // they are.
    auto relay = std::dynamic_pointer_cast<TutorialInputRelay>(gate->GetInputRelay());
    if (relay && relay->GetTracker().get() == tracker) gate->SetInputRelay(nullptr);
}

// Does nothing without a current manager. The names must match a tutorial and a step of the
// progress model, because SetStep asserts that they do.
void MarkStep(const char* tutorial_id, const char* step_name) {
    if (TutorialManager* manager = GetTutorialManager()) manager->SetStep(tutorial_id, step_name, true);
}

// A tutorial's last exit: its pointers off, its last step marked, its relay removed.
std::function<void()> FinishTutorial(std::weak_ptr<TutorialTracker> weak_tracker, std::vector<Pointers> pointers,
                                     const char* tutorial_id, const char* last_step) {
    // It takes the pointers of every step because the tutorial may end at an earlier one. The mark
    // is set before the tracker runs its completion, so the search for the next pending tutorial
    // no longer finds this one. The tracker is captured weakly because this closure is stored in
    // one of its own steps.
    return [weak_tracker, pointers, tutorial_id, last_step] {
        for (const Pointers& each : pointers) each->Clear();
        MarkStep(tutorial_id, last_step);
        if (auto held = weak_tracker.lock()) RemoveRelay(held.get());
    };
}

// Ends the tutorial at once, as its last exit does, where a step finds that its target cannot take the tap. The
// relay holds the tracker: it is held here while its relay goes.
std::function<void()> EndTutorialNow(std::weak_ptr<TutorialTracker> weak_tracker, std::function<void()> finish) {
    return [weak_tracker, finish] {
        // Without this hold, removing the relay inside `finish` could destroy the tracker before
        // its Finish is called. Finish runs no exit action, which is why the cleanup is called
        // here by hand.
        std::shared_ptr<TutorialTracker> held = weak_tracker.lock();
        finish();
        if (held) held->Finish();
    };
}

// An object that is no unit gives an empty name, which matches none of the names the steps compare
// with.
std::string DisplayNameOf(zun::Object* object) {
    Unit* unit = object ? object->GetScript<Unit>() : nullptr;
    return unit ? unit->GetNameToDisplay() : std::string();
}

void SetInputForAllObjects(const std::vector<zun::ObjectPtr>& objects, bool enabled) {
    for (const zun::ObjectPtr& object : objects)
        if (object) object->InputSwitch().Set(enabled);
}

// A timeline on `object` named `name` over one value, handed to `set`.
zun::Timeline& AddTween(zun::Object& object, const char* name, std::function<void(double)> set) {
    // The name lets other code remove the tween again, as AnimateObjectHide does with a running
    // kShowText. The setter takes the first value, so each keyframe needs exactly one that
    // matters.
    auto timeline = object.AddComponent<zun::Timeline>(name);
    timeline->BindSetter([set = std::move(set)](std::span<const double> values) { set(values[0]); });
    return *timeline;
}

}  // namespace

// Gives the shortest move along one axis that takes `moving` off the obstacle grown by `gap`,
// preferring moves that end inside `area`. Take a box at (100, 100) of 200 by 50, an obstacle at
// (250, 90) of 100 by 100, a gap of 16 and an area from (40, 40) to (960, 760). Left by 66 ends at
// x 34 and up by 76 at y 24, both outside; down by 106 fits and beats right by 266, so the result
// is (0, 106).
zun::Vector MoveClearOf(const zun::Rect& moving, const zun::Rect& obstacle, const zun::Rect& area, double gap) {
    const zun::Rect grown{obstacle.x - gap, obstacle.y - gap, obstacle.w + 2 * gap, obstacle.h + 2 * gap};
    if (!moving.Intersects(grown)) return {};
    // The four ways out: right, left, up and down, each ending exactly at the edge of the grown
    // obstacle.
    const zun::Vector moves[] = {{grown.x + grown.w - moving.x, 0},
                                 {grown.x - (moving.x + moving.w), 0},
                                 {0, grown.y - (moving.y + moving.h)},
                                 {0, grown.y + grown.h - moving.y}};
    auto inside = [&](zun::Vector move) {
        return moving.x + move.x >= area.x && moving.y + move.y >= area.y &&
               moving.x + moving.w + move.x <= area.x + area.w && moving.y + moving.h + move.y <= area.y + area.h;
    };
    auto length = [](zun::Vector move) { return std::abs(move.x) + std::abs(move.y); };
    std::optional<zun::Vector> best;
    std::optional<zun::Vector> best_inside;
    // The comparisons are strict, so of two equally long moves the earlier in the list wins.
    // `best` is set by the first candidate, which makes it usable as the fallback when nothing
    // fits the area.
    for (const zun::Vector& move : moves) {
        if (!best || length(move) < length(*best)) best = move;
        if (inside(move) && (!best_inside || length(move) < length(*best_inside))) best_inside = move;
    }
    return best_inside ? *best_inside : *best;
}

TutorialTrackersBank::TutorialTrackersBank(zun::Object* lobby, TutorialBaseAccess base_access)
    : lobby_(lobby), base_access_(std::move(base_access)) {}

// The names compared here are the ids of the progress model; the titles given to the trackers,
// such as "Game Start", serve the completion trace. Each call builds a new tracker with steps of
// its own.
std::shared_ptr<TutorialTracker> TutorialTrackersBank::GetTutorialTrackerFor(const std::string& tutorial_name) {
    if (tutorial_name == "GameStart") return GameStart();
    if (tutorial_name == "ExtractorConstruction") return ExtractorConstruction();
    if (tutorial_name == "IslandRolling") return IslandRolling();
    if (tutorial_name == "LabConstruction") return LabConstruction();
    if (tutorial_name == "FinalTutorial") return FinalTutorial();
    zun::LogError("Missing tutorial tracker for: " + tutorial_name);
    return nullptr;
}

zun::ObjectPtr TutorialTrackersBank::CreateAndSetText(const std::string& alias, zun::Object& attach_to) {
    zun::ObjectPtr text = zun::CreateObject(kTextModel);
    if (!text) return nullptr;
    // The text starts transparent and stays so until AnimateTextShow fades it in, which gives the
    // caller time to place it.
    text->SetAlpha(0);
    zun::Text* component = text->GetComponent<zun::Text>();
    // The text component may sit on the model's root or on its child named "Text". If neither has
    // one, the object is still attached and returned, without a key.
    if (!component)
        if (zun::ObjectPtr label = text->GetChild("Text")) component = label->GetComponent<zun::Text>();
    if (component) component->SetKey(alias);
    text->AttachTo(attach_to);
    return text;
}

void TutorialTrackersBank::AnimateTextShow(zun::Object& object, std::function<void()> on_finish) {
    // Also used for controls, not just texts: the final tour fades its buttons and counters in
    // with it. `on_finish` is called after the last keyframe and may be empty.
    zun::Object* target = &object;
    AddTween(object, kShowText, [target](double alpha) { target->SetAlpha(alpha); })
        .Tween(0, {0})
        .Tween(kFadeLength, {1})
        .Call([on_finish = std::move(on_finish)] {
            if (on_finish) on_finish();
        })
        .SetRemoveOnFinish(true);
}

void TutorialTrackersBank::AnimateObjectHide(zun::Object& object) {
    // A text still fading in fades out from where it stands.
    object.RemoveComponent(kShowText);
    zun::Object* target = &object;
    // The object is detached at the end of the fade, so callers need no later cleanup and can
    // forget it at once.
    AddTween(object, kHideText, [target](double alpha) { target->SetAlpha(alpha); })
        .Tween(0, {object.GetAlpha()})
        .Tween(kFadeLength, {0})
        .SetDetachObjectOnFinish(true);
}

// ---- "GameStart": the squad button, then the landing on the enemy's island.

std::shared_ptr<TutorialTracker> TutorialTrackersBank::GameStart() {
    auto tracker = std::make_shared<TutorialTracker>("Game Start");
    // The tracker owns its steps and the steps own these closures, so a strong pointer in a
    // closure would form a cycle that keeps the tracker for ever. The other tutorials follow the
    // same rule.
    std::weak_ptr<TutorialTracker> weak_tracker = tracker;
    zun::Object* lobby = lobby_;
    TutorialBaseAccess access = base_access_;

    // The battle panel comes with the enemy base, which loads behind the clouds: from 1.5 s on, every frame looks
    // again until its squad button is there.
    Pointers first = NewPointers();
    tracker->AddStep(std::make_shared<TutorialStep>(
        [weak_tracker, lobby, first] {
            // The relay goes in before the button is there, so gated input is already refused
            // while the enemy base is still loading.
            if (auto held = weak_tracker.lock()) InstallRelay(held);
            RetryUntil(lobby, first, 1.5, [lobby, first] {
                zun::ObjectPtr button = Find(lobby, kSquadButton);
                if (!button) return false;
                AttachArrow(*button, *first);
                ShowText("AttackButtonTutorialText", *button, {300, -200}, *first, nullptr, true);
                return true;
            });
        },
        [](const InputQuery& query) { return Named(query, "SquadButton"); },
        [lobby, first] {
            // The pointers go first, which also stops the search if it is still running, and then
            // the button itself is hidden. It is looked up again because the entry keeps no handle
            // to it.
            first->Clear();
            if (zun::ObjectPtr button = Find(lobby, kSquadButton)) button->SetVisible(false);
        }));

    Pointers second = NewPointers();
    tracker->AddStep(std::make_shared<TutorialStep>(
        [lobby, access, second] {
            zun::ObjectPtr enemy = Find(lobby, kEnemyBase);
            if (!enemy || !access.for_each_unit) return;
            access.for_each_unit(*enemy, [second](const zun::ObjectPtr& unit) {
                if (!unit || DisplayNameOf(unit.get()) != "Island2") return;
                // AttachArrow has aimed at the middle of the picture; this replaces that bounce
                // with a fixed point on the island. With an offset of 0 the arrow swings between 0
                // and 100 units from it.
                if (zun::ObjectPtr arrow = AttachArrow(*unit, *second))
                    if (auto* pointer = arrow->GetScript<ArrowPointer>()) pointer->BounceTowards({-200, 100}, 0);
            });
        },
        [lobby, access](const InputQuery& query) {
            // This step is ended by a place and not by a named object, so a query without a cell
            // is refused outright.
            if (!query.cell) return false;
            zun::ObjectPtr enemy = Find(lobby, kEnemyBase);
            return enemy && access.is_landing_cell && access.is_landing_cell(*enemy, *query.cell);
        },
        [weak_tracker, second] {
            second->Clear();
            // The progress is marked here and not at the squad button, so a player who leaves in
            // between gets the tutorial from its first step again.
            MarkStep("GameStart", "AttackTutorialBase1");
            if (auto held = weak_tracker.lock()) RemoveRelay(held.get());
        }));
    return tracker;
}

// ---- "ExtractorConstruction": the build menu, the blue extractor's card, a place for it.

std::shared_ptr<TutorialTracker> TutorialTrackersBank::ExtractorConstruction() {
    auto tracker = std::make_shared<TutorialTracker>("Build Extractor");
    std::weak_ptr<TutorialTracker> weak_tracker = tracker;
    zun::Object* lobby = lobby_;
    Pointers first = NewPointers();
    Pointers second = NewPointers();
    Pointers third = NewPointers();

    // The last step's exit, also where a step finds that its target cannot take the tap.
    auto finish =
        FinishTutorial(weak_tracker, {first, second, third}, "ExtractorConstruction", "ExtractorBuildStarted");
    // `finish` serves as the last step's exit, after which the tracker completes by itself.
    // `end_now` is for an entry that gives up: no exit follows there, so it has to complete the
    // tracker as well.
    auto end_now = EndTutorialNow(weak_tracker, finish);

    tracker->AddStep(std::make_shared<TutorialStep>(
        [weak_tracker, lobby, first] {
            if (auto held = weak_tracker.lock()) InstallRelay(held);
            zun::ObjectPtr button = Find(lobby, kBuildMenuButton);
            if (!button) return;
            AttachArrow(*button, *first);
            ShowText("GoToBuildMenuTutorialText", *button, {300, -200}, *first, nullptr, true);
        },
        [](const InputQuery& query) { return Named(query, "BuildMenuButton"); }, [first] { first->Clear(); }));

    tracker->AddStep(std::make_shared<TutorialStep>(
        [lobby, second, end_now] {
            // The relay moves the tutorial on before the tap does its own work, so the menu may
            // not be open yet when this entry runs. The scheduled attempt looks after the entry
            // has returned. Both of its branches return true, so there is no second attempt.
            RetryUntil(lobby, second, 0, [lobby, second, end_now] {
                zun::ObjectPtr card = Find(lobby, kExtractorCard);
                // A missing card and a greyed one are treated alike. The relay refuses every other
                // gated input in this step, so waiting for a card that cannot be tapped would
                // leave the player stuck.
                if (!card || card->GetChild(kGreyedFace)) {
                    end_now();
                    return true;
                }
                // Hung on the menu, which does not clip it as the card's scrolling row would.
                zun::ObjectPtr menu = Find(lobby, kBuildMenu);
                // The card's origin is its lower left corner: the advice stands centred over it.
                const std::optional<zun::Rect> box = card->GetLocalBounds();
                // A card whose bounds start at 0 and are 300 wide gives 150. Without bounds the
                // text is centred on the card's origin.
                const double middle = box ? box->x + box->w / 2 : 0;
                ShowText("BuildExtractorTutorialText", *card, {middle, -620}, *second, menu.get());
                AttachArrow(*card, *second);
                return true;
            });
        },
        [](const InputQuery& query) { return Named(query, "ExtractorBlue"); }, [second] { second->Clear(); }));

    // The select menu comes once the build menu has closed and the price is settled; without one (short of
    // resources, no room) the tutorial ends here.
    tracker->AddStep(std::make_shared<TutorialStep>(
        [lobby, third, end_now] {
            // The counter lies behind a shared pointer because each retry copies the attempt, and
            // all the copies must add to the same total.
            auto waited = std::make_shared<double>(0);
            RetryUntil(lobby, third, 0, [lobby, third, end_now, waited] {
                zun::ObjectPtr button = Find(lobby, kSelectButton);
                if (!button) {
                    *waited += kFrame;
                    // At a sixtieth of a second per miss, the limit of 2 is reached after about
                    // 120 attempts.
                    if (*waited < kSelectMenuWait) return false;
                    end_now();
                    return true;
                }
                AttachArrow(*button, *third);
                // No holder is given, so the text hangs on the button itself and ShowText cancels
                // the scale of the button's parent.
                ShowText("PlaceExtractorTutorialText", *button, {0, -180}, *third);
                return true;
            });
        },
        [](const InputQuery& query) { return Named(query, "ButtonSelect"); }, finish));
    return tracker;
}

// ---- "IslandRolling": the headquarters, its island button, the roll and the new island.

std::shared_ptr<TutorialTracker> TutorialTrackersBank::IslandRolling() {
    auto tracker = std::make_shared<TutorialTracker>("Island Rolling");
    std::weak_ptr<TutorialTracker> weak_tracker = tracker;
    zun::Object* lobby = lobby_;
    TutorialBaseAccess access = base_access_;
    // The home base is looked up at each call and not kept. Each call with false needs a later one
    // with true, which the second step makes in its exit.
    auto set_field_input = [lobby, access](bool allowed) {
        zun::ObjectPtr home = Find(lobby, kHomeBase);
        if (home && access.set_base_field_input) access.set_base_field_input(*home, allowed);
    };

    Pointers first = NewPointers();
    tracker->AddStep(std::make_shared<TutorialStep>(
        [weak_tracker, lobby, access, first] {
            if (auto held = weak_tracker.lock()) InstallRelay(held);
            zun::ObjectPtr home = Find(lobby, kHomeBase);
            if (!home || !access.for_each_unit) return;
            access.for_each_unit(*home, [first](const zun::ObjectPtr& unit) {
                // The unit is recognised by its display name, both here and in the step's exit
                // condition, so the arrow and the accepted tap refer to the same name.
                if (!unit || DisplayNameOf(unit.get()) != "HQ") return;
                AttachArrow(*unit, *first);
                ShowText("RollIslandTutorialText", *unit, {0, -200}, *first);
            });
        },
        [](const InputQuery& query) { return DisplayNameOf(query.object) == "HQ"; }, [first] { first->Clear(); }));

    // Taps on the field would close the context menu: they are off from this step's entry to its exit.
    Pointers second = NewPointers();
    tracker->AddStep(std::make_shared<TutorialStep>(
        [lobby, second, set_field_input] {
            set_field_input(false);
            // The tap on the headquarters does its work after this entry, so the button is looked
            // for a little later and then again until it appears. This wait has no limit.
            RetryUntil(lobby, second, 0.1, [lobby, second] {
                zun::ObjectPtr button = Find(lobby, kRollingButton);
                if (!button) return false;
                AttachArrow(*button, *second);
                return true;
            });
        },
        [](const InputQuery& query) { return Named(query, "RollingUI"); },
        [second, set_field_input] {
            second->Clear();
            set_field_input(true);
        }));

    Pointers third = NewPointers();
    tracker->AddStep(std::make_shared<TutorialStep>(
        [lobby, third] {
            // As before, the roll screen comes from the tap that led here, so its button is
            // awaited without a limit.
            RetryUntil(lobby, third, 0.1, [lobby, third] {
                zun::ObjectPtr button = Find(lobby, kRollButton);
                if (!button) return false;
                AttachArrow(*button, *third);
                return true;
            });
        },
        [](const InputQuery& query) { return Named(query, "RollButton"); }, [third] { third->Clear(); }));

    // A base at its islands' limit gets a disabled "Add" after the roll: the tutorial ends there, as its last step
    // would but without the tour, since the roll screen's other buttons stay refused until it does.
    Pointers fourth = NewPointers();
    // The tracker is held before its relay is removed, since the relay may be its last owner. Only
    // this step's pointers need clearing, because the earlier steps have cleared theirs in their
    // own exits.
    auto end_at_limit = [weak_tracker, fourth] {
        std::shared_ptr<TutorialTracker> held = weak_tracker.lock();
        fourth->Clear();
        MarkStep("IslandRolling", "IslandRolled");
        if (held) {
            RemoveRelay(held.get());
            held->Finish();
        }
    };
    tracker->AddStep(std::make_shared<TutorialStep>(
        [lobby, fourth, end_at_limit] {
            if (zun::ObjectPtr button = Find(lobby, kAddButton)) AttachArrow(*button, *fourth);
            // The arrow can be attached while the button is still hidden, but whether the button
            // is enabled is read only once it is shown. An enabled button ends the search and
            // leaves the step waiting for its tap.
            RetryUntil(lobby, fourth, 0, [lobby, end_at_limit] {
                zun::ObjectPtr add = Find(lobby, kAddButton);
                if (!add || !add->IsShown()) return false;
                auto* button = add->GetComponent<zun::Button>();
                if (button && !button->IsEnabled()) end_at_limit();
                return true;
            });
        },
        [](const InputQuery& query) { return Named(query, "AddButton"); },
        [weak_tracker, fourth] {
            fourth->Clear();
            MarkStep("IslandRolling", "IslandRolled");
            if (auto held = weak_tracker.lock()) RemoveRelay(held.get());
            // The tour's first entry installs its own relay during this call. This tracker is
            // still inside its last exit then, and its completion runs after the tour has started.
            if (TutorialManager* manager = GetTutorialManager()) manager->StartTutorial("FinalTutorial");
        }));
    return tracker;
}

// ---- "LabConstruction": the build menu, its army tab, the engineer's card.

std::shared_ptr<TutorialTracker> TutorialTrackersBank::LabConstruction() {
    auto tracker = std::make_shared<TutorialTracker>("Lab Construction");
    std::weak_ptr<TutorialTracker> weak_tracker = tracker;
    zun::Object* lobby = lobby_;
    Pointers first = NewPointers();
    Pointers second = NewPointers();
    Pointers third = NewPointers();
    auto finish = FinishTutorial(weak_tracker, {first, second, third}, "LabConstruction", "LabBuilt");
    auto end_now = EndTutorialNow(weak_tracker, finish);

    // A build menu already open when the tutorial begins hides its button: the army tab stands for it then, or the
    // player could neither close the menu nor go on.
    auto menu_open = [lobby] {
        zun::ObjectPtr menu = Find(lobby, kBuildMenu);
        return menu && menu->IsShown();
    };
    tracker->AddStep(std::make_shared<TutorialStep>(
        [weak_tracker, lobby, first, menu_open] {
            if (auto held = weak_tracker.lock()) InstallRelay(held);
            // The state of the menu is read when the step begins and again at each tap, so the
            // condition below follows a menu that is opened or closed in the meantime.
            zun::ObjectPtr target = Find(lobby, menu_open() ? kArmyTab : kBuildMenuButton);
            if (target) AttachArrow(*target, *first);
        },
        [menu_open](const InputQuery& query) {
            return Named(query, "BuildMenuButton") || (menu_open() && Named(query, "Army"));
        },
        [first] { first->Clear(); }));

    tracker->AddStep(std::make_shared<TutorialStep>(
        [lobby, second] {
            if (zun::ObjectPtr tab = Find(lobby, kArmyTab)) AttachArrow(*tab, *second);
        },
        [](const InputQuery& query) { return Named(query, "Army"); }, [second] { second->Clear(); }));

    tracker->AddStep(std::make_shared<TutorialStep>(
        [lobby, third, end_now] {
            // Works like the extractor's card: the tap on the tab does its own work after this
            // entry, so the card is looked for in a scheduled action, and a missing or greyed one
            // ends the tutorial.
            RetryUntil(lobby, third, 0, [lobby, third, end_now] {
                zun::ObjectPtr card = Find(lobby, kEngineerCard);
                if (!card || card->GetChild(kGreyedFace)) {
                    end_now();
                    return true;
                }
                AttachArrow(*card, *third);
                return true;
            });
        },
        [](const InputQuery& query) { return Named(query, "Engineer"); }, finish));
    return tracker;
}

// ---- "FinalTutorial": a tour of the home screen under a darkened backdrop.

std::shared_ptr<TutorialTracker> TutorialTrackersBank::FinalTutorial() {
    auto tracker = std::make_shared<TutorialTracker>("Final Tutorial");
    std::weak_ptr<TutorialTracker> weak_tracker = tracker;
    zun::Object* lobby = lobby_;

    // The controls that the tour shows, shared by the closures of all its steps. A control that
    // was not found stays null, and the helpers pass over it.
    struct Tour {
        zun::ObjectPtr build, battle, red, green, blue, gem, power, score, name, pan, container, backdrop;
        // The objects that take no input during the tour. The container is left out, since it only
        // carries the backdrop and the texts.
        std::vector<zun::ObjectPtr> Deaf() const {
            return {build, battle, backdrop, red, green, blue, gem, power, score, name, pan};
        }
        // Where each movable control stood before the tour, in screen coordinates. The player's
        // name and the pan button are not listed, because they fade but never move.
        std::vector<std::pair<zun::ObjectPtr, zun::Vector>> homes;
    };
    auto tour = std::make_shared<Tour>();
    tour->build = Find(lobby, kBuildMenuButton);
    tour->battle = Find(lobby, kBattleButton);
    tour->red = Find(lobby, kRedLiquid);
    tour->green = Find(lobby, kGreenLiquid);
    tour->blue = Find(lobby, kBlueLiquid);
    tour->gem = Find(lobby, kGem);
    tour->power = Find(lobby, kPower);
    tour->score = Find(lobby, kBattleScore);
    tour->name = Find(lobby, kPlayerName);
    tour->pan = Find(lobby, kPanButton);
    tour->container = Find(lobby, kFadeContainer);
    tour->backdrop = zun::CreateObject(kFadeModel);

    const zun::Vector screen = zun::Application::GetScreenOriginalSize();
    const zun::Vector centre{screen.x / 2, screen.y / 2};
    // y grows downwards, so texts stand 300 above the centre and controls 100 below it; most pages
    // shift their text down by another 100.
    const zun::Vector text_anchor = centre + zun::Vector{0, -300};
    const zun::Vector control_anchor = centre + zun::Vector{0, 100};

    // This happens while the tracker is being built, not in its first entry. Asking the bank for
    // this tutorial already makes the controls deaf, so the tracker has to be started and run to
    // its last exit, which turns them on again.
    SetInputForAllObjects(tour->Deaf(), false);
    for (const zun::ObjectPtr& control :
         {tour->build, tour->battle, tour->red, tour->green, tour->blue, tour->power, tour->score, tour->gem})
        if (control) tour->homes.emplace_back(control, control->GetGlobalPosition());
    if (tour->backdrop) {
        tour->backdrop->SetName(kBackdropName);
        tour->backdrop->SetPosition(centre);
        tour->backdrop->SetAlpha(0);
        zun::Object* backdrop = tour->backdrop.get();
        // The answer is ignored: asking the gate is what lets the relay see the tap and turn the
        // page. The pointer is raw because the handler belongs to the backdrop, and a shared one
        // would make it own itself.
        tour->backdrop->SetOnMouseUp([backdrop](const zun::PointerEvent&) { AllowsInput(backdrop); });
    }

    // A control without a recorded home is given its present position, so flying it home would not
    // move it. The control must not be null.
    auto home_of = [tour](const zun::ObjectPtr& control) {
        for (const auto& [object, home] : tour->homes)
            if (object == control) return home;
        return control->GetGlobalPosition();
    };
    auto fly_home = [home_of](const zun::ObjectPtr& control) {
        if (!control) return;
        // The flight is a straight line in screen coordinates: from (500, 400) to (100, 0), t =
        // 0.5 gives (300, 200). The easing shapes t and not the path.
        const zun::Vector from = control->GetGlobalPosition();
        const zun::Vector to = home_of(control);
        zun::Object* target = control.get();
        AddTween(*control, "HideButton",
                 [target, from, to](double t) { target->SetGlobalPosition(from + (to - from) * t); })
            .Tween(0, {0})
            .Tween(0.8, {1}, zun::Easing::QuartOut)
            .SetRemoveOnFinish(true);
    };
    auto bring = [](const zun::ObjectPtr& control, zun::Vector where) {
        if (!control) return;
        // The jump is not seen, because the first page has already faded the control to nothing;
        // it then fades in at its new place.
        control->SetGlobalPosition(where);
        TutorialTrackersBank::AnimateTextShow(*control);
    };
    // A page's text; the backdrop listens once it is fully shown.
    auto page_text = [tour](const char* key, zun::Vector where) -> zun::WeakObject {
        if (!tour->container) return {};
        zun::ObjectPtr text = TutorialTrackersBank::CreateAndSetText(key, *tour->container);
        if (!text) return {};
        text->SetGlobalPosition(where);
        text->SetRenderOrder(kPointerOrder);
        // The backdrop is held weakly by the text's timeline, so a text that is still fading in
        // does not prolong its life.
        zun::WeakObject backdrop = tour->backdrop;
        TutorialTrackersBank::AnimateTextShow(*text, [backdrop] {
            if (zun::ObjectPtr held = backdrop.lock()) held->InputSwitch().Set(true);
        });
        return text;
    };
    // One slot per page, numbered from 0 like the argument of close_page. The slots are shared
    // because a page's text is stored by its entry, or later by the first page's fade, and is read
    // by its exit.
    auto texts = std::make_shared<std::vector<zun::WeakObject>>(6);
    // The backdrop goes deaf as the page closes, and the next page's text turns it on again after
    // its fade. One tap therefore cannot skip a page that has not been fully shown.
    auto close_page = [tour, texts](std::size_t page) {
        if (zun::ObjectPtr text = (*texts)[page].lock()) AnimateObjectHide(*text);
        if (tour->backdrop) tour->backdrop->InputSwitch().Set(false);
    };
    auto on_backdrop = [](const InputQuery& query) { return Named(query, kBackdropName); };

    tracker->AddStep(std::make_shared<TutorialStep>(
        [weak_tracker, tour, texts, page_text, centre] {
            if (auto held = weak_tracker.lock()) InstallRelay(held);
            if (!tour->backdrop || !tour->container) return;
            tour->backdrop->AttachTo(*tour->container);
            // These are the deaf objects without the backdrop, which fades the opposite way.
            std::vector<zun::ObjectPtr> faded = {tour->battle, tour->build, tour->red,   tour->green, tour->blue,
                                                 tour->gem,    tour->power, tour->score, tour->name,  tour->pan};
            zun::Object* backdrop = tour->backdrop.get();
            // One value drives both fades: at 0.25 the backdrop has an alpha of 0.25 and the
            // controls 0.75. The first text is made only when the screen is fully dark, so no tap
            // can turn the page before that.
            AddTween(*tour->backdrop, "HideAllAlpha",
                     [backdrop, faded](double a) {
                         backdrop->SetAlpha(a);
                         for (const zun::ObjectPtr& object : faded)
                             if (object) object->SetAlpha(1 - a);
                     })
                .Tween(0, {0})
                .Tween(1, {1})
                .Call([texts, page_text, centre] { (*texts)[0] = page_text("TutorialIsFinished", centre); })
                .SetRemoveOnFinish(true);
        },
        on_backdrop, [close_page] { close_page(0); }));

    tracker->AddStep(std::make_shared<TutorialStep>(
        [tour, texts, page_text, bring, text_anchor, control_anchor] {
            (*texts)[1] = page_text("BuildBaseText", text_anchor + zun::Vector{0, 100});
            // The button stands 100 below the centre and the page's text 200 above it.
            bring(tour->build, control_anchor);
        },
        on_backdrop,
        [tour, close_page, fly_home] {
            close_page(1);
            fly_home(tour->build);
        }));

    tracker->AddStep(std::make_shared<TutorialStep>(
        [tour, texts, page_text, bring, text_anchor, control_anchor] {
            (*texts)[2] = page_text("ResourcesText", text_anchor);
            // A column with steps of 150: red 50 above the centre, blue 100 below it, green 250
            // below it, and the gem at 400 below and 100 to the left. This page's text is not
            // shifted down, which leaves room for the column.
            bring(tour->red, control_anchor + zun::Vector{0, -150});
            bring(tour->blue, control_anchor);
            bring(tour->green, control_anchor + zun::Vector{0, 150});
            bring(tour->gem, control_anchor + zun::Vector{-100, 300});
        },
        on_backdrop,
        [tour, close_page, fly_home] {
            close_page(2);
            for (const zun::ObjectPtr& control : {tour->red, tour->green, tour->blue, tour->gem}) fly_home(control);
        }));

    tracker->AddStep(std::make_shared<TutorialStep>(
        [tour, texts, page_text, bring, text_anchor, control_anchor] {
            (*texts)[3] = page_text("EnergyText", text_anchor + zun::Vector{0, 100});
            // Set 100 to the left of the place where the single buttons of the other pages stand.
            bring(tour->power, control_anchor + zun::Vector{-100, 0});
        },
        on_backdrop,
        [tour, close_page, fly_home] {
            close_page(3);
            fly_home(tour->power);
        }));

    tracker->AddStep(std::make_shared<TutorialStep>(
        [tour, texts, page_text, bring, text_anchor, control_anchor] {
            (*texts)[4] = page_text("AttackText", text_anchor + zun::Vector{0, 100});
            bring(tour->battle, control_anchor);
        },
        on_backdrop,
        [tour, close_page, fly_home] {
            close_page(4);
            fly_home(tour->battle);
        }));

    tracker->AddStep(std::make_shared<TutorialStep>(
        [tour, texts, page_text, bring, text_anchor, control_anchor] {
            (*texts)[5] = page_text("BattleScoreText", text_anchor + zun::Vector{0, 100});
            bring(tour->score, control_anchor);
        },
        on_backdrop,
        [weak_tracker, tour, close_page, fly_home] {
            close_page(5);
            fly_home(tour->score);
            // The first page faded these two out as well, but no page brings them back, so they
            // are shown again here. The other controls have reappeared on their own pages.
            for (const zun::ObjectPtr& control : {tour->name, tour->pan})
                if (control) AnimateTextShow(*control);
            if (tour->backdrop) {
                tour->backdrop->InputSwitch().Set(false);
                AnimateObjectHide(*tour->backdrop);
            }
            // Undoes the silence that was set while the tracker was being built.
            SetInputForAllObjects(tour->Deaf(), true);
            // For this tutorial SetStep runs the manager's finish callback at once, so that
            // callback runs while the relay is still installed.
            MarkStep("FinalTutorial", "FinishedGoodbye");
            if (auto held = weak_tracker.lock()) RemoveRelay(held.get());
        }));
    return tracker;
}

}  // namespace game::tutorial
