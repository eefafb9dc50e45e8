/*
 * Does the pixel work on straight-alpha Images: copying and blending, conversion between sRGB
 * bytes and linear light, shrinking, and PNG reading and writing. Paste and Blend share one
 * clipped loop and differ only in what they do to a pixel pair. StoreLinear is the way from linear
 * premultiplied results to stored bytes. Both PNG functions rely on Image keeping its rows without
 * padding, and report failure by throwing.
 */
#include "bake/Image.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace bake {

namespace {

// Calls `pixel` with each pixel of `source` placed at (x, y) and the pixel of `target` under it, where they overlap.
template <class Pixel>
void ForEachOverlap(Image& target, const Image& source, int x, int y, Pixel pixel) {
    for (int row = 0; row < source.height; ++row) {
        // x and y may be negative or reach past the far edge: rows and columns outside the target
        // are skipped, so At is never called with a position outside it.
        int target_y = y + row;
        if (target_y < 0 || target_y >= target.height) continue;
        for (int column = 0; column < source.width; ++column) {
            int target_x = x + column;
            if (target_x < 0 || target_x >= target.width) continue;
            pixel(source.At(column, row), target.At(target_x, target_y));
        }
    }
}

}  // namespace

void Image::Paste(const Image& source, int x, int y) {
    ForEachOverlap(*this, source, x, y,
                   [](const std::uint8_t* top, std::uint8_t* bottom) { std::copy_n(top, 4, bottom); });
}

void Image::Blend(const Image& source, int x, int y) {
    ForEachOverlap(*this, source, x, y, [](const std::uint8_t* top, std::uint8_t* bottom) {
        float top_alpha = top[3] / 255.0f;
        float bottom_alpha = bottom[3] / 255.0f;
        // The top covers its own share and the bottom shows through the rest. White at alpha 128
        // over opaque black gives colour 128 and alpha 255.
        float alpha = top_alpha + bottom_alpha * (1 - top_alpha);
        for (int c = 0; c < 3; ++c) {
            // The weighted sum is premultiplied, so it is divided by the new alpha to be straight
            // again. Where both pixels are fully transparent that would be 0 / 0, and the colour
            // is set to 0.
            float value = alpha > 0 ? (top[c] * top_alpha + bottom[c] * bottom_alpha * (1 - top_alpha)) / alpha : 0;
            bottom[c] = static_cast<std::uint8_t>(std::lround(value));
        }
        bottom[3] = static_cast<std::uint8_t>(std::lround(alpha * 255));
    });
}

float SrgbToLinear(float value) {
    // The sRGB curve is a straight line near black and a power above it. LinearToSrgb is its
    // inverse, with the threshold given on the linear side.
    return value <= 0.04045f ? value / 12.92f : std::pow((value + 0.055f) / 1.055f, 2.4f);
}

float LinearToSrgb(float value) {
    // Values brighter than white are cut off here, so callers such as StoreLinear may pass colours
    // above 1.
    value = std::clamp(value, 0.0f, 1.0f);
    return value <= 0.0031308f ? value * 12.92f : 1.055f * std::pow(value, 1 / 2.4f) - 0.055f;
}

glm::vec3 LinearColour(std::uint32_t rgb) {
    // 0x3C8FE0 splits into 60, 143 and 224 before each is scaled to 0..1.
    return {SrgbToLinear(((rgb >> 16) & 255) / 255.0f), SrgbToLinear(((rgb >> 8) & 255) / 255.0f),
            SrgbToLinear((rgb & 255) / 255.0f)};
}

void StoreLinear(std::uint8_t* pixel, glm::vec4 premultiplied) {
    float alpha = std::clamp(premultiplied.w, 0.0f, 1.0f);
    for (int c = 0; c < 3; ++c) {
        // Colour is divided by coverage before the sRGB curve, because the curve is not linear and
        // would give another result on premultiplied values. A premultiplied 0.25 at coverage 0.5
        // is 0.5 straight and is stored as 188, with alpha 128.
        float straight = alpha > 0 ? premultiplied[c] / premultiplied.w : 0;
        pixel[c] = static_cast<std::uint8_t>(std::lround(LinearToSrgb(straight) * 255));
    }
    pixel[3] = static_cast<std::uint8_t>(std::lround(alpha * 255));
}

Image ScaleDown(const Image& source, int max_side) {
    int side = std::max(source.width, source.height);
    // A picture that already fits is returned unchanged; nothing is ever enlarged.
    if (side <= max_side) return source;
    double factor = static_cast<double>(max_side) / side;
    // The lower limit of 1 keeps thin pictures alive: 1000 x 2 with max_side 250 has factor 0.25
    // and becomes 250 x 1, not 250 x 0.
    Image result(std::max(1, static_cast<int>(source.width * factor)),
                 std::max(1, static_cast<int>(source.height * factor)));
    // A box filter over the source pixels that fall into each target pixel, weighted by alpha.
    for (int y = 0; y < result.height; ++y) {
        int y0 = static_cast<int>(y / factor);
        // Each box covers at least one source row, so count does not stay 0 through rounding. At
        // factor 0.25, target row 3 reads source rows 12 to 15.
        int y1 = std::max(y0 + 1, static_cast<int>((y + 1) / factor));
        for (int x = 0; x < result.width; ++x) {
            int x0 = static_cast<int>(x / factor);
            int x1 = std::max(x0 + 1, static_cast<int>((x + 1) / factor));
            double sum[4] = {};
            int count = 0;
            for (int sy = y0; sy < std::min(y1, source.height); ++sy) {
                for (int sx = x0; sx < std::min(x1, source.width); ++sx) {
                    const std::uint8_t* p = source.At(sx, sy);
                    for (int c = 0; c < 3; ++c) sum[c] += p[c] * p[3];
                    sum[3] += p[3];
                    ++count;
                }
            }
            std::uint8_t* out = result.At(x, y);
            // Weighting by alpha keeps the hidden colour of transparent pixels out of the edges. A
            // box of one opaque pixel of value 200 and one transparent pixel gives colour 200 and
            // alpha 127.
            for (int c = 0; c < 3; ++c) out[c] = sum[3] > 0 ? static_cast<std::uint8_t>(sum[c] / sum[3]) : 0;
            out[3] = count > 0 ? static_cast<std::uint8_t>(sum[3] / count) : 0;
        }
    }
    return result;
}

namespace {

struct FileCloser {
    // Closes the file on each way out of WritePng, the throwing ones included. unique_ptr does not
    // call it for a null pointer.
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

void WritePng(const std::filesystem::path& path, const Image& image, int compression) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) throw std::runtime_error("cannot write " + path.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point with a non-zero result. Its structures
    // are released here and the error goes on as an exception.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot encode " + path.string());
    }
    png_init_io(png, file.get());
    png_set_compression_level(png, compression);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) png_write_row(png, image.At(0, y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

Image ReadPng(const std::filesystem::path& path) {
    png_image reader{};
    reader.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&reader, path.c_str()))
        throw std::runtime_error("cannot read " + path.string());
    // Asking for RGBA makes libpng convert other PNG layouts, such as palette or grey, to four
    // bytes a pixel. It has to be set between the two read calls; the size for the buffer comes
    // from the first.
    reader.format = PNG_FORMAT_RGBA;
    Image image(static_cast<int>(reader.width), static_cast<int>(reader.height));
    // A row stride of 0 means tightly packed rows, which is how Image lays out its pixels.
    if (!png_image_finish_read(&reader, nullptr, image.pixels.data(), 0, nullptr)) {
        png_image_free(&reader);
        throw std::runtime_error("cannot decode " + path.string());
    }
    return image;
}

}  // namespace bake
