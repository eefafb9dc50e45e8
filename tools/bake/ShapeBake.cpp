/*
 * Turns the text of one shape source into pictures and model XML, gathered in a single Baked value
 * that BakeShape fills and returns. The settings are read once, then each variant and level gets
 * its own Shape and its own base path. A shape with animation frames goes to BakeFrames; any other
 * is rendered per direction, with the results held as State records until ModelXml writes them
 * out. Each view takes its pivot from PivotOf, and mounts and points are projected through the
 * view that drew the picture, so pictures and coordinates agree.
 */
#include "bake/ShapeBake.h"

#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <sstream>

#include <fmt/core.h>
#include <glm/geometric.hpp>

#include "bake/Shape.h"
#include "bake/ShapeRenderer.h"

namespace bake {

// The multiplication comes first so that only the final half degree is cut off: direction 3 gives
// 135 / 2 = 67, where 45 / 2 taken first would give 66.
int PresetDegrees(int direction) {
    return direction * 45 / 2;
}

namespace {

// Rounds to two decimals for the XML. A value such as -0.004 rounds to negative zero, which
// compares equal to 0 and is then replaced by plain 0.
std::string Number(double value) {
    double rounded = std::round(value * 100) / 100;
    if (rounded == 0) rounded = 0;  // no "-0"
    return fmt::format("{}", rounded);
}

std::string Pair(glm::vec2 value) {
    return Number(value.x) + " " + Number(value.y);
}

// The shape point that lands on the unit's own position: its pivot, moved by half a cell along each even side of the
// footprint, since an element of even size has its centre half a cell further along that axis than its position.
glm::vec3 PivotOf(const Shape& shape, const ShapeSettings& settings, const glm::mat3& rotation) {
    // at() throws when the entry is absent, so a shape must carry a pivot by the time it gets
    // here, even if its source names none.
    glm::vec3 pivot = shape.points.at("pivot");
    // The test for more than 0 is needed because 0 is even too, and 0 means no footprint. A 2 by 3
    // footprint gives the shift (-0.5, 0, 0).
    glm::vec3 shift(settings.footprint_i % 2 == 0 && settings.footprint_i > 0 ? -0.5f : 0.0f,
                    settings.footprint_j % 2 == 0 && settings.footprint_j > 0 ? -0.5f : 0.0f, 0.0f);
    // The shift lies along the grid's axes while the pivot is in shape space. The transpose of a
    // rotation is its inverse, so once the view turns the shape the shift is back along the grid,
    // the same for every direction.
    return pivot + glm::transpose(rotation) * shift;
}

// Splits at each "->", so "Visual->States" gives "Visual" and "States". The rest after the last
// separator is added even when empty, so there is at least one part.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = path.find("->"); at != std::string::npos; at = path.find("->", start)) {
        parts.push_back(path.substr(start, at - start));
        start = at + 2;
    }
    parts.push_back(path.substr(start));
    return parts;
}

// What one direction leaves behind for the model: the rendered picture's path and hot spot, and
// the mounts and points as screen offsets from that direction's view.
struct State {
    int direction;
    std::string picture;
    glm::ivec2 hot_spot;
    std::vector<glm::vec2> mounts;
    std::map<std::string, glm::vec2> points;
    std::vector<std::string> motion;  // the pictures of a shape in motion, the state's own first; empty: none
};

// Goes over the states twice, first for the table of angles, anchors and points, then for the
// nested child objects. The ChildName in the table must spell the path of those objects, so both
// are made from settings.states and the direction number.
std::string ModelXml(const ShapeSettings& settings, const std::vector<State>& states, const std::string& menu,
                     glm::ivec2 menu_hot_spot) {
    std::string xml = fmt::format("<Model Directions=\"{}\"", settings.directions);
    if (settings.footprint_i > 0)
        xml += fmt::format(" Footprint=\"{} {}\"", settings.footprint_i, settings.footprint_j);
    xml += ">\n  <IsometricStates>\n";
    for (const State& state : states) {
        // Platforms give the preset angle, which the game maps to the screen; modules use theirs as it is.
        double angle = settings.screen_angles ? DirectionScreenAngle(state.direction)
                                              : PresetDegrees(state.direction) * std::numbers::pi / 180;
        // Preset angles are written in radians: direction 2 is 45 degrees, about 0.785. A shape
        // with a single direction gets 0 whichever kind of angle is chosen.
        xml += fmt::format("    <Item Angle=\"{}\" ChildName=\"{}->{}\" Picture=\"{}\" Anchor=\"{} {}\">\n",
                           settings.directions == 1 ? 0.0 : angle, settings.states, state.direction, state.picture,
                           state.hot_spot.x, state.hot_spot.y);
        xml += "      <MountPositions _array=\"true\">\n";
        for (glm::vec2 mount : state.mounts)
            xml += fmt::format("        <Item X=\"{}\" Y=\"{}\"/>\n", Number(mount.x), Number(mount.y));
        xml += "      </MountPositions>\n      <Points";
        // Point names become attribute names, so they must be valid as such. The map keeps them
        // sorted, which makes the output order stable.
        for (const auto& [name, point] : state.points) xml += fmt::format(" {}=\"{}\"", name, Pair(point));
        xml += "/>\n    </Item>\n";
    }
    xml += "  </IsometricStates>\n";
    if (!menu.empty())
        xml += fmt::format("  <Menu Path=\"{}\" Anchor=\"{} {}\"/>\n", menu, menu_hot_spot.x, menu_hot_spot.y);
    // The state children, ready to be extended by a platform or module model.
    auto parts = SplitPath(settings.states);
    // Grows by two spaces for each opened object and is cut back before each closing tag, so the
    // pairs line up: with two parts they stand at 2 and 4 spaces, and the states at 6.
    std::string indent = "  ";
    for (const std::string& part : parts) {
        xml += fmt::format("{}<Object Name=\"{}\">\n", indent, part);
        indent += "  ";
    }
    for (const State& state : states) {
        // With several directions every child starts hidden; a lone one stays visible. The hot
        // spot goes into the object's anchor, so the sprite's own is left at 0 0.
        xml += fmt::format("{}<Object Name=\"{}\"{} Anchor=\"{} {}\"><Sprite Path=\"{}\" HotSpot=\"0 0\"/>", indent,
                           state.direction, settings.directions == 1 ? "" : " Visible=\"false\"", state.hot_spot.x,
                           state.hot_spot.y, state.picture);
        if (!state.motion.empty()) {
            // Still until the unit moves, unless the shape runs all the time.
            xml += fmt::format("<TextureAnimation FPS=\"{}\" Cyclic=\"true\" Enabled=\"{}\"><Frames _array=\"true\">",
                               settings.motion_fps, settings.motion_running ? "true" : "false");
            for (const std::string& picture : state.motion) xml += fmt::format("<Item Texture=\"{}\"/>", picture);
            xml += "</Frames></TextureAnimation>";
        }
        xml += "</Object>\n";
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        indent.resize(indent.size() - 2);
        xml += indent + "</Object>\n";
    }
    xml += "</Model>\n";
    return xml;
}

}  // namespace

namespace {

// A named menu picture goes onto the sheets of its folder cut to three names
// ("UI/Common/HighResolutionComponents"), so that the large pictures of all units load together, apart from the game's.
std::string MenuGroup(const std::string& name) {
    // The file name is dropped first, so "A/B/C/D/pic" is cut from "A/B/C/D" to "A/B/C". A folder
    // of three names or fewer is kept whole, and a name without a slash is its own group.
    std::size_t last = name.rfind('/');
    std::string folder = last == std::string::npos ? name : name.substr(0, last);
    std::size_t at = 0;
    // Looks for the third slash. Later rounds start one past the last hit, or they would find the
    // same slash again; the loop stops early when there are no more.
    for (int part = 0; part < 3 && at != std::string::npos; ++part) at = folder.find('/', at + (part > 0 ? 1 : 0));
    return at == std::string::npos ? folder : folder.substr(0, at);
}

// Returns the low corner of the box's extent on screen and writes the other to high. All eight
// corners are projected, because which of them lies outermost depends on how the view is turned.
glm::vec2 ScreenLow(const ShapeView& view, const Bounds& bounds, glm::vec2& high) {
    glm::vec2 low(1e9f);
    high = glm::vec2(-1e9f);
    // Each bit of the number picks low or high on one axis: corner 5 is high x, low y, high z.
    for (int corner = 0; corner < 8; ++corner) {
        glm::vec3 p((corner & 1) ? bounds.high.x : bounds.low.x, (corner & 2) ? bounds.high.y : bounds.low.y,
                    (corner & 4) ? bounds.high.z : bounds.low.z);
        low = glm::min(low, ScreenOffset(view, p));
        high = glm::max(high, ScreenOffset(view, p));
    }
    return low;
}

// An animation: one fixed view per frame, all framed alike, and a model whose only state plays them.
void BakeFrames(const std::string& text, const std::string& variant, int level, const std::string& base,
                const std::string& group, const ShapeSettings& settings, ThreadPool& pool, Baked& baked) {
    // All frames are built before any is rendered, since the common frame is the union of their
    // bounds and is known only after the last one.
    std::vector<Shape> shapes;
    Bounds frame;
    for (int f = 0; f < settings.frames; ++f) {
        shapes.push_back(BuildShape(text, variant, level, f));
        frame.Add(shapes.back().GetBounds());
    }
    glm::ivec2 hot_spot{0};
    for (int f = 0; f < settings.frames; ++f) {
        ShapeView view;
        view.pivot = PivotOf(shapes[f], settings, view.rotation);
        view.frame = frame;
        view.outline = settings.outline;
        view.scale = settings.scale;
        RenderedShape rendered = RenderShape(shapes[f], view, pool);
        // The last frame's value is kept and written as the one anchor for the whole animation,
        // which relies on the frames sharing their framing and pivot.
        hot_spot = rendered.hot_spot;
        baked.pictures.push_back({fmt::format("{}/{}", base, f),
                                  group,
                                  std::move(rendered.image),
                                  {rendered.hot_spot.x, rendered.hot_spot.y}});
    }
    std::string xml = fmt::format("<Model Directions=\"1\" Frames=\"{}\"", settings.frames);
    if (settings.footprint_i > 0)
        xml += fmt::format(" Footprint=\"{} {}\"", settings.footprint_i, settings.footprint_j);
    xml += ">\n";
    auto parts = SplitPath(settings.states);
    std::string indent = "  ";
    for (const std::string& part : parts) {
        xml += fmt::format("{}<Object Name=\"{}\">\n", indent, part);
        indent += "  ";
    }
    // The sprite starts on picture 0, while the animation is given only the base path, under which
    // the frames are numbered from 0.
    xml += fmt::format(
        "{}<Object Name=\"0\" Anchor=\"{} {}\"><Sprite Path=\"{}/0\" HotSpot=\"0 0\"/>"
        "<SpriteAnimation Path=\"{}\" FPS=\"{}\" Cyclic=\"true\"/></Object>\n",
        indent, hot_spot.x, hot_spot.y, base, base, settings.fps);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        indent.resize(indent.size() - 2);
        xml += indent + "</Object>\n";
    }
    xml += "</Model>\n";
    baked.files.push_back({"Models/Baked/" + base + ".xml", xml});
}

}  // namespace

Baked BakeShape(const std::string& text, const std::string& path, ThreadPool& pool) {
    ShapeSettings settings = ReadShapeSettings(text);
    const std::string group = settings.sheet.empty() ? path : settings.sheet;
    Baked baked;
    // No variants becomes one empty name, so the loop below still runs once and adds nothing to
    // the path.
    std::vector<std::string> variants = settings.variants.empty() ? std::vector<std::string>{""} : settings.variants;
    for (const std::string& variant : variants) {
        for (int level = 1; level <= settings.levels; ++level) {
            // For path "Units/Tank", variant "red" and level 2 of 3 this is "Units/Tank/red/2";
            // with no variant and one level it is just the path.
            std::string base =
                path + (variant.empty() ? "" : "/" + variant) + (settings.levels > 1 ? fmt::format("/{}", level) : "");
            if (settings.frames > 0) {
                BakeFrames(text, variant, level, base, group, settings, pool, baked);
                // BakeFrames has already added its own model file, so the directions, menu picture
                // and ModelXml are skipped.
                continue;
            }
            Shape shape = BuildShape(text, variant, level);
            // A shape in motion: its later frames, all framed like the first so that they share its hot spot.
            std::vector<Shape> motion;
            std::optional<Bounds> motion_frame;
            // Frame 0 is the shape already built, so the extra ones start at 1 and a single motion
            // frame adds nothing. Without motion the optional stays empty, and so does the view's
            // frame.
            if (settings.motion_frames > 1 && settings.directions > 1) {
                motion_frame = shape.GetBounds();
                for (int f = 1; f < settings.motion_frames; ++f) {
                    motion.push_back(BuildShape(text, variant, level, f));
                    motion_frame->Add(motion.back().GetBounds());
                }
            }
            std::vector<State> states;
            for (int direction = 0; direction < settings.directions; ++direction) {
                ShapeView view;
                if (settings.directions > 1) view.rotation = DirectionRotation(direction);
                // Must follow the rotation, which PivotOf needs to turn the footprint shift.
                view.pivot = PivotOf(shape, settings, view.rotation);
                view.frame = motion_frame;
                view.outline = settings.outline;
                view.scale = settings.scale;
                RenderedShape rendered = RenderShape(shape, view, pool);
                State state{direction,
                            settings.directions > 1 ? fmt::format("{}/{}", base, direction) : base,
                            rendered.hot_spot,
                            {},
                            {}};
                // Mounts must be numbered from 1 without gaps, as the search ends at the first one
                // absent. That keeps list position and number in step: entry 0 is mount1.
                for (int mount = 1; mount <= 4; ++mount) {
                    auto found = shape.points.find(fmt::format("mount{}", mount));
                    if (found == shape.points.end()) break;
                    state.mounts.push_back(ScreenOffset(view, found->second));
                }
                for (const auto& [name, point] : shape.points) {
                    // Names beginning with "mount" are kept out of the general points, whatever
                    // follows the word.
                    if (name != "pivot" && !name.starts_with("mount")) state.points[name] = ScreenOffset(view, point);
                }
                baked.pictures.push_back(
                    {state.picture, group, std::move(rendered.image), {rendered.hot_spot.x, rendered.hot_spot.y}});
                if (!motion.empty()) state.motion.push_back(state.picture);
                for (std::size_t f = 0; f < motion.size(); ++f) {
                    // The view is reused unchanged, so the pivot, frame and scale are those of the
                    // state's first picture.
                    RenderedShape moved = RenderShape(motion[f], view, pool);
                    // The offset of one matches the frame number: direction 3 has its own picture
                    // at "3" under the base, then "3/1", "3/2" and so on.
                    std::string picture = fmt::format("{}/{}", state.picture, f + 1);
                    baked.pictures.push_back(
                        {picture, group, std::move(moved.image), {moved.hot_spot.x, moved.hot_spot.y}});
                    state.motion.push_back(std::move(picture));
                }
                states.push_back(std::move(state));
            }
            std::string menu;
            glm::ivec2 menu_hot_spot{0};
            if (settings.menu_size > 0) {
                ShapeView view;
                // The remainder keeps the direction within 0 to 15. A fixed shape keeps the view's
                // default rotation, as in its game picture.
                if (settings.directions > 1) view.rotation = DirectionRotation(settings.menu_direction % 16);
                view.pivot = PivotOf(shape, settings, view.rotation);
                glm::vec2 high;
                // Measured before the view's scale is changed below, so that the scale can be
                // worked out from this size.
                glm::vec2 low = ScreenLow(view, shape.GetBounds(), high);
                const float larger = std::max(high.x - low.x, high.y - low.y);
                // Named menu pictures replace "<base>/Menu"; one picture may go by several names, and a name with a
                // size of its own is drawn once more at that size.
                std::vector<std::string> names = shape.menu_names;
                if (names.empty()) names.push_back(base + "/Menu");
                // Holds one rendering per size, so names that share a size are drawn once. The
                // scale leaves out 4 pixels of the size: for size 260 and a larger side of 64 it
                // is 256 / 64 = 4.
                std::map<int, RenderedShape> by_size;
                for (const std::string& name : names) {
                    const auto own = shape.menu_name_sizes.find(name);
                    const int size = own == shape.menu_name_sizes.end() ? settings.menu_size : own->second;
                    auto rendered = by_size.find(size);
                    if (rendered == by_size.end()) {
                        // Scale so that the larger side of the picture is the asked size.
                        view.scale = static_cast<float>(size - 4) / larger;
                        rendered = by_size.emplace(size, RenderShape(shape, view, pool)).first;
                    }
                    // The model refers to the first name only; the others just add pictures.
                    if (menu.empty()) {
                        menu = name;
                        menu_hot_spot = rendered->second.hot_spot;
                    }
                    // The image is copied here, not moved, because a later name of the same size
                    // may take it from the map again.
                    baked.pictures.push_back({name,
                                              shape.menu_names.empty() ? group : MenuGroup(name),
                                              rendered->second.image,
                                              {rendered->second.hot_spot.x, rendered->second.hot_spot.y}});
                }
            }
            baked.files.push_back({"Models/Baked/" + base + ".xml", ModelXml(settings, states, menu, menu_hot_spot)});
        }
    }
    return baked;
}

}  // namespace bake
