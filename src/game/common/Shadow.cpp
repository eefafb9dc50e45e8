/*
 * Builds a shadow as a projection of a sprite, its four corners shifted and tinted translucent
 * black, where a multiplier from the model moves only the far pair and so sets the lean.
 */
#include "game/common/Shadow.h"

#include "zun/data/Model.h"
#include "zun/scene/Rectangle.h"

namespace game {

// With the default multiplier of 4 this gives (-56, -20); with 2 the y part is 0.
zun::Vector GetShadowFarCornerOffset(double multiplier) {
    return {-14 * multiplier, 20 - 10 * multiplier};
}

zun::Vector GetShadowNearCornerOffset() {
    return {20, 0};
}

zun::ObjectPtr CreateShadowProjection(const zun::Object& object, zun::Object* shadow_layer,
                                      const zun::ObjectPtr& shadowed_sprite) {
    zun::ObjectPtr shadow = zun::Object::Create("SpriteProjection");
    // Input is off so that the shadow does not take presses meant for what lies around it.
    shadow->InputSwitch().Set(false);
    if (shadow_layer) shadow->AttachTo(*shadow_layer);
    zun::ModelPtr model = object.GetModel();
    double multiplier = model && model->GetData()
                            ? model->GetData()->GetFloat("ProjectionOffsetMultiplier", kDefaultShadowMultiplier)
                            : kDefaultShadowMultiplier;
    auto projection = shadow->AddComponent<zun::Projection>("");
    const zun::Color black{kShadowAlpha, 0, 0, 0};
    for (int corner = 0; corner < 4; ++corner) {
        projection->SetCorner(corner, corner < 2 ? GetShadowFarCornerOffset(multiplier) : GetShadowNearCornerOffset(),
                              black);
    }
    projection->SetSource(shadowed_sprite);
    return shadow;
}

}  // namespace game
