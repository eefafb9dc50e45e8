// Drawing a base's floor: 3,000 tinted tiles of one sheet, through the scene's draw walk and the GL renderer, on an
// offscreen window (Mesa's software GL where there is no GPU). The whole frame is timed, GL's work included.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "zun/platform/Window.h"
#include "zun/render/Png.h"
#include "zun/render/Renderer.h"
#include "zun/render/SpriteLibrary.h"
#include "zun/scene/Application.h"
#include "zun/scene/Drawing.h"
#include "zun/scene/Object.h"
#include "zun/scene/Scene.h"
#include "zun/scene/Sprite.h"

namespace zun {
namespace {

constexpr int kTiles = 3000;

void TintedTiles(benchmark::State& state) {
    // The final 0 keeps a driver already set in the environment, so a run can choose another one.
    // This has to come before the window opens.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string folder = (std::filesystem::temp_directory_path() / "zun-render-benchmark").string();
    std::filesystem::create_directories(folder + "/Sheets");
    // Every byte is 255, an opaque white sheet, so the colour seen comes from each tile's own
    // tint.
    std::vector<std::uint8_t> pixels(256 * 256 * 4, 255);
    WritePng(folder + "/Sheets/Floor.0.png", 256, 256, pixels);
    std::ofstream(folder + "/Sprites.xml") << R"(<Model><Sheets><Item File="Sheets/Floor.0.png" Size="256 256"><Sprites>
        <Item Path="Floor/Tile" Rect="4 4 60 36"/></Sprites></Item></Sheets></Model>)";
    {
        // The inner scope destroys the application and the window before the folder they were
        // given is removed.
        Application app({.data_folder = folder, .assets_folder = folder});
        app.SetSprites(std::make_unique<SpriteLibrary>(folder));
        // With vsync on, the frame time would be tied to the display's refresh instead of the work
        // done.
        auto window = Window::Open({.width = 1280, .height = 960, .vsync = false, .hidden = true});
        auto renderer = MakeGlRenderer(app.GetSprites());
        Object& root = app.GetScene().GetRoot();
        for (int i = 0; i < kTiles; ++i) {
            ObjectPtr tile = Object::Create();
            tile->AddComponent<Sprite>("", "Floor/Tile");
            // Sixty tiles to a row make fifty rows: tile 61 is column 1 of row 1, at (63.5, 50).
            tile->SetPosition({30.0 + (i % 60) * 33.5, 20.0 + (i / 60) * 30.0});
            // Cycles of 7 and 5 share no factor, so the tint repeats only every 35 tiles and
            // neighbours in a row always differ.
            tile->SetColor(Color{1, 0.5 + (i % 7) / 14.0, 0.6 + (i % 5) / 12.5, 0.7});
            tile->AttachTo(root);
        }
        DrawStats stats;
        for (auto _ : state) {
            renderer->BeginFrame(window->GetPixelSize(), Color::FromArgb(0xFF3C8FE0));
            stats = DrawScene(root, *renderer);
            renderer->EndFrame();
            // GL may queue commands and return early; waiting here puts their execution inside the
            // timed frame.
            glFinish();
        }
        // These figures come from the last frame, and stand for the others because nothing in the
        // scene changes between frames.
        state.counters["draw_calls"] = stats.draw_calls;
        state.counters["tiles"] = static_cast<double>(stats.objects_drawn);
        // The renderer is released while the window it drew to is still open.
        renderer.reset();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(TintedTiles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zun
