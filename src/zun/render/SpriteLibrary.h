// The baked pictures: assets/Sprites.xml and its sheets. Every picture has a path ("UI/Common/Panel"), a rectangle on
// its sheet, a hot spot and optional nine-slice insets. The alpha masks are kept on the CPU for hit tests, also
// without a GPU; textures are uploaded only when a renderer exists.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zun/math/Rect.h"
#include "zun/math/Vector.h"

namespace zun {

struct Slices {
    double left = 0, top = 0, right = 0, bottom = 0;
};

struct SpriteFrame {
    std::string path;
    int sheet = -1;   // index of the sheet texture
    Rect rect;        // in sheet pixels
    Vector hot_spot;  // in picture pixels from its top-left corner
    std::optional<Slices> slices;
    Vector Size() const { return rect.Size(); }
    // Whether the picture pixel (from its top-left) is opaque enough to take a tap.
    bool IsOpaqueAt(Vector pixel) const;
    const struct SheetMask* mask = nullptr;
};

class SpriteLibrary {
public:
    // Reads <assets>/Sprites.xml and the sheets' alpha. A missing file gives an empty library and an error.
    explicit SpriteLibrary(std::string assets_folder);
    ~SpriteLibrary();

    // Nothing for an unknown path (the caller reports it).
    const SpriteFrame* Find(std::string_view path) const;
    bool Has(std::string_view path) const { return Find(path) != nullptr; }
    // The paths of pictures in a folder, sorted ("Common/Animations/BigExplosion" gives ".../0", ".../1", ...).
    std::vector<std::string> ListFolder(std::string_view folder) const;
    std::size_t GetSheetCount() const;
    // The sheets that carry a folder or a folder below it ("UI/Common" gives those of "UI/Common/HUD" too).
    std::vector<int> ListSheets(std::string_view folder) const;
    const std::string& GetSheetFile(int sheet) const;
    Vector GetSheetSize(int sheet) const;
    // RGBA pixels of a sheet, straight alpha (loaded on demand, waiting for a decoding under way).
    const std::vector<std::uint8_t>& GetSheetPixels(int sheet) const;
    // Decodes a sheet on another thread, so that a frame need not wait for it; whether its pixels are there now.
    void StartDecoding(int sheet) const;
    bool IsSheetDecoded(int sheet) const;
    // Drops a sheet's pixels once they are on the GPU; the alpha masks stay.
    void ReleaseSheetPixels(int sheet) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace zun
