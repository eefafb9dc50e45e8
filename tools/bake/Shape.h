#pragma once
// A unit, building or piece of terrain described as signed distances: primitives joined by unions, smooth unions,
// subtraction and intersection, each with a transform and a palette material, plus named points (pivot, mount points,
// effect points). The text format is described in docs/content.md. One source gives every level and variant: the
// file is read once per (variant, level), with `level` and the variant's values in scope.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

namespace bake {

// Shape space: cells, z up. Rotating shapes face +x with +y to their left; fixed ones have x along the grid's i axis
// and y along j.
struct Bounds {
    glm::vec3 low{1e9f};
    glm::vec3 high{-1e9f};

    void Add(glm::vec3 p);
    void Add(const Bounds& other);
    bool IsEmpty() const { return low.x > high.x; }
    float Distance(glm::vec3 p) const;  // 0 inside
};

enum class Material : std::uint8_t {
    Hull,
    Steel,
    Dark,
    Blue,
    Orange,
    Glow,
    RedLiquid,
    GreenLiquid,
    BlueLiquid,
    Grass,
    Rock,
    Leaf,
    Glass,
    Wood,
    Lilac,
    Snow,
    Rust,
    Bone,
    Murk,
    Violet,  // the purple gun's colour, that of gems in the interface
    Island,  // grass on top, rock below, by position
};

std::optional<Material> MaterialByName(const std::string& name);

// What covers an island's top and what its rock is like.
enum class IslandTop : std::uint8_t { Grass, Lush, Semi, Dry, Sand, Snow, Moss, Lawn };

std::optional<IslandTop> IslandTopByName(const std::string& name);

struct ShapeNode {
    enum class Kind : std::uint8_t {
        Box,
        Cylinder,
        Sphere,
        Cone,
        Capsule,
        Torus,
        Island,
        Union,
        Smooth,
        Subtract,
        Intersect
    };
    Kind kind = Kind::Union;
    Material material = Material::Hull;
    glm::mat3 to_local{1.0f};  // shape space to the primitive's own, about origin
    glm::vec3 origin{0.0f};
    float a = 0, b = 0, c = 0, d = 0;  // sizes, by kind
    float round = 0;
    float smooth = 0;
    std::uint32_t seed = 0;
    IslandTop top = IslandTop::Grass;
    std::vector<int> children;
    Bounds bounds;  // in shape space
};

struct ShapeSample {
    float distance;
    Material material;
};

struct ShapeSettings {
    int directions = 1;
    int levels = 1;
    std::vector<std::string> variants;  // empty: one unnamed variant
    int footprint_i = 0;                // 0: no footprint, the origin is the pivot as it is
    int footprint_j = 0;
    int menu_size = 0;  // 0: no menu picture
    int menu_direction = 2;
    std::string states = "Visual->States";
    bool screen_angles = false;  // `angles screen`: states carry the screen angle they are drawn at, as modules want
    std::string sheet;           // the folder whose sheets carry the pictures; empty: the shape's own path
    int frames = 0;              // an animation of this many frames, with `frame` = 0, 1, ...; 0: none
    int fps = 12;
    // A turning shape in motion (wheels, tracks, rotors): this many pictures of each direction, with `frame` = 0, 1,
    // ...; each state child plays them with a texture animation that the game runs while the unit moves, or always
    // with `running`. 0: none.
    int motion_frames = 0;
    int motion_fps = 12;
    bool motion_running = false;
    float outline = 0;  // `outline W`: a dark rim W pixels wide round the game's pictures (not the menu's); 0: none
    float scale = 1;    // `scale S`: the game's pictures, mounts and points S times the camera's size (not the menu's)
};

class Shape {
public:
    std::vector<ShapeNode> nodes;
    int root = -1;
    std::map<std::string, glm::vec3> points;     // shape space; "pivot" defaults to the origin
    std::vector<std::string> menu_names;         // the menu picture's paths; empty: "<path>/Menu"
    std::map<std::string, int> menu_name_sizes;  // a named picture's own larger side, in place of the menu size

    ShapeSample Evaluate(glm::vec3 p) const;
    const Bounds& GetBounds() const { return nodes[root].bounds; }

private:
    ShapeSample EvaluateNode(int index, glm::vec3 p, float best) const;
};

// Reads the statements that hold for every level and variant.
ShapeSettings ReadShapeSettings(const std::string& text);
// Builds the shape of one variant (empty for none), level and animation frame. Throws with the line number on a fault.
Shape BuildShape(const std::string& text, const std::string& variant, int level, int frame = 0);

}  // namespace bake
