/*
 * Makes one-shot interface sounds on the game's root object, and centred picture objects scaled to
 * a given box.
 */
#include "game/ui/battle/Parts.h"

#include <algorithm>

#include "zun/scene/Application.h"
#include "zun/scene/Audio.h"
#include "zun/scene/Sprite.h"

namespace game::ui {

void PlayUiSound(const std::string& path) {
    zun::Object& root = zun::GetApplication().GetGame();
    std::string name = path;
    // While "a.ogg" is still playing, a second play of it is named "a.ogg1" and a third "a.ogg2".
    for (int count = 1; root.GetComponentByName(name); ++count) name = path + std::to_string(count);
    zun::SoundOptions options;
    options.group = zun::SoundGroup::Sound;
    options.cyclic = false;
    auto audio = root.AddComponent<zun::Audio>(name, path, options);
    // The handler lives on the component it removes.
    zun::Audio* self = audio.get();
    audio->SetOnFinish([self] { self->Remove(); });
}

zun::ObjectPtr CreatePictureObject(const std::string& path, zun::Vector size) {
    zun::ObjectPtr object = zun::Object::Create("Picture");
    auto sprite = object->AddComponent<zun::Sprite>("", path);
    sprite->SetPivot({0.5, 0.5});
    const zun::Vector drawn = sprite->GetDrawSize();
    const double longer = std::max(drawn.x, drawn.y);
    // A 400 x 200 picture for 180 x 180 gets 180 / 400 = 0.45. A picture of size zero is left
    // unscaled, which avoids dividing by zero.
    if (longer > 0) object->SetScale(std::min(size.x, size.y) / longer);
    return object;
}

}  // namespace game::ui
