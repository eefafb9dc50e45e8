#include "kits/match3/PreviewBoard.h"

#include <stdexcept>

#include "zun/animation/CustomUpdate.h"

namespace kits::match3 {

ZUN_SCRIPT(PreviewBoard)

void PreviewBoard::Init(zun::Object& object) {
    Script::Init(object);
    // The board, its level and its handler live in this script, so they reach this object and the preview above it
    // without owning them: an owning link would keep the preview alive through its own child.
    zun::Object& level_holder = object.GetParent() ? *object.GetParent() : object;
    const zun::ObjectPtr self(zun::ObjectPtr{}, &object);
    const zun::ObjectPtr level_object(zun::ObjectPtr{}, &level_holder);
    auto board = std::make_shared<Board>(self, level_object, std::vector<std::string>{});
    auto level = std::make_shared<Level>(level_object);
    // A preview is not played: its time stands.
    level->SetTimeUpdating(false);
    handler_ = IBoardEH::Create(IBoardEH::Host{.o = board, .level = level, .board = self});
    runner_ = std::make_unique<BoardRunner>(board, level, handler_);
    runner_->Load();
    // The runner lives in this script, on this object, as the update does.
    object.AddComponent<zun::CustomUpdate>("BoardUpdate", [this](double dt) { runner_->Update(dt); });
}

void PreviewBoard::MakePreview(const kits::PreviewButtons& buttons) {
    if (!handler_) throw std::runtime_error("the preview's board has no handler");
    handler_->MakePreview(buttons);
}

bool PreviewBoard::OnInputEvent(const zun::InputEvent& event) {
    return handler_ && handler_->OnInputEvent(event);
}

void PreviewBoard::OnDestroy() {
    if (runner_) runner_->Destroy();
}

}  // namespace kits::match3
