// What the drawing tests stand on: a temporary assets folder with a small sheet of test pictures and its
// Sprites.xml, an application with those pictures and the font, and (for pixel tests) an offscreen window with the
// GL renderer. The window is 1024 x 768, so one window pixel is two design units.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "zun/platform/Window.h"
#include "zun/render/FontLibrary.h"
#include "zun/render/Png.h"
#include "zun/render/Renderer.h"
#include "zun/render/SpriteLibrary.h"
#include "zun/scene/Application.h"
#include "zun/scene/Drawing.h"
#include "zun/scene/Object.h"
#include "zun/scene/Scene.h"

namespace zun::testing {

using Pixel = std::array<int, 4>;  // r, g, b, a

// The test sheet, 64 x 64:
//   Test/Red    0 0 16 16    opaque red, hot spot at its centre
//   Test/Half   16 0 16 16   left half opaque white, right half clear; hot spot at its top-left
//   Test/Panel  32 0 16 16   4-pixel blue border round green, sliced 4 4 4 4
//   Test/White  0 16 16 16   opaque white
//   Test/Line   16 16 1 8    a one-pixel column of yellow
class TestSheet {
public:
    TestSheet() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zun-render-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        folder_ = pattern;
        std::vector<std::uint8_t> pixels(64 * 64 * 4, 0);
        auto fill = [&](int x0, int y0, int w, int h, Pixel color) {
            for (int y = y0; y < y0 + h; ++y)
                for (int x = x0; x < x0 + w; ++x)
                    for (int c = 0; c < 4; ++c) pixels[(y * 64 + x) * 4 + c] = static_cast<std::uint8_t>(color[c]);
        };
        fill(0, 0, 16, 16, {255, 0, 0, 255});
        fill(16, 0, 8, 16, {255, 255, 255, 255});
        fill(32, 0, 16, 16, {0, 0, 255, 255});
        fill(36, 4, 8, 8, {0, 255, 0, 255});
        fill(0, 16, 16, 16, {255, 255, 255, 255});
        fill(16, 16, 1, 8, {255, 255, 0, 255});
        std::filesystem::create_directories(std::filesystem::path(folder_) / "Sheets");
        if (!WritePng(folder_ + "/Sheets/Test.0.png", 64, 64, pixels)) throw std::runtime_error("cannot write");
        std::ofstream(folder_ + "/Sprites.xml") << R"(<Model><Sheets>
  <Item File="Sheets/Test.0.png" Folder="Test" Size="64 64"><Sprites>
    <Item Path="Test/Red" Rect="0 0 16 16" HotSpot="8 8"/>
    <Item Path="Test/Half" Rect="16 0 16 16" HotSpot="0 0"/>
    <Item Path="Test/Panel" Rect="32 0 16 16" HotSpot="0 0" Slice="4 4 4 4"/>
    <Item Path="Test/White" Rect="0 16 16 16" HotSpot="0 0"/>
    <Item Path="Test/Line" Rect="16 16 1 8" HotSpot="0 0"/>
    <Item Path="Test/Frames/10" Rect="0 0 16 16"/>
    <Item Path="Test/Frames/9" Rect="0 0 16 16"/>
    <Item Path="Test/Frames/0" Rect="0 0 16 16"/>
  </Sprites></Item>
</Sheets></Model>)";
    }
    ~TestSheet() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    const std::string& GetFolder() const { return folder_; }

private:
    std::string folder_;
};

// An application over the test sheet, with the font.
class SceneFixture : public ::testing::Test {
protected:
    SceneFixture() {
        app_ = std::make_unique<Application>(
            Application::Settings{.data_folder = sheet_.GetFolder(), .assets_folder = sheet_.GetFolder()});
        app_->SetSprites(std::make_unique<SpriteLibrary>(sheet_.GetFolder()));
        app_->SetFonts(std::make_unique<FontLibrary>());
    }

    Object& Root() { return app_->GetScene().GetRoot(); }
    // A new object with `sprite` at a design position, attached to `parent` (the root when absent).
    ObjectPtr Add(Vector position, Object* parent = nullptr);

    TestSheet sheet_;
    std::unique_ptr<Application> app_;
};

// An offscreen window and the GL renderer besides.
class PixelFixture : public SceneFixture {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        window_ = Window::Open({.width = 1024, .height = 768, .vsync = false, .hidden = true});
        renderer_ = MakeGlRenderer(app_->GetSprites());
    }
    void TearDown() override {
        renderer_.reset();
        window_.reset();
    }

    // Draws the scene once on a background and reads the window back.
    void DrawFrame(Color background = Color::FromArgb(0xFF336699)) {
        renderer_->BeginFrame(window_->GetPixelSize(), background);
        stats_ = DrawScene(Root(), *renderer_);
        renderer_->EndFrame();
        pixels_ = renderer_->ReadPixels(width_, height_);
    }
    // The pixel under a design point.
    Pixel At(Vector design) const {
        Vector window = renderer_->GetLetterbox().ToWindow(design);
        int x = static_cast<int>(window.x), y = static_cast<int>(window.y);
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return {-1, -1, -1, -1};
        const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::vector<std::uint8_t> pixels_;
    int width_ = 0, height_ = 0;
    DrawStats stats_;
};

inline ObjectPtr SceneFixture::Add(Vector position, Object* parent) {
    ObjectPtr object = Object::Create();
    object->SetPosition(position);
    object->AttachTo(parent ? *parent : Root());
    return object;
}

// Whether two pixels agree within a tolerance on every channel but alpha.
inline bool Near(const Pixel& a, const Pixel& b, int tolerance = 6) {
    for (int c = 0; c < 3; ++c)
        if (std::abs(a[c] - b[c]) > tolerance) return false;
    return true;
}

}  // namespace zun::testing
