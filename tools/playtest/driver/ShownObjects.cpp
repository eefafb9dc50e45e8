/*
 * Looks at the scene from outside: lists rendered objects, resolves paths, prints trees and finds
 * points where a tap lands on a given object. ListShown is the base of FindShown, ShownTexts and
 * ListTappable. Tap points are found by trial: FindTapPoint proposes points and TapReaches puts
 * them to the hit test, so whatever covers an object is taken into account. Nothing is cached, so
 * results hold only until the scene changes.
 */
#include "playtest/driver/ShownObjects.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "zun/core/Format.h"
#include "zun/core/Random.h"
#include "zun/scene/Application.h"
#include "zun/scene/Button.h"
#include "zun/scene/Drawing.h"
#include "zun/scene/Object.h"
#include "zun/scene/Text.h"

namespace playtest {

namespace {

using zun::Object;
using zun::ObjectPtr;
using zun::Vector;

// Points tried over an object's box, in rounds of finer grids.
constexpr int kTapGrids[] = {1, 5, 9, 17, 33};
constexpr int kRandomTapTries = 12;

// Goes depth first, parents before their children. A child that is switched off is skipped with
// everything below it. The starting object is neither added nor checked here; ListShown checks it.
void CollectShown(const Object& object, std::vector<ObjectPtr>& shown) {
    for (const ObjectPtr& child : object.ChildrenRef()) {
        if (!child->RenderSwitch().Get()) continue;
        shown.push_back(child);
        CollectShown(*child, shown);
    }
}

std::string FormatRounded(double value) {
    return zun::FormatNumber(std::round(value * 10) / 10);
}

// Keeps a text on its own line of the tree. Backslashes are doubled so that a backslash and an n
// in the text can be told from a newline.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
    }
    return out;
}

std::string DescribeObject(Object& object) {
    Vector position = object.GetGlobalPosition();
    std::string line = fmt::format("{} ({}, {})", object.GetName().empty() ? "(unnamed)" : object.GetName(),
                                   FormatRounded(position.x), FormatRounded(position.y));
    Vector size = object.GetSize();
    if (size.x != 0 || size.y != 0) line += fmt::format(" {}x{}", FormatRounded(size.x), FormatRounded(size.y));
    if (auto* text = object.GetComponent<zun::Text>()) line += fmt::format(" \"{}\"", Escaped(text->GetText()));
    if (auto* button = object.GetComponent<zun::Button>()) line += button->IsEnabled() ? " [button]" : " [button off]";
    if (!object.InputSwitch().Get()) line += " [input off]";
    return line;
}

void PrintSubtree(Object& object, int depth, std::string& out) {
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + DescribeObject(object) + '\n';
    for (const ObjectPtr& child : object.ChildrenRef())
        if (child->RenderSwitch().Get()) PrintSubtree(*child, depth + 1, out);
}

// The right and bottom edges are outside: on a screen 640 wide, 639.9 is in and 640 is out.
bool OnScreen(Vector point) {
    Vector screen = zun::Application::GetScreenOriginalSize();
    return point.x >= 0 && point.y >= 0 && point.x < screen.x && point.y < screen.y;
}

}  // namespace

std::vector<ObjectPtr> ListShown(Object& root) {
    std::vector<ObjectPtr> shown;
    if (root.IsShown()) CollectShown(root, shown);
    return shown;
}

ObjectPtr FindShown(Object& root, std::string_view path) {
    std::size_t arrow = path.find("->");
    // "Panel->List->Item" gives "Panel" here and "List->Item" for GetChild. Without an arrow the
    // whole path is the first name.
    std::string_view first = path.substr(0, arrow);
    std::string_view rest = arrow == std::string_view::npos ? std::string_view{} : path.substr(arrow + 2);
    for (const ObjectPtr& candidate : ListShown(root)) {
        if (candidate->GetName() != first) continue;
        ObjectPtr found = rest.empty() ? candidate : candidate->GetChild(rest);
        // The step down or up may end at a hidden object, so it is checked again. If it fails, the
        // next object with the same first name is tried, which matters when names repeat.
        if (found && found->IsShown()) return found;
    }
    return nullptr;
}

std::vector<std::string> ShownTexts(Object& object) {
    std::vector<ObjectPtr> objects = ListShown(object);
    // ListShown leaves out the object it is given, so it is put in front. Its own texts are
    // therefore returned even when it is hidden.
    objects.insert(objects.begin(), object.GetPtr());
    std::vector<std::string> texts;
    for (const ObjectPtr& each : objects)
        for (const zun::ComponentPtr& component : each->GetComponents())
            if (auto* text = dynamic_cast<zun::Text*>(component.get())) texts.push_back(text->GetText());
    return texts;
}

std::string PrintTree(Object& root, bool include_root) {
    std::string out;
    // The root is printed without a look at its render switch; children are filtered by theirs.
    // Without the root, its children start at depth 0.
    if (include_root) {
        PrintSubtree(root, 0, out);
    } else {
        for (const ObjectPtr& child : root.ChildrenRef())
            if (child->RenderSwitch().Get()) PrintSubtree(*child, 0, out);
    }
    return out;
}

bool TapReaches(Object& root, const Object& object, Vector point) {
    // The test starts at the root, not at the object, so something else on top at that point wins.
    // A hit on a descendant counts as a hit on the object.
    ObjectPtr target = zun::FindHitTarget(root, point);
    return target && (target.get() == &object || object.IsAncestorOf(*target));
}

std::optional<Vector> FindTapPoint(Object& root, Object& object, zun::Random* random, bool thorough) {
    std::optional<zun::Rect> box = object.GetBoundsWithChildren();
    if (!box) return std::nullopt;
    zun::Affine transform = object.GetGlobalTransform();
    auto reaches = [&](Vector local) {
        // Points are picked in the object's own coordinates and mapped to the screen, so a turned
        // or scaled object is sampled along its own axes.
        Vector point = transform.Apply(local);
        return OnScreen(point) && TapReaches(root, object, point);
    };
    if (random) {
        for (int i = 0; i < kRandomTapTries; ++i) {
            Vector local{box->x + random->Real() * box->w, box->y + random->Real() * box->h};
            if (reaches(local)) return transform.Apply(local);
        }
        // Twelve misses do not prove that no point exists, since the open part may be small. A
        // thorough search goes on to the grids, whose result is no longer random.
        if (!thorough) return std::nullopt;
    }
    // The first grid is the centre alone, so an uncovered object usually costs one hit test. If
    // all grids fail, 1 + 25 + 81 + 289 + 1089 = 1485 points have been tried.
    for (int grid : kTapGrids) {
        std::vector<Vector> points;
        // Points are the middles of the cells, so they avoid the box's edges: a grid of 5 over a
        // width of 100 tries 10, 30, 50, 70 and 90.
        for (int i = 0; i < grid; ++i)
            for (int j = 0; j < grid; ++j)
                points.push_back({box->x + box->w * (i + 0.5) / grid, box->y + box->h * (j + 0.5) / grid});
        Vector middle = box->Center();
        // Nearest to the middle holds within one grid, as a hit in a coarser grid returns first.
        // The stable sort keeps ties in the order they were made, so the same scene gives the same
        // point.
        std::stable_sort(points.begin(), points.end(),
                         [&](Vector a, Vector b) { return (a - middle).Length() < (b - middle).Length(); });
        for (Vector local : points)
            if (reaches(local)) return transform.Apply(local);
    }
    return std::nullopt;
}

std::vector<ObjectPtr> ListTappable(Object& root) {
    std::vector<ObjectPtr> tappable;
    for (const ObjectPtr& object : ListShown(root)) {
        // Being listed does not mean that a tap gets through: the object may be covered or off the
        // screen, which FindTapPoint finds out.
        if (!object->HasPointerHandler() && !object->HasComponent<zun::Button>()) continue;
        if (object->IsInputEnabled()) tappable.push_back(object);
    }
    return tappable;
}

}  // namespace playtest
