// The ready-made tutorials: given a tutorial id, the bank builds its tracker with its steps. Each tutorial points at
// real controls of the running game, found by their object paths under the lobby's object, with a bouncing arrow
// and sometimes a text, and lets one kind of input through per step.
//
// A step's pointers are its own: its exit cancels an entry that has not run yet and takes down only what is there,
// so a target pressed before its arrow came leaves nothing behind. A step whose target cannot take the tap (a greyed
// card, no select menu) ends its tutorial as the last step would, so that the player is never held.
//
// What the bank needs of a base (whose class lies above this layer) comes in as callbacks.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/tutorial/TutorialTracker.h"
#include "zun/grid/SpatialGrid.h"
#include "zun/scene/Object.h"

namespace game::tutorial {

struct TutorialBaseAccess {
    // Every unit of the base object.
    std::function<void(zun::Object& base, const std::function<void(const zun::ObjectPtr& unit)>& action)> for_each_unit;
    // A tap on this cell (at cell size 1) may land a squad: it exists on the base's grid, is enabled and lies outside
    // the base's no-landing area.
    std::function<bool(zun::Object& base, zun::CellIndex cell)> is_landing_cell;
    // Whether taps on the base's field reach it (they close the context menu).
    std::function<void(zun::Object& base, bool allowed)> set_base_field_input;
};

// The smallest move, right, left, up or down, that takes the box `moving` at least `gap` clear of `obstacle` and keeps
// it inside `area`; no move when the two do not meet, and the smallest move of the four when none stays inside.
zun::Vector MoveClearOf(const zun::Rect& moving, const zun::Rect& obstacle, const zun::Rect& area, double gap);

class TutorialTrackersBank {
public:
    TutorialTrackersBank(zun::Object* lobby, TutorialBaseAccess base_access);

    // A newly built tracker; nothing (and an error logged) for an id the bank has no tutorial for.
    std::shared_ptr<TutorialTracker> GetTutorialTrackerFor(const std::string& tutorial_name);

    static constexpr const char* kTextModel = "UI/Common/TutorialText";
    static constexpr const char* kFadeModel = "UI/Common/WorldSpaceUI/Background/Fade";
    static constexpr const char* kShowText = "ShowText";
    static constexpr const char* kHideText = "HideText";

    // A tutorial text of the key, at alpha 0, attached to the object.
    static zun::ObjectPtr CreateAndSetText(const std::string& alias, zun::Object& attach_to);
    // Alpha 0 to 1 over 1 s, then `on_finish`.
    static void AnimateTextShow(zun::Object& object, std::function<void()> on_finish = {});
    // Alpha 1 to 0 over 1 s, then the object is detached.
    static void AnimateObjectHide(zun::Object& object);

private:
    std::shared_ptr<TutorialTracker> GameStart();
    std::shared_ptr<TutorialTracker> ExtractorConstruction();
    std::shared_ptr<TutorialTracker> IslandRolling();
    std::shared_ptr<TutorialTracker> LabConstruction();
    std::shared_ptr<TutorialTracker> FinalTutorial();

    zun::Object* lobby_;
    TutorialBaseAccess base_access_;
};

}  // namespace game::tutorial
