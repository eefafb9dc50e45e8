// The engine's test scene (the model "Test/Scene"): tiles, text, clipping, grey scale and a button that counts its
// clicks. The host runs it while no game is registered, so that the engine can be seen, clicked and played by the
// test driver on its own.
#pragma once

#include <string>
#include <vector>

#include "zun/scene/Script.h"

namespace app {

// Puts the test scene on the game's root.
void StartTestScene(const std::vector<std::string>& arguments);

class TestScene : public zun::Script {
public:
    static constexpr const char* kModelPath = "Test/Scene";

    void Init(zun::Object& object) override;
    int GetClicks() const { return clicks_; }

private:
    void Click();
    int clicks_ = 0;
};

}  // namespace app
