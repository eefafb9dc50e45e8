// Reading models as the scene does at start: thousands of tiles of one model, and one big model read once.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "zun/data/Model.h"

namespace zun {
namespace {

class TilePackage {
public:
    TilePackage() {
        root_ = std::filesystem::temp_directory_path() / fmt::format("zun-bench-models-{}", ::getpid());
        std::filesystem::create_directories(root_ / "Tiles");
        std::ofstream(root_ / "Tiles/Grass.xml") << R"(<Object Script="Tile" Position="0 0">
            <Sprite Path="Tiles/Grass" Color="0xFF80C080"/><SpatialGridElement SizeI="1" SizeJ="1" State=" "/>
            <Object Name="Shadow" Render="true"><Sprite Path="Tiles/Shadow"/></Object></Object>)";
        std::string board = "<Object Script=\"Board\">";
        for (int i = 0; i < 3000; ++i)
            board += fmt::format("<Object Name=\"{}\" Extends=\"Tiles/Grass\" Position=\"{} 0\"/>", i, i);
        board += "</Object>";
        std::ofstream(root_ / "Board.xml") << board;
    }
    ~TilePackage() { std::filesystem::remove_all(root_); }
    std::string Folder() const { return root_.string(); }

private:
    std::filesystem::path root_;
};

// 3,000 tiles made from one model: each asks for the model and reads its data view.
void BM_ThreeThousandTiles(benchmark::State& state) {
    TilePackage package;
    for (auto _ : state) {
        ModelManager models({.data = package.Folder()});
        std::size_t components = 0;
        for (int i = 0; i < 3000; ++i) {
            ModelPtr tile = models.GetModel("Tiles/Grass");
            components += tile->GetData()->GetData("Components")->GetDataKeys().size();
            components += models.GetModel("Tiles/Grass/Shadow") != nullptr;
        }
        benchmark::DoNotOptimize(components);
    }
}
BENCHMARK(BM_ThreeThousandTiles)->Unit(benchmark::kMillisecond);

// One model with 3,000 children that each extend another, read from its file.
void BM_BoardOfThreeThousandChildren(benchmark::State& state) {
    TilePackage package;
    for (auto _ : state) {
        ModelManager models({.data = package.Folder()});
        benchmark::DoNotOptimize(models.GetModel("Board/2999"));
    }
}
BENCHMARK(BM_BoardOfThreeThousandChildren)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zun
