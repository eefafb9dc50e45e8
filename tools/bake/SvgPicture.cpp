/*
 * Turns the text of an SVG into a straight RGBA picture, and makes many such texts from one
 * template. ParseVariants reads names and values from a plain text, FillTemplate puts one
 * variant's values into the template, and RasteriseSvg draws the result. RasteriseSvg reads the
 * same text twice: librsvg draws it, while pugixml finds the data attributes on the root.
 * Everything that cannot be used ends in an exception, with the picture's path in it where the
 * path is known.
 */
#include "bake/SvgPicture.h"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <pugixml.hpp>

#include <cmath>
#include <sstream>
#include <stdexcept>

#include <fmt/core.h>

namespace bake {

std::vector<SvgVariant> ParseVariants(const std::string& text) {
    std::vector<SvgVariant> variants;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        SvgVariant variant;
        // Blank lines and lines whose first word starts with # give no variant.
        if (!(words >> variant.name) || variant.name[0] == '#') continue;
        std::string pair;
        while (words >> pair) {
            auto equals = pair.find('=');
            if (equals == std::string::npos) throw std::runtime_error("variant value without '=': " + pair);
            // Only the first = splits, so "link=a=b" gives the key "link" the value "a=b". A key
            // given twice keeps its last value. Words end at white space, so a value cannot hold a
            // space.
            variant.values[pair.substr(0, equals)] = pair.substr(equals + 1);
        }
        variants.push_back(std::move(variant));
    }
    return variants;
}

std::string FillTemplate(std::string text, const std::map<std::string, std::string>& values) {
    for (std::size_t at = text.find("{{"); at != std::string::npos; at = text.find("{{", at)) {
        auto end = text.find("}}", at);
        if (end == std::string::npos) throw std::runtime_error("unclosed {{ in a picture template");
        std::string key = text.substr(at + 2, end - at - 2);
        auto found = values.find(key);
        if (found == values.end()) throw std::runtime_error("no value for {{" + key + "}}");
        text.replace(at, end + 2 - at, found->second);
        // The search goes on behind the inserted value, so a {{ inside a value stays as it is and
        // a value that holds its own key cannot loop for ever.
        at += found->second.size();
    }
    return text;
}

namespace {

// Reading stops at the first thing that is not a number: "4 8" gives two numbers, "4,8" only the
// 4. A missing attribute reads as an empty text and gives none, which the caller takes as "use the
// default".
std::vector<double> Numbers(const char* text) {
    std::vector<double> numbers;
    std::istringstream in(text);
    double value = 0;
    while (in >> value) numbers.push_back(value);
    return numbers;
}

}  // namespace

Picture RasteriseSvg(const std::string& svg, const std::string& path, const std::string& group) {
    pugi::xml_document document;
    if (!document.load_string(svg.c_str())) throw std::runtime_error(path + ": not well-formed SVG");
    pugi::xml_node root = document.document_element();

    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!handle) {
        std::string message = error ? error->message : "unknown";
        if (error) g_error_free(error);
        throw std::runtime_error(path + ": " + message);
    }
    gdouble width = 0, height = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height)) {
        g_object_unref(handle);
        throw std::runtime_error(path + ": the root needs a width and height");
    }
    Picture picture;
    picture.path = path;
    picture.group = group;
    // A part of a pixel gets a whole one: a width of 31.2 makes 32 columns. The viewport below
    // keeps 31.2, so the drawing is not stretched to fill them.
    picture.image = Image(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));

    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.image.width, picture.image.height);
    cairo_t* cairo = cairo_create(surface);
    RsvgRectangle viewport{0, 0, width, height};
    bool drawn = rsvg_handle_render_document(handle, cairo, &viewport, &error);
    cairo_destroy(cairo);
    g_object_unref(handle);
    if (!drawn) {
        std::string message = error ? error->message : "unknown";
        if (error) g_error_free(error);
        cairo_surface_destroy(surface);
        throw std::runtime_error(path + ": " + message);
    }
    // Cairo may hold drawing back; the pixels may be read directly only after a flush.
    cairo_surface_flush(surface);
    // Cairo keeps premultiplied native-endian ARGB; the sheets want straight RGBA.
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < picture.image.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < picture.image.width; ++x) {
            std::uint32_t argb = row[x];
            int alpha = static_cast<int>(argb >> 24);
            std::uint8_t* out = picture.image.At(x, y);
            for (int c = 0; c < 3; ++c) {
                int premultiplied = static_cast<int>((argb >> (16 - 8 * c)) & 255);
                // Half of alpha is added to round to nearest. With alpha 128 and a stored 64, (64
                // * 255 + 64) / 128 gives 128. Alpha 0 has no colour to recover and would divide
                // by zero.
                out[c] =
                    alpha ? static_cast<std::uint8_t>(std::min(255, (premultiplied * 255 + alpha / 2) / alpha)) : 0;
            }
            out[3] = static_cast<std::uint8_t>(alpha);
        }
    }
    // The rows read above belong to the surface, so it goes only after the last of them.
    cairo_surface_destroy(surface);

    picture.hot_spot = {picture.image.width / 2, picture.image.height / 2};
    if (auto hot_spot = Numbers(root.attribute("data-hotspot").value()); !hot_spot.empty()) {
        if (hot_spot.size() != 2) throw std::runtime_error(path + ": data-hotspot needs two numbers");
        picture.hot_spot = {static_cast<int>(std::lround(hot_spot[0])), static_cast<int>(std::lround(hot_spot[1]))};
    }
    if (auto slice = Numbers(root.attribute("data-slice").value()); !slice.empty()) {
        if (slice.size() != 4) throw std::runtime_error(path + ": data-slice needs four numbers");
        std::array<int, 4> values{};
        for (int i = 0; i < 4; ++i) values[i] = static_cast<int>(std::lround(slice[i]));
        // Left and right share the width, top and bottom the height; insets that just meet are
        // accepted.
        if (values[0] + values[2] > picture.image.width || values[1] + values[3] > picture.image.height)
            throw std::runtime_error(path + ": data-slice is wider than the picture");
        picture.slice = values;
    }
    return picture;
}

}  // namespace bake
