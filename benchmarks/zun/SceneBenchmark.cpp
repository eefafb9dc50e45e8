// The scene's frame without drawing: 10,000 objects of which 1,000 animate (half with a per-frame callback, half with
// a cyclic timeline) must update in under 0.5 ms; and 3,000 tiles of one model must be made quickly at start.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <span>

#include "zun/animation/CustomUpdate.h"
#include "zun/animation/Timeline.h"
#include "zun/scene/Application.h"
#include "zun/scene/Object.h"
#include "zun/scene/Scene.h"

namespace zun {
namespace {

// 100 groups of 100 give 10,000 items; every tenth animates, which makes 1,000, split evenly
// between the two kinds of animation.
constexpr int kGroups = 100;
constexpr int kPerGroup = 100;
constexpr int kAnimateEvery = 10;
constexpr double kFrame = 1.0 / 60;

// A data folder of its own, removed afterwards.
class BenchmarkFolder {
public:
    BenchmarkFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zun-bench-XXXXXX").string();
        // mkdtemp replaces the X's inside the string's own buffer, so the pattern holds the real
        // path once it succeeds.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
    }
    ~BenchmarkFolder() {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    void Write(const std::string& relative, std::string_view content) const {
        std::filesystem::path file = std::filesystem::path(path_) / relative;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the content is written out
        // before a caller goes on to read it.
        std::ofstream(file) << content;
    }
    const std::string& GetPath() const { return path_; }

private:
    std::string path_;
};

// The application keeps working from the folder's path, so callers declare the folder first and it
// is removed last.
std::unique_ptr<Application> MakeApplication(const BenchmarkFolder& folder) {
    Application::Settings settings;
    settings.data_folder = folder.GetPath();
    settings.assets_folder = folder.GetPath() + "/assets";
    settings.audio = false;
    return std::make_unique<Application>(settings);
}

// The index counts animated objects only: items 0, 10, 20 arrive as 0, 1, 2, so even ones get the
// callback and odd ones the timeline.
void Animate(Object& object, int index) {
    if (index % 2 == 0) {
        // A plain pointer is enough, since the callback belongs to a component of this same
        // object; an owning one would have the object hold itself.
        Object* raw = &object;
        object.AddComponent<CustomUpdate>("", [raw](double dt) {
            Vector position = raw->GetPosition();
            // At 10 units a second, a frame of 1/60 s moves x by about 0.17, onward from wherever
            // the object stands.
            raw->SetPosition({position.x + dt * 10, position.y});
        });
        return;
    }
    Object* raw = &object;
    auto timeline = object.AddComponent<Timeline>("");
    // The setter writes absolute positions, replacing the one the item was given. The last tween
    // ends at the starting point (0, 0), so the cycle repeats without a jump.
    timeline->BindSetter([raw](std::span<const double> values) {
                raw->SetPosition({values[0], values[1]});
            })
        .Tween(0, {0, 0})
        .Tween(1, {100, 50}, Easing::SineInOut)
        .Tween(1, {0, 0}, Easing::QuadOut)
        .SetCyclic(true);
}

void SceneUpdateOfTenThousandObjects(benchmark::State& state) {
    BenchmarkFolder folder;
    auto app = MakeApplication(folder);
    Scene& scene = app->GetScene();
    int index = 0;
    for (int group = 0; group < kGroups; ++group) {
        ObjectPtr parent = Object::Create("group");
        parent->AttachTo(scene.GetRoot());
        for (int i = 0; i < kPerGroup; ++i, ++index) {
            ObjectPtr object = Object::Create("item");
            object->SetPosition({static_cast<double>(i), static_cast<double>(group)});
            object->AttachTo(*parent);
            if (index % kAnimateEvery == 0) Animate(*object, index / kAnimateEvery);
        }
    }
    // One frame runs untimed, so that work done only on the first frame stays out of the
    // measurement.
    scene.Frame(kFrame, nullptr);
    for (auto _ : state) scene.Frame(kFrame, nullptr);
    // The index has reached 10,000 here; the 100 group parents are not in the figure.
    state.counters["objects"] = static_cast<double>(index);
}
BENCHMARK(SceneUpdateOfTenThousandObjects)->Unit(benchmark::kMicrosecond);

void CreateThreeThousandTiles(benchmark::State& state) {
    BenchmarkFolder folder;
    // Each tile is an object with one child, so an iteration makes 6,000 objects besides the
    // layer.
    folder.Write("Bench/Tile.xml", R"(<Object Position="30 18" Scale="1" Alpha="1" Render="true">
  <Rectangle Rect="-30 -18 60 36"/>
  <Object Name="Shade" Position="0 2" Alpha="0.5"/>
</Object>)");
    // The variable is not named again, but it must stay alive: only this application was given the
    // folder that holds the tile's model.
    auto app = MakeApplication(folder);
    for (auto _ : state) {
        // The layer never joins the scene, and its pointer is dropped at the end of each
        // iteration, inside the timed loop.
        ObjectPtr layer = Object::Create("layer");
        for (int i = 0; i < 3000; ++i) CreateObject("Bench/Tile")->AttachTo(*layer);
        benchmark::DoNotOptimize(layer);
    }
}
BENCHMARK(CreateThreeThousandTiles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zun
