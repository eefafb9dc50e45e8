#pragma once
// The whole bake: finds the sources under art/, bakes each one on the thread pool (or takes it from the content
// cache), packs the pictures into sheets per folder and writes assets/: Sprites.xml, Sheets/, Models/Baked/, Sounds/,
// and a contact sheet of everything for looking at. Nothing is written when nothing has changed.

#include <filesystem>

namespace bake {

struct BakeOptions {
    std::filesystem::path source;  // the repository: art/ below it, the cache in .cache/bake/
    std::filesystem::path output;  // assets/
    int jobs = 3;
};

struct BakeReport {
    int sources = 0;
    int from_cache = 0;
    int pictures = 0;
    int sheets = 0;
    bool up_to_date = false;
};

BakeReport Bake(const BakeOptions& options);

}  // namespace bake
