// The match-3 kit's demo level ("Kits/Match3/Demo"; the developer scene "Test/Match3" opens it too): a board of six by
// five cells over a hidden-object room, with a collect-chips condition and a find-objects condition. Its buttons hand
// the stand-in board a match of red chips, fly both line orbs and press the hint and skip spheres, so that the
// handler's effects and its hidden-object phase can be played and looked at. The developer console's Load opens it by
// its model path.
#pragma once

#include <memory>
#include <vector>

#include "kits/match3/Board.h"
#include "kits/match3/BoardEventHandler.h"
#include "zun/scene/Script.h"

namespace kits::match3 {

// The demo level's own handler: a chest that reveals a ring, a key and a cup to find, a lamp that idles.
class DemoBoardHandler : public IBoardEH {
public:
    using IBoardEH::IBoardEH;

protected:
    // Every matched gold chip sparkles on this level, so that the burst is seen at the first match.
    void SetUp() override;

public:
    void RegisterObjectsIdleStates(std::optional<IdlePeriod> period) override;
    void RegisterObjectsActionStates() override;
    void RegisterTriggers() override;
};

class Match3Demo : public zun::Script {
public:
    static constexpr const char* kModelPath = "Kits/Match3/Demo";

    void Init(zun::Object& object) override;
    bool OnInputEvent(const zun::InputEvent& event) override;
    void OnDestroy() override;

private:
    void SetUpBoard();
    void SetUpButtons();
    // The cells of the match that the Match button runs next.
    std::vector<CellCoord> NextMatch() const;
    // After a quiet while in the match phase the board shows the player the next match, as the native board hints a
    // move.
    void UpdateMoveHint(double dt);

    std::unique_ptr<BoardRunner> runner_;
    std::shared_ptr<DemoBoardHandler> handler_;
    int matches_ = 0;
    double quiet_time_ = 0;
};

}  // namespace kits::match3
