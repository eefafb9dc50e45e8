/*
 * Turns characters into measures and into pictures packed in one large RGBA atlas, then turns a
 * finished layout into textured quads for the renderer. Measures are cached per character as
 * fractions of the em; pictures are cached per character, kind (fill or outline) and raster size.
 * Draw rasterises what the layout needs, uploads the changed atlas rows and then sends the
 * vertices, in that order. All of it shares one FreeType face that stands at kBasePixels between
 * calls: rasterising changes the size for a moment and puts it back, since the measures read it.
 */
#include "zun/render/FontLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <tuple>

#include "zun/core/Log.h"
#include "zun/render/Renderer.h"

namespace zun {

namespace {

// Measures are taken at this em in pixels (unhinted, so they scale).
constexpr int kBasePixels = 64;
// Glyph pictures are rasterised at the smallest of these ems that is not much smaller than the em on screen, and
// scaled from it when drawn.
constexpr std::array<int, 3> kRasterPixels = {32, 64, 128};
constexpr int kAtlasSize = 2048;
// Empty pixels kept between neighbours, so that linear filtering at a picture's edge does not pick
// up the next glyph.
constexpr int kPadding = 2;

// Where a picture lies in the atlas. Sizes and offsets are in pixels of the em it was rasterised
// at, so Draw scales them by layout.size / pixels.
struct AtlasEntry {
    bool present = false;  // false: no ink (a space), or no room
    int x = 0, y = 0, width = 0, height = 0;
    int left = 0, top = 0;  // bitmap offset from the pen, y up, in base pixels
};

double Luminance(const Color& c) {
    return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}

}  // namespace

struct FontLibrary::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FT_Stroker stroker = nullptr;
    mutable std::map<char32_t, GlyphMetrics> metrics;
    // A glyph that failed or has no ink keeps its entry too, with present false, so it is not
    // tried again. References stay valid while others are inserted, as std::map does not move its
    // nodes.
    std::map<std::tuple<char32_t, bool, int>, AtlasEntry> entries;
    // Kept in memory after the upload, because a different renderer needs the whole atlas again.
    std::vector<std::uint8_t> atlas = std::vector<std::uint8_t>(static_cast<std::size_t>(kAtlasSize) * kAtlasSize * 4);
    int shelf_x = 0, shelf_y = 0, shelf_height = 0;
    int dirty_top = kAtlasSize, dirty_bottom = 0;  // rows to upload
    Renderer* renderer = nullptr;
    int texture = -1;

    // The stroker and the face belong to the library and go before it. The checks matter when the
    // constructor throws halfway: impl_ is already built then and is destroyed with some handles
    // still null.
    ~Impl() {
        if (stroker) FT_Stroker_Done(stroker);
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }

    // FreeType gives index 0 for a character the font lacks; a question mark stands in for it.
    FT_UInt Index(char32_t code) const {
        FT_UInt index = FT_Get_Char_Index(face, code);
        if (index == 0 && code != U'?') index = FT_Get_Char_Index(face, U'?');
        return index;
    }

    const AtlasEntry& Entry(char32_t code, bool outline, int pixels) {
        auto [it, inserted] = entries.try_emplace({code, outline, pixels});
        if (!inserted) return it->second;
        AtlasEntry& entry = it->second;
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
        Rasterise(entry, code, outline, pixels);
        FT_Set_Pixel_Sizes(face, 0, kBasePixels);
        return entry;
    }

    void Rasterise(AtlasEntry& entry, char32_t code, bool outline, int pixels) {
        if (FT_Load_Glyph(face, Index(code), FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING) != 0) return;
        FT_Glyph glyph = nullptr;
        if (FT_Get_Glyph(face->glyph, &glyph) != 0) return;
        if (outline) {
            // The radius is in 1/64 pixel: at an em of 64 it is 0.07 * 64 * 64 = 286.72, cut to
            // 286, or about 4.5 pixels to either side of the contour.
            FT_Stroker_Set(stroker, static_cast<FT_Fixed>(kOutlineEm * pixels * 64), FT_STROKER_LINECAP_ROUND,
                           FT_STROKER_LINEJOIN_ROUND, 0);
            FT_Glyph_Stroke(&glyph, stroker, 1);
        }
        // Success replaces glyph with the bitmap glyph and frees the old one; after a failure
        // glyph is still the old one. Either way the one FT_Done_Glyph below frees what is left.
        if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
            auto* bitmap_glyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
            const FT_Bitmap& bitmap = bitmap_glyph->bitmap;
            // Place assigns the whole entry and so zeroes left and top; they have to be set after
            // it.
            Place(entry, bitmap);
            entry.left = bitmap_glyph->left;
            entry.top = bitmap_glyph->top;
        }
        FT_Done_Glyph(glyph);
    }

    // Packs pictures left to right on shelves as high as their tallest picture. In an empty atlas
    // a 20 x 30 picture lands at (2, 2) and moves shelf_x to 22; the next shelf then starts at
    // shelf_y 34.
    void Place(AtlasEntry& entry, const FT_Bitmap& bitmap) {
        int width = static_cast<int>(bitmap.width), height = static_cast<int>(bitmap.rows);
        if (width == 0 || height == 0) return;
        if (shelf_x + width + kPadding > kAtlasSize) {
            shelf_x = 0;
            shelf_y += shelf_height + kPadding;
            shelf_height = 0;
        }
        if (shelf_y + height + kPadding > kAtlasSize) {
            LogError("Fonts: the glyph atlas is full");
            return;
        }
        entry = {true, shelf_x + kPadding, shelf_y + kPadding, width, height};
        for (int row = 0; row < height; ++row) {
            const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
            std::uint8_t* out = &atlas[(static_cast<std::size_t>(entry.y + row) * kAtlasSize + entry.x) * 4];
            for (int column = 0; column < width; ++column) {
                // White with the coverage as alpha, so that the vertex colour alone decides the
                // tint.
                out[column * 4 + 0] = out[column * 4 + 1] = out[column * 4 + 2] = 255;
                out[column * 4 + 3] = source[column];
            }
        }
        shelf_x += width + kPadding;
        shelf_height = std::max(shelf_height, height + kPadding);
        dirty_top = std::min(dirty_top, entry.y);
        dirty_bottom = std::max(dirty_bottom, entry.y + height);
    }

    void Upload(Renderer& target) {
        if (renderer != &target) {
            renderer = &target;
            texture = target.CreateTexture(kAtlasSize, kAtlasSize, atlas.data());
            dirty_top = kAtlasSize;
            dirty_bottom = 0;
        } else if (dirty_bottom > dirty_top) {
            target.UpdateTexture(texture, 0, dirty_top, kAtlasSize, dirty_bottom - dirty_top,
                                 &atlas[static_cast<std::size_t>(dirty_top) * kAtlasSize * 4]);
            dirty_top = kAtlasSize;
            dirty_bottom = 0;
        }
    }
};

std::string FontLibrary::FindPlayBold() {
    for (const char* root : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
        std::error_code error;
        if (!std::filesystem::is_directory(root, error)) continue;
        for (auto it = std::filesystem::recursive_directory_iterator(root, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            if (it->path().filename() == "Play-Bold.ttf") return it->path().string();
        }
    }
    return "";
}

FontLibrary::FontLibrary(std::string font_file) : impl_(std::make_unique<Impl>()) {
    if (font_file.empty()) font_file = FindPlayBold();
    if (font_file.empty()) throw FontError("the font Play Bold is not installed (Debian package fonts-play)");
    if (FT_Init_FreeType(&impl_->library) != 0) throw FontError("FreeType does not start");
    if (FT_New_Face(impl_->library, font_file.c_str(), 0, &impl_->face) != 0)
        throw FontError("cannot read the font " + font_file);
    FT_Set_Pixel_Sizes(impl_->face, 0, kBasePixels);
    FT_Stroker_New(impl_->library, &impl_->stroker);
}

FontLibrary::~FontLibrary() = default;

GlyphMetrics FontLibrary::GetMetrics(char32_t code) const {
    auto found = impl_->metrics.find(code);
    if (found != impl_->metrics.end()) return found->second;
    GlyphMetrics result;
    if (FT_Load_Glyph(impl_->face, impl_->Index(code), FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING) == 0) {
        const FT_GlyphSlot slot = impl_->face->glyph;
        // FreeType measures in 1/64 pixel at the base em, so 4096 units make one em: an advance of
        // 2560 becomes 0.625. The bearing's y is negated because it points up, while layout y
        // points down.
        double unit = 64.0 * kBasePixels;
        result.advance = static_cast<double>(slot->advance.x) / unit;
        result.box =
            Rect{static_cast<double>(slot->metrics.horiBearingX) / unit,
                 -static_cast<double>(slot->metrics.horiBearingY) / unit,
                 static_cast<double>(slot->metrics.width) / unit, static_cast<double>(slot->metrics.height) / unit};
    }
    impl_->metrics[code] = result;
    return result;
}

double FontLibrary::GetAscender() const {
    return static_cast<double>(impl_->face->size->metrics.ascender) / (64.0 * kBasePixels);
}

double FontLibrary::GetLineHeight() const {
    return static_cast<double>(impl_->face->size->metrics.height) / (64.0 * kBasePixels);
}

void FontLibrary::Draw(const TextLayout& layout, Renderer& renderer, const Affine& transform,
                       const DrawOptions& options) {
    if (layout.glyphs.empty() || options.alpha <= 0) return;
    // The root of the determinant is the transform's mean scale. A size of 40 at scale 1 in a 1024
    // x 768 window (letterbox 0.5) is 20 pixels on screen and takes the 32 em; 75 pixels need at
    // least 60 and take 64; beyond 160 pixels the 128 em is enlarged.
    double on_screen = layout.size * std::sqrt(std::abs(transform.Determinant())) * renderer.GetLetterbox().scale;
    int pixels = kRasterPixels.back();
    for (int candidate : kRasterPixels) {
        if (candidate >= on_screen * 0.8) {
            pixels = candidate;
            break;
        }
    }
    // Rasterise first, so that the atlas is complete when it goes up.
    for (const PlacedGlyph& glyph : layout.glyphs) {
        impl_->Entry(glyph.code, false, pixels);
        if (options.outline) impl_->Entry(glyph.code, true, pixels);
    }
    impl_->Upload(renderer);
    double scale = layout.size / pixels;
    std::vector<float> vertices;
    vertices.reserve(layout.glyphs.size() * 2 * 4 * Renderer::kGlyphVertexFloats);
    auto add = [&](const PlacedGlyph& glyph, bool outline) {
        const AtlasEntry& entry = impl_->Entry(glyph.code, outline, pixels);
        if (!entry.present) return;
        Color color = outline ? options.outline_color : glyph.color;
        if (options.grey) {
            double grey = Luminance(color);
            color = {color.a, grey, grey, grey};
        }
        auto alpha = static_cast<float>(std::clamp(color.a * options.alpha, 0.0, 1.0));
        // entry.top counts up from the baseline to the picture's upper edge, hence the minus.
        double left = glyph.pen.x + entry.left * scale, top = glyph.pen.y - entry.top * scale;
        double right = left + entry.width * scale, bottom = top + entry.height * scale;
        const Vector corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
        double u0 = static_cast<double>(entry.x) / kAtlasSize, v0 = static_cast<double>(entry.y) / kAtlasSize;
        double u1 = static_cast<double>(entry.x + entry.width) / kAtlasSize;
        double v1 = static_cast<double>(entry.y + entry.height) / kAtlasSize;
        const Vector uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        for (int i = 0; i < 4; ++i) {
            Vector screen = transform.Apply(corners[i]);
            vertices.insert(vertices.end(),
                            {static_cast<float>(screen.x), static_cast<float>(screen.y), static_cast<float>(uvs[i].x),
                             static_cast<float>(uvs[i].y), static_cast<float>(color.r), static_cast<float>(color.g),
                             static_cast<float>(color.b), alpha});
        }
    };
    // In a single pass the outline of a glyph would cover part of the fill of the one before it.
    if (options.outline)
        for (const PlacedGlyph& glyph : layout.glyphs) add(glyph, true);
    for (const PlacedGlyph& glyph : layout.glyphs) add(glyph, false);
    renderer.DrawGlyphs(impl_->texture, vertices);
}

}  // namespace zun
