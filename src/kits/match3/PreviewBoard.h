// The board that a level preview shows: the stand-in board and level with the board's own handler, as the native board
// makes them. The preview asks it, once, to turn itself into a preview; its handler then plays the preview's intro and
// idle animations and shows the help bubble every 25 seconds, which the next left click hides.
//
// Its model: the script "PreviewBoard" on the preview's child "Board"; the preview's own object is the level.
#pragma once

#include <memory>

#include "kits/match3/Board.h"
#include "kits/match3/BoardEventHandler.h"
#include "kits/preview/PreviewButtons.h"
#include "zun/scene/Script.h"

namespace kits::match3 {

class PreviewBoard : public zun::Script, public kits::IPreviewBoard {
public:
    void Init(zun::Object& object) override;
    void MakePreview(const kits::PreviewButtons& buttons) override;
    bool OnInputEvent(const zun::InputEvent& event) override;
    void OnDestroy() override;

    // Nothing until Init has run.
    IBoardEH* GetHandler() const { return handler_.get(); }

private:
    std::shared_ptr<IBoardEH> handler_;
    std::unique_ptr<BoardRunner> runner_;
};

}  // namespace kits::match3
