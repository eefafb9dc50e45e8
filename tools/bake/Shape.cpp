/*
 * Turns the text of a shape description into a tree of solids, and tells for a point the signed
 * distance to the surface (negative inside) and the material there. BuildShape first puts the
 * variant's values in place of each $name; Builder then runs the lines like a small program with
 * names, loops and branches, appending nodes that refer to each other by index. Boxes round the
 * nodes come last, from the leaves up, and EvaluateNode uses them to skip children too far away to
 * matter. ReadShapeSettings goes through the same text separately for the settings lines, which
 * Builder steps over.
 */
#include "bake/Shape.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <sstream>
#include <stdexcept>

#include <fmt/core.h>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>

#include "bake/Noise.h"

namespace bake {

// The box grows just enough to hold p and never shrinks, so the order in which points arrive does
// not matter.
void Bounds::Add(glm::vec3 p) {
    low = glm::min(low, p);
    high = glm::max(high, p);
}

// An empty box adds nothing: a group whose branches and loops produced no primitives leaves its
// parent's box as it was.
void Bounds::Add(const Bounds& other) {
    if (other.IsEmpty()) return;
    Add(other.low);
    Add(other.high);
}

// Zero inside the box, otherwise the straight distance to its nearest face, edge or corner. Per
// axis at most one of low - p and p - high is above zero: for a box from 0 to 2, x = 5 gives
// max(-5, 3) = 3. No solid within the box can be nearer than this, which is what lets EvaluateNode
// skip children.
float Bounds::Distance(glm::vec3 p) const {
    glm::vec3 outside = glm::max(glm::max(low - p, p - high), glm::vec3(0.0f));
    return glm::length(outside);
}

// Names must match exactly, in lower case. An unknown one gives nullopt rather than an exception,
// so that the caller can report it with the line number.
std::optional<Material> MaterialByName(const std::string& name) {
    static const std::map<std::string, Material> materials = {
        {"hull", Material::Hull},
        {"steel", Material::Steel},
        {"dark", Material::Dark},
        {"blue", Material::Blue},
        {"orange", Material::Orange},
        {"glow", Material::Glow},
        {"redliquid", Material::RedLiquid},
        {"greenliquid", Material::GreenLiquid},
        {"blueliquid", Material::BlueLiquid},
        {"grass", Material::Grass},
        {"rock", Material::Rock},
        {"leaf", Material::Leaf},
        {"glass", Material::Glass},
        {"wood", Material::Wood},
        {"lilac", Material::Lilac},
        {"snow", Material::Snow},
        {"rust", Material::Rust},
        {"bone", Material::Bone},
        {"murk", Material::Murk},
        {"violet", Material::Violet},
        {"island", Material::Island},
    };
    auto found = materials.find(name);
    if (found == materials.end()) return std::nullopt;
    return found->second;
}

std::optional<IslandTop> IslandTopByName(const std::string& name) {
    static const std::map<std::string, IslandTop> tops = {
        {"grass", IslandTop::Grass}, {"lush", IslandTop::Lush}, {"semi", IslandTop::Semi}, {"dry", IslandTop::Dry},
        {"sand", IslandTop::Sand},   {"snow", IslandTop::Snow}, {"moss", IslandTop::Moss}, {"lawn", IslandTop::Lawn},
    };
    auto found = tops.find(name);
    if (found == tops.end()) return std::nullopt;
    return found->second;
}

// ---- Distances ----

namespace {

// Squared length, so that ConeDistance can compare two candidates and take a single root at the
// end.
float Dot2(glm::vec2 v) {
    return glm::dot(v, v);
}

// The box is shrunk by round and the result then swelled by it, so rounding keeps the outer size.
// With half 1 and round 0.25, a point at x = 2 gives q.x = 2 - 0.75 = 1.25, and 1.25 - 0.25 = 1.
// Round must not exceed the smallest half size, which Primitive sees to. The first term counts
// outside the box, the min term inside it.
float BoxDistance(glm::vec3 p, glm::vec3 half, float round) {
    glm::vec3 q = glm::abs(p) - (half - glm::vec3(round));
    return glm::length(glm::max(q, glm::vec3(0.0f))) + std::min(std::max(q.x, std::max(q.y, q.z)), 0.0f) - round;
}

// The same method as for the box, in the plane of distance from the axis and height, since the
// solid looks alike from all round z.
float CylinderDistance(glm::vec3 p, float radius, float half_height, float round) {
    glm::vec2 d(glm::length(glm::vec2(p.x, p.y)) - radius + round, std::abs(p.z) - half_height + round);
    return std::min(std::max(d.x, d.y), 0.0f) + glm::length(glm::max(d, glm::vec2(0.0f))) - round;
}

// r1 is the radius at the bottom (z = -h), r2 the one at the top. ca leads from the nearer cap, cb
// from the nearest point of the slanted side, and the shorter of the two wins. For r1 = 2, r2 = 0,
// h = 1 the centre has ca = (0, -1) and cb = (-0.5, -0.5), so the result is -sqrt(0.5), about
// -0.71. The sign is negative just where the point lies within both the side and the caps.
float ConeDistance(glm::vec3 p, float r1, float r2, float h) {
    glm::vec2 q(glm::length(glm::vec2(p.x, p.y)), p.z);
    glm::vec2 k1(r2, h);
    glm::vec2 k2(r2 - r1, 2 * h);
    glm::vec2 ca(q.x - std::min(q.x, q.y < 0 ? r1 : r2), std::abs(q.y) - h);
    glm::vec2 cb = q - k1 + k2 * std::clamp(glm::dot(k1 - q, k2) / Dot2(k2), 0.0f, 1.0f);
    float sign = cb.x < 0 && ca.y < 0 ? -1.0f : 1.0f;
    return sign * std::sqrt(std::min(Dot2(ca), Dot2(cb)));
}

// A slab that fills its rectangle at the top, its rim rounded and gently wavy, whose upright sides noise pushes inwards
// and which narrows, ever faster, towards a rough point below. The top only ever grows past its rectangle (bar the very
// corners, which are rounded off), so the grass covers the whole footprint.
float IslandDistance(glm::vec3 p, float half_x, float half_y, float depth, std::uint32_t seed) {
    // Depth below the top as a fraction: with depth 10, z = -4 gives 0.4. Points above the top
    // count as 0 and points below the full depth as 1.
    float t = std::clamp(-p.z / depth, 0.0f, 1.0f);
    // Upright walls first, then a slope that narrows it as far as the view allows: the rays fall 0.94 cells along an
    // axis per cell down, and a side that recedes faster than that is hidden under the rim. The last quarter closes
    // quickly, out of sight in the haze.
    float along = std::pow(std::max(0.0f, t - 0.08f) / 0.92f, 1.8f);
    float half_min = std::min(half_x, half_y);
    // With both halves 4 and depth 10, the sides come in by about 0.49 at t = 0.5. At t = 1 both
    // terms reach 2, which together use up the whole half width and close the tip.
    float narrowing = std::min(0.5f * half_min, 0.45f * depth) * along + 0.5f * half_min * SmoothStep(0.75f, 1.0f, t);
    float rough = Fbm3(p * 0.45f, seed, 3);
    float fine = Noise3(p * 1.7f, seed + 7);
    // A positive push draws the sides in and a negative one lets them out. The coarse noise weighs
    // 0.05 at the top and 1.25 at the tip, so the rock grows more ragged on the way down.
    float push = (0.05f + 1.2f * t) * rough + 0.35f * t * fine;
    // The very top rim stays whole, so the grass fills its cells.
    push *= SmoothStep(0.0f, 0.12f, t) * 0.9f + 0.1f;
    // The rim waves outwards a little, so that no shore is a ruled line.
    float wave = 0.45f * Fbm2({p.x * 0.3f, p.y * 0.3f}, seed + 5, 2) * (1 - SmoothStep(0.0f, 0.1f, t));
    float rim = 1.1f;
    // The outline in plan is a rectangle with corners of radius rim. Since the half sizes change
    // with height and noise, the field is no true distance, which the factor at the end makes up
    // for.
    glm::vec2 half(half_x - narrowing - push * 1.2f + wave, half_y - narrowing - push * 1.2f + wave);
    glm::vec2 q = glm::abs(glm::vec2(p.x, p.y)) - (half - glm::vec2(rim));
    float side = glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - rim;
    // Rounded top edge and a ragged underside.
    float top = p.z;
    // The underside lies at 0.9 depths where rough is 0 and at 1.1 where it is 1. The box that
    // Primitive gives an island reaches down to 1.15 depths to leave room for this, so the two
    // numbers belong together.
    float bottom = -p.z - depth * (0.9f + 0.2f * rough);
    // Both distances are moved in by 0.3 and the corner is rounded by the same 0.3, so the flat
    // top stays at z = 0 and the wall where it was; just the edge between them changes.
    glm::vec2 edge(side + 0.3f, top + 0.3f);
    float upper = std::min(std::max(edge.x, edge.y), 0.0f) + glm::length(glm::max(edge, glm::vec2(0.0f))) - 0.3f;
    return std::max(upper, bottom) * 0.6f;  // noise bends the field: step carefully
}

// The smaller of two distances, with a fillet where they differ by less than k. For a = b = 1 and
// k = 0.4, h is 0.5 and the result 1 - 0.4 * 0.25 = 0.9, which is the deepest dip below the plain
// minimum. Further apart than k, the smaller comes back unchanged. blend is the share of a, above
// 0.5 when a is the nearer. k must be above zero.
float SmoothMin(float a, float b, float k, float& blend) {
    float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    blend = h;
    return b + (a - b) * h - k * h * (1 - h);
}

}  // namespace

// Takes p in shape space. 1e9 stands for nothing found yet, so no child of the root is skipped
// before a first distance is known.
ShapeSample Shape::Evaluate(glm::vec3 p) const {
    return EvaluateNode(root, p, 1e9f);
}

// best: the smallest distance known so far above this call; a child whose bounds lie further away cannot change the
// union, so it is skipped.
ShapeSample Shape::EvaluateNode(int index, glm::vec3 p, float best) const {
    const ShapeNode& node = nodes[index];
    using Kind = ShapeNode::Kind;
    switch (node.kind) {
        case Kind::Union: {
            // A skipped child still bounds the distance from below by its box.
            ShapeSample result{1e9f, Material::Hull};
            float skipped = 1e9f;
            for (int child : node.children) {
                // The nearest child so far tightens the limit as well, so a near child early in
                // the list spares the work on those after it.
                float limit = std::min(best, result.distance);
                float box = nodes[child].bounds.Distance(p);
                if (box >= limit) {
                    skipped = std::min(skipped, box);
                    continue;
                }
                ShapeSample sample = EvaluateNode(child, p, limit);
                if (sample.distance < result.distance) result = sample;
            }
            // If the caller's best is 1 and the one child's box is 3 away, the union returns 3
            // instead of 1e9. That is no smaller than best, so it cannot win in the caller, yet it
            // never claims more free space than there is.
            result.distance = std::min(result.distance, skipped);
            return result;
        }
        case Kind::Smooth: {
            ShapeSample result{1e9f, Material::Hull};
            float skipped = 1e9f;
            for (int child : node.children) {
                float box = nodes[child].bounds.Distance(p);
                // A child further off than the result by more than the blending radius does not
                // change it; the second radius is margin. With smooth 0.5 and a result of 1, a box
                // 2 away is skipped and counts as 2 - 0.5 = 1.5.
                if (box >= std::min(best, result.distance) + 2 * node.smooth) {
                    skipped = std::min(skipped, box - node.smooth);
                    continue;
                }
                // No limit is passed down, because the blend needs the child's own distance: the
                // lower bound of a skipped grandchild would bend the surface.
                ShapeSample sample = EvaluateNode(child, p, 1e9f);
                // The first child reached is taken as it is. Blending it with 1e9 would lose it,
                // as floats of that size lie 64 apart and a distance of 1 would come out as 0.
                if (result.distance >= 1e9f) {
                    result = sample;
                    continue;
                }
                float blend = 0;
                float distance = SmoothMin(sample.distance, result.distance, node.smooth, blend);
                // Materials do not mix: the nearer side of the blend gives its own, so the colour
                // changes along the middle of the fillet.
                result = {distance, blend > 0.5f ? sample.material : result.material};
            }
            result.distance = std::min(result.distance, skipped);
            return result;
        }
        case Kind::Subtract: {
            if (node.children.empty()) return {1e9f, Material::Hull};
            // The first child is the body and the rest are cut out of it, so the order of
            // statements in a subtract block matters.
            ShapeSample result = EvaluateNode(node.children[0], p, best);
            for (std::size_t i = 1; i < node.children.size(); ++i) {
                int child = node.children[i];
                // A cutter counts just where -cut exceeds the body's distance. Inside the body at
                // -0.5, a cutter whose box is 0.8 away gives at most -0.8 and is skipped. Outside
                // the body the right side is negative, so cutters are passed over and the body's
                // own distance stands as a lower bound.
                if (nodes[child].bounds.Distance(p) > -result.distance) continue;
                ShapeSample cut = EvaluateNode(child, p, 1e9f);
                // The cutter's material goes with the cut, so the walls of a hole show the
                // material of the solid that made it.
                if (-cut.distance > result.distance) result = {-cut.distance, cut.material};
            }
            return result;
        }
        case Kind::Intersect: {
            ShapeSample result{-1e9f, Material::Hull};
            for (int child : node.children) {
                // The largest distance decides here, and a box gives just a lower bound, which
                // cannot rule a child out. So each child is evaluated in full.
                ShapeSample sample = EvaluateNode(child, p, 1e9f);
                if (sample.distance > result.distance) result = sample;
            }
            return result;
        }
        default:
            break;
    }
    // The leaves: p is brought into the primitive's own space, where it sits at the origin with
    // its axes straight. Frames turn and mirror but do not scale, so the distance found there
    // holds in shape space too.
    glm::vec3 q = node.to_local * (p - node.origin);
    float distance = 0;
    switch (node.kind) {
        case Kind::Box:
            distance = BoxDistance(q, {node.a, node.b, node.c}, node.round);
            break;
        case Kind::Cylinder:
            distance = CylinderDistance(q, node.a, node.b, node.round);
            break;
        case Kind::Sphere:
            distance = glm::length(q) - node.a;
            break;
        case Kind::Cone:
            // As with the box, the solid is shrunk by round and then swelled by it, here on both
            // radii and the half height.
            distance = ConeDistance(q, node.a - node.round, node.b - node.round, node.c - node.round) - node.round;
            break;
        case Kind::Capsule:
            // The nearest point on the segment between the caps' centres is found by clamping x.
            // With b = 2 a point at x = 5 is measured from x = 2, so it lies 3 - a from the
            // surface.
            distance = glm::length(q - glm::vec3(std::clamp(q.x, -node.b, node.b), 0, 0)) - node.a;
            break;
        case Kind::Torus:
            distance = glm::length(glm::vec2(glm::length(glm::vec2(q.x, q.y)) - node.a, q.z)) - node.b;
            break;
        case Kind::Island:
            distance = IslandDistance(q, node.a, node.b, node.c, node.seed);
            break;
        default:
            break;
    }
    return {distance, node.material};
}

// ---- Reading ----

namespace {

// One statement: its words, and its place in the source text for error messages.
struct Line {
    int number = 0;
    std::vector<std::string> words;
};

// Comments and blank lines fall away but still count, so numbers in messages match the source.
// Values go in before the line is split into words, so they can form part of an expression: with
// w=3, "box $w*2 1 1" becomes "box 3*2 1 1".
std::vector<Line> SplitLines(const std::string& text, const std::map<std::string, std::string>& values) {
    std::vector<Line> lines;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
        // $name takes the variant's value.
        for (std::size_t at = raw.find('$'); at != std::string::npos; at = raw.find('$', at)) {
            // The name runs on as far as letters, digits and underscores do, so "$w2" asks for w2
            // and not for w followed by 2.
            std::size_t end = at + 1;
            while (end < raw.size() && (std::isalnum(static_cast<unsigned char>(raw[end])) || raw[end] == '_')) ++end;
            std::string key = raw.substr(at + 1, end - at - 1);
            auto found = values.find(key);
            if (found == values.end()) throw std::runtime_error(fmt::format("line {}: no value for ${}", number, key));
            raw.replace(at, end - at, found->second);
        }
        Line line{number, {}};
        std::istringstream words(raw);
        std::string word;
        while (words >> word) line.words.push_back(word);
        if (!line.words.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

// Arithmetic on numbers and names, without spaces: "0.4+0.1*level", "level>=3", "(a+b)/2".
class Expression {
public:
    // Values are worked out while reading, with no tree: Compare calls Sum, Sum calls Product and
    // Product calls Unary, so the innermost binds tightest. The names are held by reference and
    // must outlive the object.
    Expression(const std::string& text, const std::map<std::string, float>& names) : text_(text), names_(names) {}

    float Evaluate() {
        float value = Compare();
        // Text left over is an error. This catches "1<2<3", as one level takes a single
        // comparison, and "1e3", as a number is made of digits and dots alone.
        if (at_ != text_.size()) throw std::runtime_error("cannot read the number '" + text_ + "'");
        return value;
    }

private:
    // Moves on only if the token is next. At the end of the text the comparison fails, so callers
    // need no check of their own.
    bool Take(std::string_view token) {
        if (text_.compare(at_, token.size(), token) != 0) return false;
        at_ += token.size();
        return true;
    }
    float Compare() {
        float left = Sum();
        // The two-character signs must be tried first: "<" would also match the start of "<=" and
        // leave a stray "=" for Sum. The answer is 1 or 0 and can be used in sums, as in
        // "(level>=3)*0.5".
        if (Take("<=")) return left <= Sum() ? 1.0f : 0.0f;
        if (Take(">=")) return left >= Sum() ? 1.0f : 0.0f;
        if (Take("==")) return left == Sum() ? 1.0f : 0.0f;
        if (Take("!=")) return left != Sum() ? 1.0f : 0.0f;
        if (Take("<")) return left < Sum() ? 1.0f : 0.0f;
        if (Take(">")) return left > Sum() ? 1.0f : 0.0f;
        return left;
    }
    // Works from left to right, so "5-2-1" is (5 - 2) - 1 = 2.
    float Sum() {
        float value = Product();
        for (;;) {
            if (Take("+"))
                value += Product();
            else if (Take("-"))
                value -= Product();
            else
                return value;
        }
    }
    float Product() {
        float value = Unary();
        for (;;) {
            if (Take("*"))
                value *= Unary();
            else if (Take("/"))
                value /= Unary();
            else
                return value;
        }
    }
    float Unary() {
        if (Take("-")) return -Unary();
        // Parentheses start again from Compare, so a whole comparison may stand inside them.
        if (Take("(")) {
            float value = Compare();
            if (!Take(")")) throw std::runtime_error("missing ')' in '" + text_ + "'");
            return value;
        }
        std::size_t start = at_;
        if (at_ < text_.size() && (std::isalpha(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_')) {
            while (at_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_'))
                ++at_;
            std::string name = text_.substr(start, at_ - start);
            // sin(x) and cos(x) take degrees, as turn does: they place things round a circle and swing frames.
            if ((name == "sin" || name == "cos") && Take("(")) {
                float degrees = Compare();
                if (!Take(")")) throw std::runtime_error("missing ')' in '" + text_ + "'");
                float radians = degrees * std::numbers::pi_v<float> / 180;
                return name == "sin" ? std::sin(radians) : std::cos(radians);
            }
            // sin and cos arrive here too when no "(" follows, and are then looked up like other
            // names.
            auto found = names_.find(name);
            if (found == names_.end()) throw std::runtime_error("unknown name '" + name + "'");
            return found->second;
        }
        while (at_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[at_])) || text_[at_] == '.')) ++at_;
        if (start == at_) throw std::runtime_error("cannot read the number '" + text_ + "'");
        return std::stof(text_.substr(start, at_ - start));
    }

    std::string text_;
    const std::map<std::string, float>& names_;
    std::size_t at_ = 0;
};

// Turns x towards y: at 90 degrees (1, 0, 0) goes to (0, 1, 0).
glm::mat3 RotationZ(float degrees) {
    float r = glm::radians(degrees), c = std::cos(r), s = std::sin(r);
    return glm::mat3(c, s, 0, -s, c, 0, 0, 0, 1);  // columns
}
// Turns z towards x, so a positive pitch tips the x axis down: at 90 degrees (1, 0, 0) goes to (0,
// 0, -1).
glm::mat3 RotationY(float degrees) {
    float r = glm::radians(degrees), c = std::cos(r), s = std::sin(r);
    return glm::mat3(c, 0, -s, 0, 1, 0, s, 0, c);
}
// Turns y towards z: at 90 degrees (0, 1, 0) goes to (0, 0, 1).
glm::mat3 RotationX(float degrees) {
    float r = glm::radians(degrees), c = std::cos(r), s = std::sin(r);
    return glm::mat3(1, 0, 0, 0, c, s, 0, -s, c);
}

// Where a statement stands and what it is made of. Blocks hand their frame down by value, so a
// change inside a block ends with it.
struct Frame {
    glm::mat3 rotation{1.0f};  // own space to shape space
    glm::vec3 origin{0.0f};
    Material material = Material::Hull;

    glm::vec3 Apply(glm::vec3 p) const { return rotation * p + origin; }
};

class Builder {
public:
    // Runs the statements straight into one Shape. variant_name_ is set separately and must be in
    // place before Build.
    Builder(std::vector<Line> lines, std::map<std::string, float> names)
        : lines_(std::move(lines)), names_(std::move(names)) {}

    Shape Build() {
        // The root is node 0 and must exist before the first statement, since AddNode hangs each
        // new node on a parent.
        shape_.nodes.push_back({});
        shape_.root = 0;
        std::size_t at = 0;
        Block(at, Frame{}, 0, true);
        // Block stops early just at a '}', so a line left over here is one that closes nothing.
        if (at != lines_.size()) Fail(lines_[at], "'}' without a block");
        // Boxes need the finished tree, and the check for an empty shape needs the boxes.
        ComputeBounds(shape_.root);
        if (shape_.GetBounds().IsEmpty()) throw std::runtime_error("the shape has no primitives");
        // The origin is the pivot unless the text set a point of that name, which try_emplace
        // leaves alone. The shape is then moved out, so a Builder serves for one Build.
        shape_.points.try_emplace("pivot", glm::vec3(0.0f));
        return std::move(shape_);
    }

private:
    [[noreturn]] static void Fail(const Line& line, const std::string& message) {
        throw std::runtime_error(fmt::format("line {}: {}", line.number, message));
    }

    // Errors from Expression know nothing of lines, so they are caught here and thrown again with
    // the line number.
    float Number(const Line& line, const std::string& text) {
        try {
            return Expression(text, names_).Evaluate();
        } catch (const std::exception& error) {
            Fail(line, error.what());
        }
    }

    // A path with numbers in braces: "Platforms/HQ/_{level}" at level 2 is "Platforms/HQ/_2".
    std::string Expand(const Line& line, const std::string& text) {
        std::string result;
        std::size_t at = 0;
        for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', at)) {
            std::size_t close = text.find('}', open);
            if (close == std::string::npos) Fail(line, "'{' without '}' in '" + text + "'");
            result += text.substr(at, open - at);
            float value = Number(line, text.substr(open + 1, close - open - 1));
            // Whole values go through int so that they print without a fraction; 2.5 stays "2.5".
            result +=
                std::round(value) == value ? fmt::format("{}", static_cast<int>(value)) : fmt::format("{}", value);
            at = close + 1;
        }
        return result + text.substr(at);
    }

    // Skips to the line after the '}' that closes the block opened on the line before `at`.
    std::size_t SkipBlock(std::size_t at) {
        int depth = 1;
        for (; at < lines_.size(); ++at) {
            const auto& words = lines_[at].words;
            if (words.front() == "}") {
                if (--depth == 0) return at;
                if (words.back() == "{") ++depth;  // "} else {"
            } else if (words.back() == "{") {
                ++depth;
            }
        }
        throw std::runtime_error("a block is not closed");
    }

    // Reads the options after the first `skip` words: transform and material. Returns the frame of the item.
    Frame Options(const Line& line, std::size_t skip, std::size_t end, const Frame& parent, ShapeNode* node) {
        Frame frame = parent;
        glm::mat3 turn{1.0f};
        // "at" is measured in the parent's frame and kept apart from the turning, so "at 1 0 0
        // turn 90" and "turn 90 at 1 0 0" mean the same.
        glm::vec3 at{0.0f};
        const auto& w = line.words;
        for (std::size_t i = skip; i < end; ++i) {
            auto need = [&](std::size_t count) {
                // end leaves out a closing "{", so a block that lacks a value is reported instead
                // of reading the brace as a number.
                if (i + count >= end) Fail(line, "'" + w[i] + "' needs " + std::to_string(count) + " values");
            };
            if (w[i] == "at") {
                need(3);
                at = {Number(line, w[i + 1]), Number(line, w[i + 2]), Number(line, w[i + 3])};
                i += 3;
            } else if (w[i] == "turn" || w[i] == "pitch" || w[i] == "roll") {
                need(1);
                float degrees = Number(line, w[i + 1]);
                // Multiplied on the right, so each turn goes about the axes as the earlier ones
                // left them, and the order of turn, pitch and roll matters.
                turn = turn * (w[i] == "turn"    ? RotationZ(degrees)
                               : w[i] == "pitch" ? RotationY(degrees)
                                                 : RotationX(degrees));
                ++i;
            } else if (w[i] == "material") {
                need(1);
                auto material = MaterialByName(w[i + 1]);
                if (!material) Fail(line, "unknown material '" + w[i + 1] + "'");
                frame.material = *material;
                ++i;
            } else if (w[i] == "round" && node) {
                // round and seed apply to primitives alone: blocks and points pass no node, and
                // the words are then unknown options.
                need(1);
                node->round = Number(line, w[i + 1]);
                ++i;
            } else if (w[i] == "top" && node && node->kind == ShapeNode::Kind::Island) {
                need(1);
                auto top = IslandTopByName(w[i + 1]);
                if (!top) Fail(line, "unknown island top '" + w[i + 1] + "'");
                node->top = *top;
                ++i;
            } else if (w[i] == "seed" && node) {
                need(1);
                node->seed = static_cast<std::uint32_t>(Number(line, w[i + 1]));
                ++i;
            } else {
                Fail(line, "unknown option '" + w[i] + "'");
            }
        }
        frame.origin = parent.Apply(at);
        frame.rotation = parent.rotation * turn;
        return frame;
    }

    // Nodes refer to each other by index because push_back may move the vector and would leave
    // pointers dangling.
    int AddNode(ShapeNode node, int parent) {
        int index = static_cast<int>(shape_.nodes.size());
        shape_.nodes.push_back(std::move(node));
        shape_.nodes[parent].children.push_back(index);
        return index;
    }

    // Reads statements into the node `parent` until the '}' that ends this block (left at `at`) or the end.
    void Block(std::size_t& at, const Frame& outer, int parent, bool keep_points) {
        // A copy, so that a "material" statement holds from its line to the end of this block and
        // no further.
        Frame frame = outer;
        while (at < lines_.size()) {
            const Line& line = lines_[at];
            const auto& w = line.words;
            const std::string& word = w.front();
            if (word == "}") return;
            ++at;
            bool opens = w.back() == "{";
            std::size_t end = opens ? w.size() - 1 : w.size();
            if (word == "directions" || word == "levels" || word == "variant" || word == "footprint" ||
                word == "menu" || word == "states" || word == "sheet" || word == "frames" || word == "angles" ||
                word == "motion" || word == "outline" || word == "scale") {
                continue;  // read by ReadShapeSettings
            }
            if (word == "menuname") {
                if (w.size() != 2 && w.size() != 3) Fail(line, "menuname PATH [SIZE]");
                // The second pass of a mirror clears keep_points, so names and points are recorded
                // from the first pass alone.
                if (keep_points) {
                    const std::string path = Expand(line, w[1]);
                    shape_.menu_names.push_back(path);
                    if (w.size() == 3) {
                        const int size = static_cast<int>(Number(line, w[2]));
                        if (size <= 4) Fail(line, "a menu picture's size is above 4");
                        shape_.menu_name_sizes[path] = size;
                    }
                }
            } else if (word == "set") {
                if (w.size() != 3) Fail(line, "set NAME VALUE");
                // Unlike the frame, names belong to the whole build: a value set in a block still
                // holds after its '}', so "set x x+1" in a repeat counts up.
                names_[w[1]] = Number(line, w[2]);
            } else if (word == "material") {
                if (w.size() != 2) Fail(line, "material NAME");
                auto material = MaterialByName(w[1]);
                if (!material) Fail(line, "unknown material '" + w[1] + "'");
                frame.material = *material;
            } else if (word == "point") {
                if (w.size() < 5) Fail(line, "point NAME X Y Z");
                // The options come after the coordinates and make a frame of their own round them:
                // "point p 1 0 0 turn 90" lands at (0, 1, 0) of the block. In a repeat the same
                // name is overwritten, so the last pass stays.
                Frame point = Options(line, 5, w.size(), frame, nullptr);
                glm::vec3 local{Number(line, w[2]), Number(line, w[3]), Number(line, w[4])};
                if (keep_points) shape_.points[w[1]] = point.Apply(local);
            } else if (word == "if") {
                if (!opens || end < 2) Fail(line, "if CONDITION {");
                bool holds = Condition(line, end);
                Branch(at, frame, parent, keep_points, holds);
            } else if (opens) {
                OpenBlock(line, at, end, frame, parent, keep_points);
            } else {
                Primitive(line, frame, parent);
            }
        }
    }

    bool Condition(const Line& line, std::size_t end) {
        const auto& w = line.words;
        // "if variant a b {" holds when the chosen variant is one of those listed. The other form
        // is a single word for Number, true when it is not 0.
        if (w[1] == "variant") {
            return std::find(w.begin() + 2, w.begin() + static_cast<std::ptrdiff_t>(end), variant_name_) !=
                   w.begin() + static_cast<std::ptrdiff_t>(end);
        }
        if (end != 2) Fail(line, "write the condition without spaces, as level>=3");
        return Number(line, w[1]) != 0;
    }

    // After "if ... {": reads the block if it holds, then an optional "} else {" block the other way round.
    void Branch(std::size_t& at, const Frame& frame, int parent, bool keep_points, bool holds) {
        // Both ways leave `at` on the closing line: Block stops there and SkipBlock returns it. A
        // skipped block is never evaluated, so it may use names that are not set in this case.
        if (holds) {
            Block(at, frame, parent, keep_points);
        } else {
            at = SkipBlock(at);
        }
        if (at >= lines_.size()) throw std::runtime_error("an if block is not closed");
        const Line& close = lines_[at++];
        if (close.words.size() == 3 && close.words[1] == "else" && close.words[2] == "{") {
            // The else part is read as a branch of its own with the answer turned over, and `at`
            // already stands on its first line.
            Branch(at, frame, parent, keep_points, !holds);
        } else if (close.words.size() == 4 && close.words[1] == "else" && close.words[2] == "if") {
            Fail(close, "write '} else {' and an if inside it");
        }
    }

    void OpenBlock(const Line& line, std::size_t& at, std::size_t end, const Frame& frame, int parent,
                   bool keep_points) {
        const auto& w = line.words;
        ShapeNode node;
        std::size_t skip = 1;
        if (w[0] == "group") {
            node.kind = ShapeNode::Kind::Union;
        } else if (w[0] == "smooth") {
            if (end < 2) Fail(line, "smooth RADIUS {");
            node.kind = ShapeNode::Kind::Smooth;
            // Kept above zero because SmoothMin divides by it.
            node.smooth = std::max(1e-3f, Number(line, w[1]));
            skip = 2;
        } else if (w[0] == "subtract") {
            node.kind = ShapeNode::Kind::Subtract;
        } else if (w[0] == "intersect") {
            node.kind = ShapeNode::Kind::Intersect;
        } else if (w[0] == "mirror") {
            if (end < 2 || (w[1] != "x" && w[1] != "y")) Fail(line, "mirror x|y {");
            Frame inner = Options(line, 2, end, frame, nullptr);
            int group = AddNode(ShapeNode{}, parent);
            std::size_t start = at;
            Block(at, inner, group, keep_points);
            // The mirror image: the same statements once more with one axis turned over.
            Frame flipped = inner;
            glm::mat3 flip(1.0f);
            // Turns over one axis of the block's own space, so the plane of the mirror goes
            // through the block's origin and turns with it: a sphere at 2 0 0 gets a twin at -2 0
            // 0.
            flip[w[1] == "x" ? 0 : 1][w[1] == "x" ? 0 : 1] = -1;
            flipped.rotation = inner.rotation * flip;
            std::size_t again = start;
            // Starts again at the first line of the block with its own counter; `at` already
            // stands on the '}' from the first pass.
            Block(again, flipped, group, false);
            ++at;
            return;
        } else if (w[0] == "repeat") {
            // repeat COUNT NAME { ... }: the block COUNT times with NAME = 0, 1, ...
            if (end < 3) Fail(line, "repeat COUNT NAME {");
            int count = static_cast<int>(Number(line, w[1]));
            Frame inner = Options(line, 3, end, frame, nullptr);
            int group = AddNode(ShapeNode{}, parent);
            std::size_t start = at;
            for (int i = 0; i < count; ++i) {
                names_[w[2]] = static_cast<float>(i);
                // Each pass reads the same lines afresh with the new value: "repeat 3 i {" round
                // "sphere 1 at 4*i 0 0" puts spheres at x = 0, 4 and 8.
                at = start;
                Block(at, inner, group, keep_points);
            }
            // With no pass made, nothing has moved `at` to the end of the block, so it is skipped
            // instead.
            if (count <= 0) at = SkipBlock(start);
            ++at;
            return;
        } else {
            Fail(line, "unknown block '" + w[0] + "'");
        }
        Frame inner = Options(line, skip, end, frame, nullptr);
        int index = AddNode(std::move(node), parent);
        Block(at, inner, index, keep_points);
        if (at >= lines_.size()) Fail(line, "the block is not closed");
        ++at;
    }

    void Primitive(const Line& line, const Frame& frame, int parent) {
        const auto& w = line.words;
        struct Kind {
            ShapeNode::Kind kind;
            std::size_t values;
        };
        static const std::map<std::string, Kind> kinds = {
            {"box", {ShapeNode::Kind::Box, 3}},         {"cylinder", {ShapeNode::Kind::Cylinder, 2}},
            {"sphere", {ShapeNode::Kind::Sphere, 1}},   {"cone", {ShapeNode::Kind::Cone, 3}},
            {"capsule", {ShapeNode::Kind::Capsule, 2}}, {"torus", {ShapeNode::Kind::Torus, 2}},
            {"island", {ShapeNode::Kind::Island, 3}},
        };
        auto found = kinds.find(w[0]);
        if (found == kinds.end()) Fail(line, "unknown statement '" + w[0] + "'");
        if (w.size() < 1 + found->second.values)
            Fail(line, "'" + w[0] + "' needs " + std::to_string(found->second.values) + " sizes");
        ShapeNode node;
        // Must be set before Options, which accepts "top" for an island only.
        node.kind = found->second.kind;
        float v[3] = {};
        for (std::size_t i = 0; i < found->second.values; ++i) v[i] = Number(line, w[1 + i]);
        Frame own = Options(line, 1 + found->second.values, w.size(), frame, &node);
        node.material = own.material;
        node.origin = own.origin;
        // For a matrix made of turns and mirrors the transpose is the inverse, so this leads from
        // shape space back to the primitive's own.
        node.to_local = glm::transpose(own.rotation);
        Bounds local;
        // Sizes are written whole (box: width, depth, height); the distances want halves.
        switch (node.kind) {
            case ShapeNode::Kind::Box:
                // "box 2 4 6" gives halves of 1, 2 and 3.
                node.a = v[0] / 2, node.b = v[1] / 2, node.c = v[2] / 2;
                local.Add({-node.a, -node.b, -node.c}), local.Add({node.a, node.b, node.c});
                // Held to the smallest half, since a larger rounding would shrink the core below
                // nothing.
                node.round = std::min({node.round, node.a, node.b, node.c});
                break;
            case ShapeNode::Kind::Cylinder:  // radius, height
                node.a = v[0], node.b = v[1] / 2;
                local.Add({-node.a, -node.a, -node.b}), local.Add({node.a, node.a, node.b});
                node.round = std::min({node.round, node.a, node.b});
                break;
            case ShapeNode::Kind::Sphere:
                node.a = v[0];
                local.Add(glm::vec3(-node.a)), local.Add(glm::vec3(node.a));
                break;
            case ShapeNode::Kind::Cone: {  // bottom radius, top radius, height
                node.a = v[0], node.b = v[1], node.c = v[2] / 2;
                float r = std::max(node.a, node.b);
                local.Add({-r, -r, -node.c}), local.Add({r, r, node.c});
                node.round = std::min({node.round, node.c, std::max(node.a, node.b) / 2});
                break;
            }
            case ShapeNode::Kind::Capsule:  // radius, length between the caps' centres, along x
                node.a = v[0], node.b = v[1] / 2;
                local.Add({-node.b - node.a, -node.a, -node.a}), local.Add({node.b + node.a, node.a, node.a});
                break;
            case ShapeNode::Kind::Torus:  // ring radius, tube radius, about z
                node.a = v[0], node.b = v[1];
                local.Add({-node.a - node.b, -node.a - node.b, -node.b});
                local.Add({node.a + node.b, node.a + node.b, node.b});
                break;
            case ShapeNode::Kind::Island:  // width, depth in cells, height below the top
                node.a = v[0] / 2, node.b = v[1] / 2, node.c = v[2];
                // Set after the options, so an island keeps its own material even under a
                // "material" statement.
                node.material = Material::Island;
                // Room for what noise adds to the plain slab: half a cell sideways for the waving
                // rim, and more depth for the ragged underside. A box too small would make
                // EvaluateNode skip the island where it still reaches.
                local.Add({-node.a - 0.5f, -node.b - 0.5f, -node.c * 1.15f}),
                    local.Add({node.a + 0.5f, node.b + 0.5f, 0.05f});
                break;
            default:
                break;
        }
        // The three bits of corner choose low or high on each axis. All eight corners are turned
        // and boxed again, as a turned box sticks out further: a square of half 1 turned by 45
        // degrees reaches 1.41.
        for (int corner = 0; corner < 8; ++corner) {
            glm::vec3 p((corner & 1) ? local.high.x : local.low.x, (corner & 2) ? local.high.y : local.low.y,
                        (corner & 4) ? local.high.z : local.low.z);
            node.bounds.Add(own.Apply(p));
        }
        AddNode(std::move(node), parent);
    }

    // Children first, as a parent's box is made from theirs. A node without children keeps what it
    // has: a primitive its own box, an empty group an empty one.
    void ComputeBounds(int index) {
        ShapeNode& node = shape_.nodes[index];
        if (node.children.empty()) return;
        Bounds bounds;
        for (int child : node.children) {
            ComputeBounds(child);
            bounds.Add(shape_.nodes[child].bounds);
        }
        if (node.kind == ShapeNode::Kind::Subtract || node.kind == ShapeNode::Kind::Intersect) {
            // Cutting or intersecting can only take away from the first child, so its box holds
            // the result, and a large cutter does not widen it.
            bounds = shape_.nodes[node.children[0]].bounds;
        }
        if (node.kind == ShapeNode::Kind::Smooth) {
            // A fillet swells past the children's own boxes, so the box grows by the blending
            // radius to keep it inside.
            bounds.low -= glm::vec3(node.smooth);
            bounds.high += glm::vec3(node.smooth);
        }
        shape_.nodes[index].bounds = bounds;
    }

public:
    // Compared in Condition with the names after "if variant"; set between construction and Build.
    std::string variant_name_;

private:
    std::vector<Line> lines_;
    std::map<std::string, float> names_;
    Shape shape_;
};

// Reads the raw text, since these values are what SplitLines needs to expand it. "variant big r=2
// h=3" gives r and h for "big". An unknown variant gives an empty map, which is an error only if
// the text uses a $name.
std::map<std::string, std::string> VariantValues(const std::string& text, const std::string& variant) {
    std::map<std::string, std::string> values;
    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw)) {
        std::istringstream words(raw);
        std::string word, name;
        if (!(words >> word) || word != "variant" || !(words >> name) || name != variant) continue;
        std::string pair;
        while (words >> pair && pair[0] != '#') {
            auto equals = pair.find('=');
            if (equals == std::string::npos) throw std::runtime_error("variant value without '=': " + pair);
            // Split at the first '=', so a value may hold more of them: "c=a==b" gives c the text
            // "a==b".
            values[pair.substr(0, equals)] = pair.substr(equals + 1);
        }
    }
    return values;
}

}  // namespace

// Looks at each line without regard to blocks, and passes over words it does not know, as those
// belong to Builder. Neither $names nor expressions are worked out here, so settings must be plain
// numbers and words. A setting given twice keeps the last, while variants add up.
ShapeSettings ReadShapeSettings(const std::string& text) {
    ShapeSettings settings;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
        std::istringstream words(raw);
        std::string word;
        if (!(words >> word)) continue;
        auto fail = [&](const char* usage) { throw std::runtime_error(fmt::format("line {}: {}", number, usage)); };
        if (word == "directions") {
            if (!(words >> settings.directions) || (settings.directions != 1 && settings.directions != 16))
                fail("directions 1|16");
        } else if (word == "levels") {
            if (!(words >> settings.levels) || settings.levels < 1) fail("levels COUNT");
        } else if (word == "variant") {
            std::string name;
            if (!(words >> name)) fail("variant NAME key=value ...");
            // The name alone is kept; VariantValues reads the key=value pairs when a shape is
            // built.
            settings.variants.push_back(name);
        } else if (word == "footprint") {
            if (!(words >> settings.footprint_i >> settings.footprint_j)) fail("footprint I J");
        } else if (word == "menu") {
            if (!(words >> settings.menu_size)) fail("menu SIZE [DIRECTION]");
            // Optional: when the line ends after the size, the read stops before it touches the
            // value and the default stays.
            words >> settings.menu_direction;
        } else if (word == "states") {
            if (!(words >> settings.states)) fail("states CHILD->PATH");
        } else if (word == "angles") {
            std::string kind;
            if (!(words >> kind) || (kind != "preset" && kind != "screen")) fail("angles preset|screen");
            settings.screen_angles = kind == "screen";
        } else if (word == "sheet") {
            if (!(words >> settings.sheet)) fail("sheet FOLDER");
        } else if (word == "frames") {
            if (!(words >> settings.frames) || settings.frames < 1) fail("frames COUNT [FPS]");
            words >> settings.fps;
        } else if (word == "scale") {
            if (!(words >> settings.scale) || settings.scale < 0.5f || settings.scale > 2) fail("scale 0.5..2");
        } else if (word == "outline") {
            if (!(words >> settings.outline) || settings.outline < 0 || settings.outline > 8) fail("outline PIXELS");
        } else if (word == "motion") {
            if (!(words >> settings.motion_frames) || settings.motion_frames < 2) fail("motion COUNT [FPS] [running]");
            std::string rest;
            // The rate and "running" may follow in either order; a word that does not start with a
            // number fails with the usage text.
            while (words >> rest) {
                if (rest == "running") {
                    settings.motion_running = true;
                } else {
                    try {
                        settings.motion_fps = std::stoi(rest);
                    } catch (const std::exception&) {
                        fail("motion COUNT [FPS] [running]");
                    }
                }
            }
        }
    }
    return settings;
}

// The text is read afresh for each variant, level and frame, as any of them may change which nodes
// exist. The text sees the last two as the names "level" and "frame".
Shape BuildShape(const std::string& text, const std::string& variant, int level, int frame) {
    Builder builder(SplitLines(text, VariantValues(text, variant)),
                    {{"level", static_cast<float>(level)}, {"frame", static_cast<float>(frame)}});
    builder.variant_name_ = variant;
    return builder.Build();
}

}  // namespace bake
