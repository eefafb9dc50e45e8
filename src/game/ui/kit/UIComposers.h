// How each kind of list lays out its widgets under its composition object (k counts the widgets from 0):
// - "Attribute": a column, 85 apart; "LevelValue": a column, 50 apart;
// - "PlayerResource": a row, each widget 40 after the right edge of the one before, or placed by the screen's own
//   composition function;
// - "UpgradeUICost": a column from y = -80, each widget below the one before by its height;
// - "UnlockIcon": a row, 120 apart; "UnlockModules": a row, 200 apart, whose icons grow in one after another.
#pragma once

#include "game/ui/kit/UIManager.h"

namespace game::ui {

inline constexpr const char* kUnlockModulesAppearName = "Appear";

// Widget k at k times a fixed step.
class SteppedComposer : public UIComposer {
public:
    SteppedComposer(std::string name, zun::Vector step) : UIComposer(std::move(name)), step_(step) {}

protected:
    void PlaceElements(const CustomComposition& custom_composition) override;

private:
    zun::Vector step_;
};

class AttributeComposer : public SteppedComposer {
public:
    AttributeComposer() : SteppedComposer("Attribute", {0, 85}) {}
};

class PlayerResourceComposer : public UIComposer {
public:
    PlayerResourceComposer() : UIComposer("PlayerResource") {}

protected:
    void PlaceElements(const CustomComposition& custom_composition) override;
};

class UpgradeUICostComposer : public UIComposer {
public:
    UpgradeUICostComposer() : UIComposer("UpgradeUICost") {}

protected:
    void PlaceElements(const CustomComposition& custom_composition) override;
};

class UnlockIconComposer : public SteppedComposer {
public:
    UnlockIconComposer() : SteppedComposer("UnlockIcon", {120, 0}) {}
};

class UnlockModulesComposer : public SteppedComposer {
public:
    UnlockModulesComposer() : SteppedComposer("UnlockModules", {200, 0}) {}

protected:
    // Each icon starts at 0.01 of its scale, waits 0.2 s more than the one before and grows back in 1 s.
    void PlaceElements(const CustomComposition& custom_composition) override;
};

namespace composers {
// The "LevelValue" rows' column.
class ResourceIcon : public SteppedComposer {
public:
    ResourceIcon() : SteppedComposer("LevelValue", {0, 50}) {}
};
}  // namespace composers

}  // namespace game::ui
