/*
 * Fits a title block to its own text. The name is written first, the text component then gives its
 * character objects, and their global positions size the underline and place the badge. Both
 * setters look their children up on each call and keep nothing between calls, so the badge follows
 * whatever name is shown at that moment.
 */
#include "game/ui/kit/ComponentHeader.h"

#include <fmt/core.h>

#include "toolbox/Helpers.h"
#include "zun/core/Format.h"
#include "zun/core/Log.h"
#include "zun/scene/Object.h"
#include "zun/scene/Text.h"

namespace game::ui {

ZUN_SCRIPT(ComponentHeader)

namespace {

zun::Text* FindText(const zun::Object& header, std::string_view child) {
    zun::ObjectPtr found = header.GetChild(child);
    zun::Text* text = found ? found->GetComponent<zun::Text>() : nullptr;
    if (!text) zun::LogError(fmt::format("{}: no text {}", header.GetModelPath(), child));
    return text;
}

}  // namespace

void ComponentHeader::Init(zun::Object& object) {
    Script::Init(object);
}

void ComponentHeader::SetComponentName(const std::string& name) {
    zun::Text* text = FindText(*object_, "Text");
    if (!text) return;
    text->SetText(toolbox::L(name));
    zun::ObjectPtr underline = object_->GetChild("Underline");
    if (!underline) return;
    std::vector<zun::ObjectPtr> characters = text->GetCharacterObjects();
    // An empty name has no characters to measure: no underline.
    const double span =
        characters.empty() ? 0 : characters.back()->GetGlobalPosition().x - characters.front()->GetGlobalPosition().x;
    // Characters at x 100 and 300 give a span of 200 and an underline 280 wide and 6 high; a
    // single character gives a span of 0.
    underline->SetScale(zun::Scale{span * kUnderlineOverwidth, kUnderlineHeight});
}

void ComponentHeader::SetComponentLevel(std::int64_t level) {
    zun::ObjectPtr badge = object_->GetChild("Level");
    zun::Text* badge_text = FindText(*object_, "Level");
    zun::Text* text = FindText(*object_, "Text");
    // The lookups come before the first change, so a header lacking one of these children keeps
    // its badge as it was.
    if (!badge || !badge_text || !text) return;
    badge->RenderSwitch().Set(true);
    badge_text->SetText(zun::FormatNumber(level));
    std::vector<zun::ObjectPtr> characters = text->GetCharacterObjects();
    // Without characters the badge stands where the name would begin.
    const zun::Vector last =
        characters.empty() ? object_->GetChild("Text")->GetGlobalPosition() : characters.back()->GetGlobalPosition();
    badge->SetGlobalPosition({last.x + kRhombusShiftPosition, last.y});
}

}  // namespace game::ui
