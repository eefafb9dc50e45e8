// The input gate: the one place that decides whether a player's action may run. Every button handler and every click
// that starts a game action asks it once, as the last condition before acting, and does nothing on a refusal. The gate
// decides nothing itself: it asks the installed relay (a running tutorial's, which narrows input to the current
// step's target) and allows everything while none is installed. A true answer may use up a tutorial step, so the gate
// is not a query: never ask it to probe.
//
// The lobby makes a new gate each time it is set up; callers reach the current one through `GetInputHandler` every
// time and never keep it.
#pragma once

#include <memory>
#include <optional>

#include "zun/grid/SpatialGrid.h"

namespace zun {
class Object;
}

namespace game {

// What the gate is asked about: the object pressed (a button, the unit clicked, a menu item's template, a fade), and
// for a battle click on the enemy grid also the cell under the cursor.
struct InputQuery {
    zun::Object* object = nullptr;
    std::optional<zun::CellIndex> cell;
};

class InputRelay {
public:
    virtual ~InputRelay() = default;
    // Allows everything; a tutorial's relay overrides it. It may replace or remove itself on the gate meanwhile.
    virtual bool AllowsInvocation(const InputQuery& query);
};

class InputHandler {
public:
    // Replaces the installed relay; an empty one removes it.
    void SetInputRelay(std::shared_ptr<InputRelay> relay) { input_relay_ = std::move(relay); }
    const std::shared_ptr<InputRelay>& GetInputRelay() const { return input_relay_; }
    bool AllowsInput(const InputQuery& query = {});
    bool AllowsInput(zun::Object* object, std::optional<zun::CellIndex> cell = std::nullopt) {
        return AllowsInput(InputQuery{object, cell});
    }

private:
    std::shared_ptr<InputRelay> input_relay_;
};

// The gate of the running lobby; nothing before the first lobby.
InputHandler* GetInputHandler();
void SetInputHandler(std::shared_ptr<InputHandler> handler);
// Asks the current gate; with no gate at all everything is allowed.
bool AllowsInput(zun::Object* object, std::optional<zun::CellIndex> cell = std::nullopt);

}  // namespace game
