/*
 * Builds drawing components from model data and draws them through the DrawContext they are
 * handed. The FromData functions turn attributes into components, with defaults where an attribute
 * is absent. The Draw functions take position, opacity and grey state from the context, so a
 * component holds only its own shape and colours. Particle components wrap a shared system, which
 * Update steps and Draw paints.
 */
#include "zun/scene/Rectangle.h"

#include <algorithm>
#include <limits>

#include "zun/core/Log.h"
#include "zun/core/Random.h"
#include "zun/data/Model.h"
#include "zun/render/DrawContext.h"
#include "zun/render/ParticleSystem.h"
#include "zun/render/SpriteLibrary.h"
#include "zun/scene/Application.h"
#include "zun/scene/Object.h"
#include "zun/scene/RenderData.h"
#include "zun/scene/Sprite.h"

namespace zun {

// Each name equals the kTypeName of its class. The classes listed are those with a FromData;
// CustomRender, Projection and TeamColours have none.
ZUN_COMPONENT(Rectangle, "Zun::Components::Rectangle")
ZUN_COMPONENT(RenderClipping, "Zun::Components::RenderClipping")
ZUN_COMPONENT(Shader, "Zun::Components::Shader")
ZUN_COMPONENT(DepthSort, "Zun::Components::DepthSort")
ZUN_COMPONENT(ParticleEffect, "Zun::Components::ParticleSystem")

namespace {

// The weights add up to 1, so white stays white and black stays black; pure red (1, 0, 0) becomes
// 0.299 in all three channels. Alpha is kept.
Color Greyed(Color color) {
    double grey = 0.299 * color.r + 0.587 * color.g + 0.114 * color.b;
    return {color.a, grey, grey, grey};
}

}  // namespace

void Rectangle::Draw(DrawContext& context) {
    if (!fill_ || !context.renderer) return;
    Color color = context.grey ? Greyed(*fill_) : *fill_;
    color.a *= context.alpha;
    if (color.a <= 0) return;
    context.renderer->FillRect(context.transform, rect_, color);
}

// A missing or malformed "Rect" gives a default Rect. Without a readable "Color" the fill stays
// empty, so IsDrawable is false and the rectangle is only a hit area.
std::shared_ptr<Rectangle> Rectangle::FromData(Object& /*object*/, const DataStorage& data) {
    return std::make_shared<Rectangle>(render_data::ReadRect(data, "Rect").value_or(Rect{}),
                                       render_data::ReadColor(data, "Color"));
}

std::shared_ptr<RenderClipping> RenderClipping::FromData(Object& /*object*/, const DataStorage& data) {
    return std::make_shared<RenderClipping>(render_data::ReadRect(data, "Rect").value_or(Rect{}));
}

std::shared_ptr<Shader> Shader::FromData(Object& object, const DataStorage& data) {
    auto shader = std::make_shared<Shader>();
    std::string path = data.Get("Path", "Grayscale");
    // An unknown path is only logged: the component is still created and takes its enabled flag as
    // usual.
    if (path != "Grayscale") LogError("Shader: unknown shader " + path + " on " + object.GetName());
    shader->SetEnabled(data.GetBool("Enabled", true));
    return shader;
}

std::shared_ptr<DepthSort> DepthSort::FromData(Object& /*object*/, const DataStorage& /*data*/) {
    return std::make_shared<DepthSort>();
}

void CustomRender::Draw(DrawContext& context) {
    // A copy: the callback may replace itself or remove its component.
    Function function = function_;
    if (!function) return;
    Guarded("a custom render", [&] { function(context); });
}

void Projection::SetCorner(int corner, Vector offset, Color color) {
    // An index outside 0 to 3 is ignored, which keeps the writes inside the four-element arrays.
    if (corner < 0 || corner > 3) return;
    offsets_[corner] = offset;
    colors_[corner] = color;
}

void Projection::Draw(DrawContext& context) {
    ObjectPtr source = source_.lock();
    Object* self = GetObject();
    if (!source || !self || !context.renderer) return;
    const Sprite* sprite = source->GetComponent<Sprite>();
    if (!sprite || !sprite->IsEnabled() || !sprite->GetFrame()) return;
    const SpriteFrame& frame = *sprite->GetFrame();
    Affine own = self->GetGlobalTransform();
    // A zero scale leaves the transform without an inverse, and the next step needs one.
    if (own.Determinant() == 0) return;
    // The source's picture in this object's local units, where the corner offsets apply.
    Affine relative = own.Inverse() * source->GetGlobalTransform();
    Vector hot_spot = sprite->GetHotSpot(), size = sprite->GetDrawSize();
    // Corners relative to the hot spot, in the order SetCorner uses. Hot spot (10, 20) and size
    // (40, 30) give (-10, -20), (30, -20), (30, 10) and (-10, 10).
    const Vector box[4] = {-hot_spot, Vector{size.x, 0} - hot_spot, size - hot_spot, Vector{0, size.y} - hot_spot};
    Vector corners[4];
    Color colors[4];
    for (int i = 0; i < 4; ++i) {
        // The offset is added between the two transforms, so this object's scale and rotation
        // apply to it, not the source's.
        corners[i] = context.transform.Apply(relative.Apply(box[i]) + offsets_[i]);
        colors[i] = context.grey ? Greyed(colors_[i]) : colors_[i];
        colors[i].a = std::clamp(colors[i].a * context.alpha, 0.0, 1.0);
    }
    QuadEffects effects{.grey = context.grey, .silhouette = true};
    context.renderer->DrawQuad(frame, Rect{0, 0, frame.rect.w, frame.rect.h}, corners, colors, effects);
}

std::shared_ptr<ParticleSystem> CreateParticleSystem(std::string_view model_path) {
    Application& app = GetApplication();
    ModelPtr model = app.GetModelManager().GetModel(model_path);
    if (!model) {
        LogError("Particles: no model " + std::string(model_path));
        return nullptr;
    }
    // The range starts at 0, so the cast to unsigned cannot wrap a negative number.
    auto seed = static_cast<std::uint64_t>(app.GetRandom().Int(0, std::numeric_limits<std::int64_t>::max()));
    return std::make_shared<ParticleSystem>(ParticleSettings::FromData(*model->GetData()), app.FindSprites(), seed);
}

std::shared_ptr<ParticleEffect> ParticleEffect::FromData(Object& /*object*/, const DataStorage& data) {
    std::shared_ptr<ParticleSystem> system;
    // Path names a particle model; without one, the element's own attributes are the model.
    if (auto path = data.GetString("Path")) system = CreateParticleSystem(*path);
    // Also reached when the named model was not found: the element's own attributes then serve.
    // Without an application the system gets no sprites and the fixed seed 1.
    if (!system) {
        Application* app = Application::Exists() ? &GetApplication() : nullptr;
        auto seed = app ? static_cast<std::uint64_t>(app->GetRandom().Int(0, 1 << 30)) : 1;
        system = std::make_shared<ParticleSystem>(ParticleSettings::FromData(data), app ? app->FindSprites() : nullptr,
                                                  seed);
    }
    return std::make_shared<ParticleEffect>(std::move(system));
}

void ParticleEffect::Update(double dt) {
    if (system_) system_->Step(dt);
}

void ParticleEffect::Draw(DrawContext& context) {
    if (system_) system_->Draw(context);
}

}  // namespace zun
