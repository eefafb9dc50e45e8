// What the animation tests stand on: an application over a temporary data folder, objects attached under the game
// root, and frames of a fixed length (a sixteenth of a second, so that sums of frames are exact).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "zun/scene/Application.h"
#include "zun/scene/Object.h"
#include "zun/scene/Scene.h"

namespace zun::testing {

class AnimationTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 16;

    AnimationTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zun-animation-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        folder_ = pattern;
    }
    ~AnimationTest() override {
        app_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // Models written before the first use of App() are seen.
    void WriteModel(const std::string& path, std::string_view xml) { WriteFile("data/" + path + ".xml", xml); }
    void WriteAsset(const std::string& path, std::string_view content) { WriteFile("assets/" + path, content); }
    std::string GetAssetsFolder() const { return folder_ + "/assets"; }
    Application& App() {
        if (!app_) {
            Application::Settings settings;
            settings.data_folder = folder_ + "/data";
            settings.assets_folder = folder_ + "/assets";
            settings.audio = false;
            settings.debug = true;
            app_ = std::make_unique<Application>(settings);
        }
        return *app_;
    }
    void Frames(int count, double dt = kFrame) {
        for (int i = 0; i < count; ++i) App().GetScene().Frame(dt, nullptr);
    }
    ObjectPtr Attached(std::string name = "Thing") {
        ObjectPtr object = Object::Create(std::move(name));
        object->AttachTo(App().GetGame());
        return object;
    }

private:
    void WriteFile(const std::string& relative, std::string_view content) {
        std::filesystem::path file = std::filesystem::path(folder_) / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }

    std::string folder_;
    std::unique_ptr<Application> app_;
};

}  // namespace zun::testing
