// What the common library's tests stand on: the engine fixture, with pointer events pushed through the real input
// system, so that whatever reads the cursor's position sees them.
#pragma once

#include <fstream>
#include <sstream>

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
    // A press and a release at a point, each dispatched in a frame of its own.
    void Click(zun::Vector position) {
        Push(zun::InputEvent::Kind::MouseDown, 0, position);
        Frames(1);
        Push(zun::InputEvent::Kind::MouseUp, 0, position);
        Frames(1);
    }
    // Puts the model that the game ships (tests run in the source tree) into the test's data folder.
    void UseShippedModel(const std::string& path) {
        std::ifstream file("data/" + path + ".xml");
        std::stringstream text;
        text << file.rdbuf();
        ASSERT_FALSE(text.str().empty()) << path;
        WriteModel(path, text.str());
    }
};

}  // namespace game::testing
