/*
 * Wires a preview model together: Init finds the anchor, the buttons and the board's script, then
 * asks that script to make the preview. While the board lays its animations it comes back through
 * CastToLevelPreview, GetAnchorOffset and GetVisualObject, so the anchor and buttons must be
 * stored before MakePreview runs.
 */
#include "kits/preview/LevelPreview.h"

#include <stdexcept>
#include <string>

#include "zun/core/Log.h"

namespace kits {

ZUN_SCRIPT(LevelPreview)

void LevelPreview::Init(zun::Object& object) {
    Script::Init(object);
    anchor_ = object.GetChild("Anchor");
    zun::ObjectPtr board = object.GetChild("Board");
    if (!anchor_ || !board) {
        zun::LogError("The level preview " + object.GetModelPath() + " lacks its anchor or its board");
        return;
    }
    // A missing button is not reported here; PreviewBoardHandler checks all four before it lays
    // the intro.
    buttons_ = {anchor_->GetChild("Start"), anchor_->GetChild("Cancel"), anchor_->GetChild("Auto"),
                anchor_->GetChild("Help")};
    // The board's script has run its Init already: children come first.
    board_ = board->GetScript<IPreviewBoard>();
    if (!board_) {
        zun::LogError("The board of the level preview " + object.GetModelPath() + " has no handler to ask");
        return;
    }
    zun::Guarded("the level preview's start", [&] { board_->MakePreview(buttons_); });
    zun::Log("Level preview opened");
}

LevelPreview* LevelPreview::CastToLevelPreview(const zun::Object& board) {
    // Starts at the board itself and climbs until the parents end, so the innermost preview wins.
    for (const zun::Object* object = &board; object; object = object->GetParent())
        if (auto* preview = object->GetScript<LevelPreview>()) return preview;
    return nullptr;
}

zun::Vector LevelPreview::GetAnchorOffset() const {
    if (!anchor_) throw std::runtime_error("the level preview has no anchor");
    return anchor_->GetPosition();
}

zun::Object& LevelPreview::GetVisualObject(std::string_view name) const {
    // An empty object_ ends in the same exception as a missing child.
    zun::ObjectPtr visual = object_ ? object_->GetChild(name) : nullptr;
    if (!visual) throw std::runtime_error("the level preview has no visual object " + std::string(name));
    return *visual;
}

zun::ObjectPtr OpenLevelPreviewDemo(zun::Object& parent) {
    zun::ObjectPtr preview = zun::CreateObject(LevelPreview::kDemoModelPath);
    if (preview) preview->AttachTo(parent);
    return preview;
}

}  // namespace kits
