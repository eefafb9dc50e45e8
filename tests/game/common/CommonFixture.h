// What the common library's tests stand on: the engine fixture, with pointer events pushed through the real input
// system, so that whatever reads the cursor's position sees them.
#pragma once

#include "zun/Fixture.h"
#include "zun/input/InputEvent.h"
#include "zun/input/InputSystem.h"

namespace game::testing {

class CommonTest : public zun::testing::EngineTest {
protected:
    // Moves a cursor and runs one frame of `dt`.
    void MoveCursor(int cursor, zun::Vector position, double dt = kFrame) {
        Push(zun::InputEvent::Kind::MouseMove, cursor, position);
        Frames(1, dt);
    }
    void Push(zun::InputEvent::Kind kind, int cursor, zun::Vector position) {
        App().GetInputSystem().Push(zun::InputEvent{.kind = kind, .cursor = cursor, .position = position});
    }
    // Puts the cursor somewhere without running the updates' frame: input is dispatched at a frame's start, so this
    // runs one frame of the shortest length.
    void PlaceCursor(int cursor, zun::Vector position) { MoveCursor(cursor, position, 1e-9); }
};

}  // namespace game::testing
