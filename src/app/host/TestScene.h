// The engine's test scene (the model "Test/Scene"): tinted sprites, text, clipping, grey scale, projected shadows,
// particles, a music loop and a button that counts its clicks. The host runs it while no game is registered, so that
// the engine can be looked at, clicked and played by the test driver on its own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "zun/scene/Script.h"

namespace zun {
class ParticleSystem;
}

namespace app {

// Puts the test scene on the game's root; with "-e NAME", the developer scene "Test/NAME" when there is one.
void StartTestScene(const std::vector<std::string>& arguments);

class TestScene : public zun::Script {
public:
    static constexpr const char* kModelPath = "Test/Scene";
    static constexpr const char* kClickSound = "Sounds/ButtonClick.ogg";

    TestScene();
    ~TestScene() override;
    void Init(zun::Object& object) override;
    int GetClicks() const { return clicks_; }

private:
    void SetUpButton();
    void SetUpShadows();
    void SetUpSparks();
    void Click();

    int clicks_ = 0;
    std::shared_ptr<zun::ParticleSystem> sparks_;
};

}  // namespace app
