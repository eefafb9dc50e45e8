// What the animation tests stand on: the engine test's application, with assertions on, and steps of a sixteenth of
// a second, so that sums of steps are exact.
#pragma once

#include <string>
#include <string_view>

#include "zun/Fixture.h"

namespace zun::testing {

class AnimationTest : public EngineTest {
protected:
    static constexpr double kStep = 1.0 / 16;

    AnimationTest() { settings_.debug = true; }

    void Steps(int count) { Frames(count, kStep); }
    void WriteAsset(const std::string& path, std::string_view content) { assets_.Write(path, content); }
    std::string GetAssetsFolder() const { return assets_.GetPath(); }
    ObjectPtr Attached(std::string name = "Thing") { return EngineTest::Attached(std::move(name)); }
};

}  // namespace zun::testing
