// Raw input as it reaches scripts: pointer presses, releases and moves (two cursors: the mouse is 0), the wheel and
// keys with modifiers. Positions are in design units (2048 x 1536, y down).
#pragma once

#include <string>

#include "zun/math/Vector.h"

namespace zun {

struct KeyModifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
    bool operator==(const KeyModifiers&) const = default;
};

struct InputEvent {
    enum class Kind { MouseDown, MouseUp, MouseMove, Wheel, KeyDown, KeyUp };
    Kind kind = Kind::MouseDown;
    int cursor = 0;
    Vector position;
    double wheel = 0;  // steps; positive away from the player (zoom in)
    // Key names as SDL spells them ("A", "Escape", "Tab", "F1", "Space").
    std::string key;
    KeyModifiers modifiers;
    bool synthetic = false;
    // The mouse button of a press or release, as SDL numbers them (1 left, 2 middle, 3 right); touches are 1.
    int button = 1;

    bool IsPointer() const { return kind == Kind::MouseDown || kind == Kind::MouseUp || kind == Kind::MouseMove; }
};

}  // namespace zun
