// What the interface kit's tests stand on: an application over the shipped models and the baked pictures and font
// (beside the test program), so that windows, lists and the HUD are made from their real models and taps are hit-tested
// on their real pictures. Errors logged fail a test unless it takes them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "zun/Fixture.h"
#include "zun/input/InputEvent.h"
#include "zun/input/InputSystem.h"
#include "zun/render/FontLibrary.h"
#include "zun/render/SpriteLibrary.h"
#include "zun/scene/Application.h"
#include "zun/scene/Object.h"
#include "zun/scene/Scene.h"
#include "zun/scene/Text.h"

namespace game::ui::testing {

class UiTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override {
        const std::filesystem::path programs = std::filesystem::read_symlink("/proc/self/exe").parent_path();
        app_ = std::make_unique<zun::Application>(
            zun::Application::Settings{.data_folder = (programs / "data").string(),
                                       .assets_folder = (programs / "assets").string(),
                                       .debug = true,
                                       .audio = false});
        app_->SetSprites(std::make_unique<zun::SpriteLibrary>((programs / "assets").string()));
        app_->SetFonts(std::make_unique<zun::FontLibrary>());
    }
    void TearDown() override {
        app_.reset();
        EXPECT_EQ(log_.TakeErrors(), std::vector<std::string>{}) << "errors logged that the test did not expect";
    }

    zun::Object& Root() { return app_->GetGame(); }
    void Frames(int count, double dt = kFrame) {
        for (int i = 0; i < count; ++i) app_->GetScene().Frame(dt, nullptr);
    }
    void Wait(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }
    zun::ObjectPtr Make(const std::string& path) {
        zun::ObjectPtr object = zun::CreateObject(path);
        EXPECT_TRUE(object) << path;
        if (object) object->AttachTo(Root());
        return object;
    }
    // A press and a release over the middle of the object's box, each in a frame of its own.
    void Tap(const zun::Object& object) { TapAt(Middle(object)); }
    void TapAt(zun::Vector position) {
        Push(zun::InputEvent::Kind::MouseDown, position);
        Frames(1);
        Push(zun::InputEvent::Kind::MouseUp, position);
        Frames(1);
    }
    static zun::Vector Middle(const zun::Object& object) {
        std::optional<zun::Rect> box = object.GetBoundsWithChildren();
        const zun::Vector local = box ? zun::Vector{box->x + box->w / 2, box->y + box->h / 2} : zun::Vector{};
        return object.LocalToGlobal(local);
    }
    static std::string TextOf(const zun::Object& object, const std::string& path = "") {
        zun::ObjectPtr child = path.empty() ? nullptr : object.GetChild(path);
        const zun::Object* holder = path.empty() ? &object : child.get();
        const zun::Text* text = holder ? holder->GetComponent<zun::Text>() : nullptr;
        return text ? text->GetText() : "<no text>";
    }
    std::vector<std::string> TakeErrors() { return log_.TakeErrors(); }

private:
    void Push(zun::InputEvent::Kind kind, zun::Vector position) {
        app_->GetInputSystem().Push(zun::InputEvent{.kind = kind, .position = position});
    }

    zun::testing::LogCatcher log_;
    std::unique_ptr<zun::Application> app_;
};

}  // namespace game::ui::testing
