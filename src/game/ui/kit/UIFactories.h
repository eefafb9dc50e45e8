// The widgets of the record-driven lists, one factory per kind of row:
// - "Attribute": a label with its icon, the value and, in green, the gain at the next level;
// - "PlayerResource" and "UpgradeUICost": a resource icon with its amount, red where the player lacks it;
// - "UnlockIcon": an icon with a caption; "UnlockModules": a module's picture; "LevelValue": a label, its icon and
//   the value with its gain, read as typed data.
// Each reads the widget's model under "UI/UIManager/UIFactories/<name>/".
#pragma once

#include "game/ui/kit/UIManager.h"
#include "zun/math/Color.h"

namespace game::ui {

inline constexpr zun::Color kUpgradeGreen = zun::Color::FromArgb(0xFF29E92E);
inline constexpr zun::Color kNotEnoughRed = zun::Color::FromArgb(0xFFFF0000);

class AttributeFactory : public UIFactory {
public:
    AttributeFactory() : UIFactory("Attribute") {}
    zun::ObjectPtr CreateElement(const UIRecord& record) const override;
};

// The icon "PlayerResource/Icons/<ResourceName>" with the amount attached at `amount_position`.
class PlayerResourceFactory : public UIFactory {
public:
    PlayerResourceFactory() : UIFactory("PlayerResource") {}
    zun::ObjectPtr CreateElement(const UIRecord& record) const override;

protected:
    PlayerResourceFactory(std::string name, zun::Vector amount_position)
        : UIFactory(std::move(name)), amount_position_(amount_position) {}

private:
    zun::Vector amount_position_{-10, -2};
};

class UpgradeUICostFactory : public PlayerResourceFactory {
public:
    UpgradeUICostFactory() : PlayerResourceFactory("UpgradeUICost", {10, -7}) {}
};

class UnlockIconFactory : public UIFactory {
public:
    UnlockIconFactory() : UIFactory("UnlockIcon") {}
    zun::ObjectPtr CreateElement(const UIRecord& record) const override;
};

class UnlockModulesFactory : public UIFactory {
public:
    UnlockModulesFactory() : UIFactory("UnlockModules") {}
    zun::ObjectPtr CreateElement(const UIRecord& record) const override;
};

namespace factories {
// The "LevelValue" rows: reads its record as typed data and requires "Upgrade".
class ResourceIcon : public UIFactory {
public:
    ResourceIcon() : UIFactory("LevelValue") {}
    zun::ObjectPtr CreateElement(const UIRecord& record) const override;
};
}  // namespace factories

// The per-minute figures of a mining speed in units a second, for the row of the next level: what it shows, and the
// gain over the level before ("+" and the difference).
struct MiningSpeedFigures {
    double current = 0;
    double gain = 0;
};
MiningSpeedFigures GetMiningSpeedFigures(double next_level_speed, double upgrade);

}  // namespace game::ui
