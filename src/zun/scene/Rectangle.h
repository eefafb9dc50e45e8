// An invisible hit area ("Zun::Components::Rectangle"); with a colour it is also filled.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "zun/math/Color.h"
#include "zun/scene/Component.h"

namespace zun {

class ParticleSystem;

class Rectangle : public Component {
public:
    static constexpr std::string_view kTypeName = "Zun::Components::Rectangle";

    explicit Rectangle(Rect rect = {}, std::optional<Color> fill = std::nullopt) : rect_(rect), fill_(fill) {}
    std::string_view GetTypeName() const override { return kTypeName; }
    void SetRect(Rect rect) { rect_ = rect; }
    Rect GetRect() const { return rect_; }
    void SetFill(std::optional<Color> fill) { fill_ = fill; }

    static std::shared_ptr<Rectangle> FromData(Object& object, const DataStorage& data);

protected:
    bool IsDrawable() const override { return fill_.has_value(); }
    void Draw(DrawContext& context) override;
    std::optional<Rect> GetLocalBounds() const override { return rect_; }
    bool HitTest(Vector p) const override { return rect_.Contains(p); }
    bool IsHitArea() const override { return true; }

private:
    Rect rect_;
    std::optional<Color> fill_;
};

// Clips the object's subtree to a rectangle in its local units ("Zun::Components::RenderClipping"). The clip follows
// the object's position and scale but not its angle; what lies outside is neither drawn nor hit.
class RenderClipping : public Component {
public:
    static constexpr std::string_view kTypeName = "Zun::Components::RenderClipping";
    explicit RenderClipping(Rect rect = {}) : rect_(rect) {}
    std::string_view GetTypeName() const override { return kTypeName; }
    void SetRect(Rect rect) { rect_ = rect; }
    Rect GetRect() const { return rect_; }
    static std::shared_ptr<RenderClipping> FromData(Object& object, const DataStorage& data);

private:
    Rect rect_;
};

// Grey scale over the object's subtree ("Zun::Components::Shader", Path "Grayscale"), switched by its enabled flag.
class Shader : public Component {
public:
    static constexpr std::string_view kTypeName = "Zun::Components::Shader";
    std::string_view GetTypeName() const override { return kTypeName; }
    static std::shared_ptr<Shader> FromData(Object& object, const DataStorage& data);
};

// Draws the object's subtree in the opposing side's colours ("Zun::Components::TeamColours"), switched by its enabled
// flag: the pictures' team blue turns orange red and their steel a warm grey, while white and the warm colours stay,
// so both sides share one set of sheets.
// Projections and particles keep their own colours.
class TeamColours : public Component {
public:
    static constexpr std::string_view kTypeName = "Zun::Components::TeamColours";
    std::string_view GetTypeName() const override { return kTypeName; }
};

// Marks a grid layer: its children are drawn and hit-tested in order of depth ("Zun::Components::DepthSort"), the
// lower on the screen (greater local y) the nearer, ties in child order. Child order itself stays game logic.
class DepthSort : public Component {
public:
    static constexpr std::string_view kTypeName = "Zun::Components::DepthSort";
    std::string_view GetTypeName() const override { return kTypeName; }
    static std::shared_ptr<DepthSort> FromData(Object& object, const DataStorage& data);
};

// A render callback drawn in the object's place ("Zun::Components::CustomRender"): debug renders, particle systems.
class CustomRender : public Component {
public:
    static constexpr std::string_view kTypeName = "Zun::Components::CustomRender";
    using Function = std::function<void(DrawContext&)>;
    explicit CustomRender(Function function = {}) : function_(std::move(function)) {}
    std::string_view GetTypeName() const override { return kTypeName; }
    void Set(Function function) { function_ = std::move(function); }

protected:
    bool IsDrawable() const override { return true; }
    void Draw(DrawContext& context) override;

private:
    Function function_;
};

// Draws another object's current sprite as a silhouette ("Zun::Components::Projection"): a shadow. Each corner of
// the picture gets an offset and a colour.
class Projection : public Component {
public:
    static constexpr std::string_view kTypeName = "Zun::Components::Projection";
    std::string_view GetTypeName() const override { return kTypeName; }
    void SetSource(std::weak_ptr<Object> source) { source_ = std::move(source); }
    // Corners in the order top-left, top-right, bottom-right, bottom-left.
    void SetCorner(int corner, Vector offset, Color color);
    Vector GetCornerOffset(int corner) const { return offsets_[corner]; }
    Color GetCornerColor(int corner) const { return colors_[corner]; }

protected:
    bool IsDrawable() const override { return true; }
    void Draw(DrawContext& context) override;

private:
    std::weak_ptr<Object> source_;
    Vector offsets_[4];
    Color colors_[4] = {Color{0.5, 0, 0, 0}, Color{0.5, 0, 0, 0}, Color{0.5, 0, 0, 0}, Color{0.5, 0, 0, 0}};
};

// A particle system on an object ("Zun::Components::ParticleSystem"), from a model's ParticleSystem element: drawn in
// the object's place and stepped with the object's game time. Code that steps a system by hand draws it from a
// custom render instead.
class ParticleEffect : public Component {
public:
    static constexpr std::string_view kTypeName = "Zun::Components::ParticleSystem";
    explicit ParticleEffect(std::shared_ptr<ParticleSystem> system) : system_(std::move(system)) {}
    std::string_view GetTypeName() const override { return kTypeName; }
    const std::shared_ptr<ParticleSystem>& GetSystem() const { return system_; }
    static std::shared_ptr<ParticleEffect> FromData(Object& object, const DataStorage& data);

protected:
    bool WantsUpdate() const override { return true; }
    void Update(double dt) override;
    bool IsDrawable() const override { return true; }
    void Draw(DrawContext& context) override;

private:
    std::shared_ptr<ParticleSystem> system_;
};

// A particle system made from a particle model ("Common/ParticleSystem/Smoke"), with the application's pictures and
// a seed from its random source; nothing (and an error) when there is no such model.
std::shared_ptr<ParticleSystem> CreateParticleSystem(std::string_view model_path);

}  // namespace zun
