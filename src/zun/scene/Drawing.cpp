/*
 * Turns a scene tree into a flat list of entries and uses that list in two ways: walked forwards
 * to draw, backwards to find what lies under a point. Visit hands transform, alpha, grey, clip and
 * the other inherited state down by value, so what one child changes never reaches its siblings.
 * Collect then sorts by render order if needed. DrawScene and FindHitTarget each build a fresh
 * list per call, so nothing is cached between a draw and a tap.
 */
#include "zun/scene/Drawing.h"

#include <algorithm>
#include <cmath>

#include "zun/render/DrawContext.h"
#include "zun/render/Renderer.h"
#include "zun/scene/Object.h"
#include "zun/scene/Rectangle.h"

namespace zun {

// The one walk behind drawing and hit tests, so that a tap finds what the player sees on top.
class DrawWalk {
public:
    struct Entry {
        // A plain pointer that does not keep the object alive, so a list is good only while its
        // objects are.
        Object* object;
        Affine transform;  // local (anchor applied) to screen
        double alpha;      // multiplied, not yet clamped
        bool grey;
        bool team_colours;
        bool input;  // input on through all ancestors
        int order;
        std::optional<Rect> clip;
    };

    // Every rendered object below `root`, in draw order.
    static std::vector<Entry> Collect(Object& root) {
        std::vector<Entry> entries;
        bool lifted = false;
        Visit(root, Affine{}, 1, false, false, true, 0, std::nullopt, entries, lifted);
        // A render order lifts a subtree above all of lower order; within one order, tree order stands.
        if (lifted)
            std::stable_sort(entries.begin(), entries.end(),
                             [](const Entry& a, const Entry& b) { return a.order < b.order; });
        return entries;
    }

    static bool Draws(const Component& component) {
        return !component.IsRemoved() && component.IsEnabled() && component.IsDrawable();
    }
    static void Draw(Component& component, DrawContext& context) { component.Draw(context); }
    // Unlike Draws, this does not ask IsDrawable, so a component that draws nothing can still take
    // a hit.
    static bool Hits(const Component& component, Vector local_point) {
        if (component.IsRemoved() || !component.IsEnabled()) return false;
        return component.HitTest(local_point);
    }

private:
    static void Visit(Object& object, const Affine& parent, double alpha, bool grey, bool team_colours, bool input,
                      int order, std::optional<Rect> clip, std::vector<Entry>& entries, bool& lifted) {
        // Returning before the push leaves out the whole subtree, for drawing and hit tests alike.
        if (!object.RenderSwitch().Get()) return;
        Affine transform = parent * object.GetLocalTransform();
        alpha *= object.GetAlpha();
        input = input && object.InputSwitch().Get();
        if (object.GetRenderOrder() != 0) {
            // A child can rise above its parent's order but not sink below it: under 5, a child's
            // 3 becomes 5, and under 0, a -1 becomes 0.
            order = std::max(order, object.GetRenderOrder());
            lifted = true;
        }
        const Shader* shader = object.GetComponent<Shader>();
        if (shader && shader->IsEnabled()) grey = true;
        const TeamColours* team = object.GetComponent<TeamColours>();
        if (team && team->IsEnabled()) team_colours = true;
        if (const RenderClipping* clipping = object.GetComponent<RenderClipping>(); clipping && clipping->IsEnabled()) {
            Rect own = ClipOnScreen(transform, clipping->GetRect());
            // Nested clips shrink to their overlap, so each entry holds one rectangle that already
            // accounts for all its ancestors.
            clip = clip ? clip->Intersected(own) : own;
        }
        entries.push_back({&object, transform, alpha, grey, team_colours, input, order, clip});
        const std::vector<ObjectPtr>& children = object.ChildrenRef();
        if (children.empty()) return;
        if (object.HasComponent<DepthSort>()) {
            // Sorts a separate list by y, so the object's own child order is untouched; children
            // with equal y keep that order.
            std::vector<Object*> sorted;
            sorted.reserve(children.size());
            for (const ObjectPtr& child : children) sorted.push_back(child.get());
            std::stable_sort(sorted.begin(), sorted.end(),
                             [](const Object* a, const Object* b) { return a->GetPosition().y < b->GetPosition().y; });
            for (Object* child : sorted)
                Visit(*child, transform, alpha, grey, team_colours, input, order, clip, entries, lifted);
            return;
        }
        for (std::size_t i = 0; i < children.size(); ++i)
            Visit(*children[i], transform, alpha, grey, team_colours, input, order, clip, entries, lifted);
    }

    // The clip follows the object's position and scale, not its angle.
    static Rect ClipOnScreen(const Affine& transform, Rect rect) {
        // The lengths of the transformed axes give the scale whatever the angle. With scale 2, a
        // quarter turn and an origin at x 100, a clip starting at x 10 starts at 120 on screen.
        double scale_x = std::hypot(transform.a, transform.b), scale_y = std::hypot(transform.c, transform.d);
        Vector origin{transform.tx, transform.ty};
        return Rect::FromCorners(origin + Vector{rect.x * scale_x, rect.y * scale_y},
                                 origin + Vector{rect.Right() * scale_x, rect.Bottom() * scale_y});
    }
};

DrawStats DrawScene(Object& root, Renderer& renderer) {
    int calls_before = renderer.GetDrawCalls();
    DrawStats stats;
    std::vector<DrawWalk::Entry> entries = DrawWalk::Collect(root);
    std::optional<Rect> current_clip;
    for (const DrawWalk::Entry& entry : entries) {
        // Clamped only here, so a parent above 1 can offset a faint child: 2 times 0.5 draws at 1.
        double alpha = std::clamp(entry.alpha, 0.0, 1.0);
        if (alpha <= 0) continue;
        if (entry.clip && (entry.clip->w <= 0 || entry.clip->h <= 0)) continue;
        // By index, since a custom render may add or remove components of its object while it runs.
        const std::vector<ComponentPtr>& components = entry.object->ComponentsRef();
        bool any = false;
        for (std::size_t i = 0; i < components.size(); ++i) {
            if (!DrawWalk::Draws(*components[i])) continue;
            // The clip is switched only just before something draws, so entries with nothing to
            // draw cost no clip change. This function has at most one clip pushed at a time, which
            // is enough because entries are already intersected.
            if (entry.clip != current_clip) {
                if (current_clip) renderer.PopClip();
                if (entry.clip) renderer.PushClip(*entry.clip);
                current_clip = entry.clip;
            }
            // Held for the call: a custom render may remove its own component.
            ComponentPtr component = components[i];
            DrawContext context;
            context.renderer = &renderer;
            context.transform = entry.transform;
            context.alpha = alpha;
            context.grey = entry.grey;
            context.team_colours = entry.team_colours;
            context.clip = entry.clip;
            DrawWalk::Draw(*component, context);
            any = true;
        }
        if (any) ++stats.objects_drawn;
    }
    if (current_clip) renderer.PopClip();
    // Flushed before the count is read, so that draw calls made by the flush are included.
    renderer.Flush();
    stats.draw_calls = renderer.GetDrawCalls() - calls_before;
    return stats;
}

std::shared_ptr<Object> FindHitTarget(Object& root, Vector screen_point) {
    std::vector<DrawWalk::Entry> entries = DrawWalk::Collect(root);
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (!it->input) continue;
        if (it->clip && !it->clip->Contains(screen_point)) continue;
        // A transform squashed to zero area has no inverse to bring the point into local units.
        if (it->transform.Determinant() == 0) continue;
        Vector local = it->transform.Inverse().Apply(screen_point);
        for (const ComponentPtr& component : it->object->ComponentsRef())
            if (DrawWalk::Hits(*component, local)) return it->object->GetPtr();
    }
    return nullptr;
}

}  // namespace zun
