// The lobby's HUD: the "UI/HUD" object under the lobby's "HUDContainer", above the world and its markers. The HUD shows
// the player's resources and the home base's power, and it gives way to every full-screen menu: while one is open the
// common HUD, the base's camera and input and its on-screen controls are off.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "zun/scene/Object.h"

namespace game {

class Base;

namespace ui {
class HUD;
}

class LobbyHUD {
public:
    // Makes the HUD under the container, hidden: the home base's screen state shows it.
    void Create(zun::Object& container);

    ui::HUD* Get() const;
    const zun::ObjectPtr& GetObject() const { return object_; }
    void Show();

    // The resource's caption on the HUD; capacity is absent for resources without storage.
    void ShowResource(const std::string& resource, double value, std::optional<double> capacity);
    // The common HUD, the base's camera, the base object's input, its "BaseUI->LevelTimeCaption" and its
    // "HomeControllers", all on or all off.
    void SetHUDEnabled(bool enabled, zun::Object& base_object);
    // Gives a base the HUD's hooks: the flying resources, the resource captions, the power indicators, and the
    // full-screen menus' show and hide, each of which switches the HUD and the base's controls.
    void ConnectBase(Base& base, zun::Object& base_object);

private:
    zun::ObjectPtr object_;
    // The hooks outlive the HUD on a base that is still detaching.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace game
