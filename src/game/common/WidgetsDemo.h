// The common library's demo scene ("Test/Widgets"): a small world under a base camera (an island with a tower and a
// tank, smoke and sparkles) and, over it, buttons, bars, a scrolling list and warnings, all driven by real input. It is
// what the developer looks at, and what the played scenario and the screenshot test drive, to see that the shared
// pieces work together in a scene.
#pragma once

#include <functional>
#include <memory>

#include "game/common/Scrolling.h"
#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game {

class Camera;

class WidgetsDemo : public zun::Script {
public:
    static constexpr const char* kModelPath = "Test/Widgets";

    void Init(zun::Object& object) override;
    // Forwards presses over the world to the camera and presses on the list to its scrolling; every release to both.
    bool OnInputEvent(const zun::InputEvent& event) override;

    Camera* GetCamera() const;
    Scrolling* GetScrolling() const { return scrolling_.get(); }
    double GetTowerHP() const { return tower_hp_; }

private:
    void SetUpButtons();
    void SetUpBars();
    void SetUpParticles();
    void SetUpList();
    // Runs `action` on this script when a button of the demo is released, as long as the demo lives.
    std::function<void()> Weakly(void (WidgetsDemo::*action)());
    void Warn();
    void Shake();
    void Pan();
    void Drop();
    void Pulse();
    void Damage();

    zun::ObjectPtr world_;
    zun::ObjectPtr tower_;
    zun::ObjectPtr tank_;
    zun::ObjectPtr tower_bar_;
    zun::ObjectPtr construction_bar_;
    std::shared_ptr<Scrolling> scrolling_;
    std::function<void()> stop_pulse_;
    double tower_hp_ = 0;
    double construction_ = 0;
    int warnings_ = 0;
    bool panned_ = false;
};

}  // namespace game
