/*
 * Turns baked pictures into two images for the eye, drawing both with Cairo. ComposeScene reads a
 * small statement language, paints its statements in order on one surface and hands the result
 * back as an Image. DrawContactSheet puts that scene on top, if there is one, and a grid of
 * labelled pictures below. Both go through DrawPicture, which converts an Image to a Cairo
 * surface, and end with FromSurface, which converts back, so premultiplied pixels stay inside this
 * code.
 */
#include "bake/ContactSheet.h"

#include <cairo.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include <fmt/core.h>

namespace bake {

namespace {

// Cairo draws premultiplied native-endian ARGB.
cairo_surface_t* ToSurface(const Image& image) {
    // The caller owns the returned surface and has to destroy it.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.height; ++y) {
        // Cairo chooses the stride, so each row is found through it and not through width * 4.
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.At(x, y);
            std::uint32_t a = p[3];
            // The colour is scaled by alpha and rounded down: 200 at alpha 128 is stored as 100.
            // FromSurface turns that into 199, so a round trip can lose a little on translucent
            // pixels.
            row[x] = a << 24 | (p[0] * a / 255) << 16 | (p[1] * a / 255) << 8 | (p[2] * a / 255);
        }
    }
    // The pixels were written behind Cairo's back, so it must be told before it draws from the
    // surface.
    cairo_surface_mark_dirty(surface);
    return surface;
}

// Undoes the premultiplication of ToSurface. The surface stays with the caller.
Image FromSurface(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    Image image(cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            std::uint32_t argb = row[x];
            std::uint32_t a = argb >> 24;
            std::uint8_t* p = image.At(x, y);
            for (int c = 0; c < 3; ++c) {
                // The shift is 16, 8 and 0 for c = 0, 1 and 2, which takes red, green and blue in
                // the order Image stores them.
                std::uint32_t v = (argb >> (16 - 8 * c)) & 255;
                // A fully transparent pixel has no colour to recover and would divide by zero, so
                // it becomes zero.
                p[c] = static_cast<std::uint8_t>(a ? std::min(255u, v * 255 / a) : 0);
            }
            p[3] = static_cast<std::uint8_t>(a);
        }
    }
    return image;
}

void DrawPicture(cairo_t* cairo, const Image& image, double x, double y, double scale) {
    cairo_surface_t* surface = ToSurface(image);
    cairo_save(cairo);
    // Translating before scaling keeps x and y in the caller's units; the other way round they
    // would be multiplied by scale as well.
    cairo_translate(cairo, x, y);
    cairo_scale(cairo, scale, scale);
    cairo_set_source_surface(cairo, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_GOOD);
    cairo_paint(cairo);
    cairo_restore(cairo);
    cairo_surface_destroy(surface);
}

}  // namespace

// An empty description gives an Image of width 0, which DrawContactSheet takes as "no scene".
// Unknown statements, pictures, models and mount points throw, with the offending name in the
// message.
Image ComposeScene(const std::string& description, const std::map<std::string, const Picture*>& pictures,
                   const std::map<std::string, std::string>& models) {
    if (description.empty()) return {};
    int width = 1600, height = 900;
    double origin_x = 0, origin_y = 0, last_x = 0, last_y = 0;
    std::string last;
    std::istringstream lines(description);
    std::vector<std::string> commands;
    // The surface needs its size before anything is drawn, so this pass takes out the size
    // statements and keeps the rest for later. A size may therefore stand on any line, and the
    // last one counts.
    for (std::string line; std::getline(lines, line);) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string word;
        if (!(words >> word)) continue;
        if (word == "size")
            words >> width >> height;
        else
            commands.push_back(line);
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cairo = cairo_create(surface);
    auto find = [&](const std::string& path) -> const Picture& {
        auto found = pictures.find(path);
        if (found == pictures.end()) throw std::runtime_error("the preview scene names no picture " + path);
        return *found->second;
    };
    // Statements run in the order written, so later pictures cover earlier ones.
    for (const std::string& line : commands) {
        std::istringstream words(line);
        std::string word, path;
        words >> word >> path;
        if (word == "background") {
            const Picture& picture = find(path);
            cairo_save(cairo);
            // The two axes are scaled separately, so the background fills the scene even if its
            // proportions differ. An 800 x 450 picture in a 1600 x 900 scene is doubled both ways.
            cairo_scale(cairo, static_cast<double>(width) / picture.image.width,
                        static_cast<double>(height) / picture.image.height);
            DrawPicture(cairo, picture.image, 0, 0, 1);
            cairo_restore(cairo);
        } else if (word == "origin") {
            // The second word of a statement is already in path, so here path holds the X number.
            origin_x = std::stod(path);
            words >> origin_y;
        } else if (word == "place") {
            const Picture& picture = find(path);
            std::string how;
            double a = 0, b = 0;
            words >> how >> a >> b;
            // Cells form a diamond grid: a step in b goes 30 right and 18 down, a step in a goes
            // 30 left and 18 down. With the origin at (800, 100), cell 1 2 lands on (830, 154).
            // Any word other than "cell" means plain coordinates.
            double x = how == "cell" ? origin_x + 30 * (b - a) : a;
            double y = how == "cell" ? origin_y + 18 * (a + b) : b;
            DrawPicture(cairo, picture.image, x - picture.hot_spot[0], y - picture.hot_spot[1], 1);
            // Mount statements measure from here. The hot spot's position is kept, not the
            // top-left corner, and mounting does not change it, so several pieces can be mounted
            // on one placed picture.
            last = path, last_x = x, last_y = y;
        } else if (word == "mount") {
            const Picture& picture = find(path);
            std::string on, model;
            int index = 1;
            words >> on >> model >> index;
            auto found = models.find("Models/Baked/" + model + ".xml");
            if (found == models.end()) throw std::runtime_error("the preview scene names no baked model " + model);
            pugi::xml_document document;
            document.load_string(found->second.c_str());
            // The state drawn by the last placed picture, else the first.
            pugi::xml_node states = document.child("Model").child("IsometricStates");
            pugi::xml_node state = states.find_child_by_attribute("Item", "Picture", last.c_str());
            if (!state) state = states.first_child();
            pugi::xml_node item = state.child("MountPositions").first_child();
            // The index counts from 1: index 3 takes two steps. Running past the last point leaves
            // item empty, which throws below.
            for (int i = 1; i < index && item; ++i) item = item.next_sibling();
            if (!item) throw std::runtime_error(fmt::format("{} has no mount point {}", model, index));
            double x = last_x + item.attribute("X").as_double(), y = last_y + item.attribute("Y").as_double();
            DrawPicture(cairo, picture.image, x - picture.hot_spot[0], y - picture.hot_spot[1], 1);
        } else {
            throw std::runtime_error("the preview scene has an unknown statement: " + word);
        }
    }
    cairo_destroy(cairo);
    Image image = FromSurface(surface);
    cairo_surface_destroy(surface);
    return image;
}

// With no scene the grid starts right under the margin.
Image DrawContactSheet(const std::vector<const Picture*>& pictures, const Image& scene) {
    const int cell = 180, label = 30, margin = 20;
    // Cairo draws no surface above 32767 pixels on a side: more pictures widen the sheet rather than lengthen it.
    constexpr int kLargestSide = 32767;
    const int count = static_cast<int>(pictures.size());
    int top = scene.width > 0 ? scene.height + 2 * margin : margin;
    // Without a scene, top is 20 and (32767 - 40) / 210 gives 155 rows. Up to 1705 pictures then
    // fit in 11 columns; 2000 pictures need 13 columns and 154 rows, a height of 32380.
    const int most_rows = std::max(1, (kLargestSide - top - margin) / (cell + label));
    const int columns = std::max(11, (count + most_rows - 1) / most_rows);
    int width = std::max(columns * cell + 2 * margin, scene.width + 2 * margin);
    int rows = (count + columns - 1) / columns;
    int height = top + rows * (cell + label) + margin;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cairo = cairo_create(surface);
    cairo_set_source_rgb(cairo, 0.42, 0.55, 0.70);
    cairo_paint(cairo);
    if (scene.width > 0) DrawPicture(cairo, scene, margin, margin, 1);
    cairo_select_font_face(cairo, "Play", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cairo, 11);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const Picture& picture = *pictures[i];
        int column = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        double x = margin + column * cell, y = top + row * (cell + label);
        // A darker tile shows the picture's own bounds.
        cairo_set_source_rgb(cairo, 0.36, 0.48, 0.62);
        cairo_rectangle(cairo, x + 4, y + 4, cell - 8, cell - 8);
        cairo_fill(cairo);
        // Pictures are shrunk to fit a 168-pixel box but never enlarged. One of 336 x 100 is drawn
        // at half size, 168 x 50, and centred 6 pixels from the left and 65 from the top of its
        // cell.
        double scale = std::min(1.0, (cell - 12.0) / std::max(picture.image.width, picture.image.height));
        double w = picture.image.width * scale, h = picture.image.height * scale;
        DrawPicture(cairo, picture.image, x + (cell - w) / 2, y + (cell - h) / 2, scale);
        std::string text = picture.path;
        // A long path keeps its last 27 characters after the dots, 30 in total, because the end
        // tells pictures of one folder apart.
        if (text.size() > 30) text = "..." + text.substr(text.size() - 27);
        cairo_set_source_rgb(cairo, 1, 1, 1);
        // Text is placed by its baseline; 12 and 25 below the cell put both lines inside the
        // 30-pixel label strip.
        cairo_move_to(cairo, x + 4, y + cell + 12);
        cairo_show_text(cairo, text.c_str());
        std::string size = fmt::format("{} x {}", picture.image.width, picture.image.height);
        cairo_move_to(cairo, x + 4, y + cell + 25);
        cairo_show_text(cairo, size.c_str());
    }
    cairo_destroy(cairo);
    Image image = FromSurface(surface);
    cairo_surface_destroy(surface);
    return image;
}

}  // namespace bake
