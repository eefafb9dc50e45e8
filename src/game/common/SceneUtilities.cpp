/*
 * Works on scene objects together with their subtrees, mostly through ForEachChildRecursively.
 * Mouse callbacks are stored once, in a component on the owner, while the clickable parts carry
 * small handlers that lead back to that component; adding, extending and clearing only change
 * which parts carry them. The brightness blink is a component as well, and it shares its state
 * with the remover handed to the caller.
 */
#include "game/common/SceneUtilities.h"

#include <algorithm>
#include <cmath>

#include "game/common/ProgressBar.h"
#include "zun/animation/CustomUpdate.h"
#include "zun/math/Color.h"
#include "zun/scene/Component.h"
#include "zun/scene/Rectangle.h"
#include "zun/scene/Sprite.h"
#include "zun/scene/Text.h"

namespace game {

namespace {

constexpr const char* kMouseListName = "MouseCallbacks";
constexpr double kBlinkLow = 150;
constexpr double kBlinkHigh = 255;
constexpr double kBlinkSpeed = 150;  // grey levels a second
constexpr double kBlinkRate = 20;    // updates a second

// The mouse callbacks kept with an object.
class MouseCallbacks : public zun::Component {
public:
    static constexpr std::string_view kTypeName = "Game::MouseCallbacks";
    std::string_view GetTypeName() const override { return kTypeName; }
    std::vector<std::function<void()>> down;
    std::vector<std::function<void()>> up;
};

bool IsClickablePart(const zun::Object& object) {
    return object.HasComponent<zun::Sprite>() || object.HasComponent<zun::Text>() ||
           object.HasComponent<zun::Rectangle>();
}

// The handler that a part carries for its owner: it reaches the owner's list weakly; a callback may extend the list or
// end the unit, so each click runs a copy.
zun::Object::PointerHandler OwnerHandler(zun::Object& owner, bool down) {
    zun::WeakObject weak_owner = owner.GetPtr();
    return [weak_owner, down](const zun::PointerEvent&) {
        zun::ObjectPtr held = weak_owner.lock();
        // The lists are looked up at the click, so a part that already has a handler also runs
        // callbacks added afterwards.
        auto* owner_lists = held ? held->GetComponent<MouseCallbacks>(kMouseListName) : nullptr;
        if (!owner_lists) return;
        std::vector<std::function<void()>> calls = down ? owner_lists->down : owner_lists->up;
        for (const auto& call : calls)
            if (call) call();
    };
}

// Replaces the handler of one direction on the clickable parts, the head included. An empty
// handler clears them.
void SetPartsHandler(zun::Object& head, bool down, const zun::Object::PointerHandler& handler) {
    ForEachChildRecursively(head, [&](zun::Object& part) {
        if (!IsClickablePart(part)) return;
        if (down)
            part.SetOnMouseDown(handler);
        else
            part.SetOnMouseUp(handler);
    });
}

void AddMouseCallback(zun::Object& object, std::function<void()> callback, bool down) {
    auto* lists = object.GetComponent<MouseCallbacks>(kMouseListName);
    if (!lists) lists = object.AddComponent<MouseCallbacks>(kMouseListName).get();
    (down ? lists->down : lists->up).push_back(std::move(callback));
    // The whole subtree is set again on each addition, which also covers parts attached since the
    // last one. Replacing a handler loses no callback, because the callbacks are in the list.
    SetPartsHandler(object, down, OwnerHandler(object, down));
}

}  // namespace

zun::ObjectPtr CreateObjectWithSprite() {
    return TakeFromPool(kObjectWithSpriteModel);
}

void ForEachChildRecursively(zun::Object& object, const std::function<void(zun::Object&)>& action) {
    // Keeps the object alive through the walk, since the action may drop the last other reference
    // to it.
    zun::ObjectPtr held = object.GetPtr();
    action(object);
    for (const zun::ObjectPtr& child : object.GetChildren()) ForEachChildRecursively(*child, action);
}

zun::Vector GetObjectChildrenSize(std::span<const zun::ObjectPtr> children) {
    zun::Vector size;
    for (const zun::ObjectPtr& child : children) {
        // Children without local bounds draw nothing and do not count. Width and height are taken
        // separately: 30 x 10 and 20 x 40 give 30 x 40, which may be the size of no single child.
        if (!child || !child->GetLocalBounds()) continue;
        zun::Vector own = child->GetSize();
        size.x = std::max(size.x, own.x);
        size.y = std::max(size.y, own.y);
    }
    return size;
}

void AddMouseDownCallback(zun::Object& object, std::function<void()> callback) {
    AddMouseCallback(object, std::move(callback), true);
}

void AddMouseUpCallback(zun::Object& object, std::function<void()> callback) {
    AddMouseCallback(object, std::move(callback), false);
}

void ExtendMouseCallbacks(zun::Object& owner, zun::Object& parts) {
    auto* lists = owner.GetComponent<MouseCallbacks>(kMouseListName);
    if (!lists) return;
    // A direction with no callbacks is skipped, so the parts keep the handler they already have
    // for it.
    if (!lists->down.empty()) SetPartsHandler(parts, true, OwnerHandler(owner, true));
    if (!lists->up.empty()) SetPartsHandler(parts, false, OwnerHandler(owner, false));
}

void ClearMouseHandlers(zun::Object& parts) {
    // Clearing must come before the subtree's own handlers are set again below; the other way
    // round would wipe those too.
    SetPartsHandler(parts, true, {});
    SetPartsHandler(parts, false, {});
    // Parts with lists of their own keep those.
    ExtendMouseCallbacks(parts, parts);
}

void SetVisible(std::span<const zun::ObjectPtr> objects, bool state, const std::function<void()>& callback) {
    for (const zun::ObjectPtr& object : objects) {
        if (!object) break;
        object->RenderSwitch().Set(state);
        object->UpdateSwitch().Set(state);
        object->InputSwitch().Set(state);
    }
    // Runs even when the loop stopped early at an absent object or the list was empty.
    if (callback) callback();
}

zun::ObjectPtr CreateObjectWithSpriteSize(const std::string& path, zun::Vector size) {
    zun::ObjectPtr object = zun::CreateObject(path);
    if (!object) return nullptr;
    zun::Vector render = object->GetSize();
    if (auto* sprite = object->GetComponent<zun::Sprite>()) sprite->SetPivot({0.5, 0.5});
    // Both axes are divided by the longer side. A 200 x 100 picture in a 50 x 50 box gets scale
    // 0.25 on both and shows as 50 x 25; a box with unequal sides scales the axes differently.
    double longer = std::max(render.x, render.y);
    // A picture without a size keeps its scale.
    if (longer > 0) object->SetScale(zun::Scale{size.x / longer, size.y / longer});
    return object;
}

std::function<void()> AddBrightnessChanger(zun::Object& object, std::optional<double> duration) {
    // Shared by the update and the returned remover, so whichever ends the blink first restores
    // the colours and `over` makes the other's restore do nothing.
    struct Blink {
        std::vector<std::pair<zun::WeakObject, zun::Color>> sprites;
        double level = kBlinkHigh;
        bool upwards = false;
        double elapsed = 0;
        bool over = false;
        void Restore() {
            if (over) return;
            over = true;
            for (const auto& [weak, colour] : sprites)
                if (zun::ObjectPtr part = weak.lock()) part->SetColor(colour);
        }
    };
    auto blink = std::make_shared<Blink>();
    ForEachChildRecursively(object, [&](zun::Object& part) {
        // Colours are recorded before the first repaint; these are the ones put back at the end.
        // Sprites attached later do not blink.
        if (part.HasComponent<zun::Sprite>()) blink->sprites.emplace_back(part.GetPtr(), part.GetColor());
    });

    auto update = object.AddComponent<zun::CustomUpdate>(kBrightnessChangerName);
    update->SetFPS(kBlinkRate);
    // A plain pointer, because the component owns this function; a shared pointer here would make
    // the component keep itself alive.
    zun::CustomUpdate* self = update.get();
    update->Set([blink, self, duration](double dt) {
        // The direction turns only at the two ends. The clamp below lands exactly on them, so
        // neither turn can be missed.
        if (blink->level <= kBlinkLow)
            blink->upwards = true;
        else if (blink->level >= kBlinkHigh)
            blink->upwards = false;
        double step = kBlinkSpeed * dt * (blink->upwards ? 1 : -1);
        // With a dt of 0.05 the step is 7.5 levels. Rounding halves upwards gives 255, 248, 241 on
        // the way down and 150, 158, 166 on the way up: 15 updates down and 14 up, 1.45 s in all.
        blink->level = std::clamp(std::round(blink->level + step), kBlinkLow, kBlinkHigh);
        double grey = blink->level / 255;
        for (const auto& [weak, colour] : blink->sprites)
            if (zun::ObjectPtr part = weak.lock()) part->SetColor(zun::Color{1, grey, grey, grey});
        blink->elapsed += dt;
        // Without a duration this is never true, and the blink runs until the remover is called or
        // the object goes.
        if (duration && blink->elapsed >= *duration) {
            self->Remove();
            blink->Restore();
        }
    });

    // Held weakly so that a caller who keeps the remover does not keep the component of a
    // destroyed object alive.
    std::weak_ptr<zun::CustomUpdate> weak_update = update;
    return [blink, weak_update] {
        std::shared_ptr<zun::CustomUpdate> running = weak_update.lock();
        if (running && !running->IsRemoved()) running->Remove();
        blink->Restore();
    };
}

}  // namespace game
