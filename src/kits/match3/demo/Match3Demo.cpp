/*
 * Runs a small match-3 board: it builds the board, level and handler over the children of its
 * scene object and drives them through a BoardRunner on each update. Buttons, spheres and clicks
 * on the named items all end in calls to that same handler or runner, so the board is set up
 * before the buttons. matches_ picks the row to be matched next; the Match button and the move
 * hint both read it through NextMatch, so the hint shows what the button would run. The handler
 * subclass supplies the items' states, a trigger and the finding task.
 */
#include "kits/match3/demo/Match3Demo.h"

#include <fmt/core.h>

#include "kits/match3/KitSupplements.h"
#include "toolbox/Bind.h"
#include "toolbox/Helpers.h"
#include "zun/animation/CustomUpdate.h"
#include "zun/animation/FrameAnimation.h"
#include "zun/animation/KeyChanger.h"
#include "zun/core/Log.h"
#include "zun/scene/Application.h"
#include "zun/scene/Button.h"
#include "zun/scene/Sprite.h"

namespace kits::match3 {

ZUN_SCRIPT(Match3Demo)

namespace {

constexpr int kRows = 5;
// Seconds without a match before the board shows the next one.
constexpr double kMoveHintAfter = 10;
constexpr int kColumns = 6;
// Laid out as (i + 2 * j) % 4, the odd rows get Red and Green and the even rows OrbGold and Blue,
// which is why NextMatch looks for red chips in rows 1 and 3.
const char* const kChips[] = {"OrbGold", "Red", "Blue", "Green"};

// A gentle sway of a scene object, as its idle or action state.
void Sway(zun::Object& object, double degrees) {
    auto changer = object.AddComponent<zun::KeyChanger>("Sway");
    // 8 degrees become about 0.14 radians. The keys start and end at angle 0, so a finished sway
    // leaves no tilt behind.
    const double radians = degrees * 3.141592653589793 / 180.0;
    changer->SetKey({.time = 0, .angle = 0.0});
    changer->SetKey({.time = 0.4, .angle = radians});
    changer->SetKey({.time = 0.8, .angle = -radians});
    changer->SetKey({.time = 1.2, .angle = 0.0});
}

}  // namespace

void DemoBoardHandler::SetUp() {
    IBoardEH::SetUp();
    // Set after the base set-up, so that a value given there cannot replace it.
    orb_gold_effect_probability = 1;
}

void DemoBoardHandler::RegisterObjectsIdleStates(std::optional<IdlePeriod> /*period*/) {
    // The period passed in is ignored; 2 to 4 is used whatever the caller asks for.
    IBoardEH::RegisterObjectsIdleStates(IdlePeriod{.min = 2, .max = 4});
    RegisterObjectIdleState(
        "Lamp", [](zun::Object& lamp) { Sway(lamp, 8); }, true);
}

void DemoBoardHandler::RegisterObjectsActionStates() {
    RegisterObjectActionState("Chest", [](zun::Object& chest) { Sway(chest, 12); });
    RegisterObjectActionState("Ring", [](zun::Object& ring) { ring.SetAlpha(1); });
}

void DemoBoardHandler::RegisterTriggers() {
    RegisterTrigger("Chest", "Level_HOHintEnd", {"Ring"});
    // Three names, matching the "3" of the FindObjects condition in SetUpBoard; change the two
    // together.
    CreateFindObjectsTask({"Key", "Cup", "Ring"});
}

void Match3Demo::Init(zun::Object& object) {
    Script::Init(object);
    SetUpBoard();
    SetUpButtons();
    zun::Log("Match-3 demo started");
}

void Match3Demo::SetUpBoard() {
    zun::ObjectPtr area = object_->GetChild("Area");
    zun::ObjectPtr board_object = area->GetChild("Board");
    auto board = std::make_shared<Board>(board_object, area,
                                         std::vector<std::string>{"OrbGold", "OrbVampire", "OrbHint", "OrbWater"});
    auto level = std::make_shared<Level>(area);
    for (int i = 0; i < kRows; ++i)
        for (int j = 0; j < kColumns; ++j)
            board->AddCell({i, j}, kChips[(i + 2 * j) % 4], i == 4 && j == 0, i < 2, false);
    // The first match takes a vampire and a gold chip with its red ones.
    board->SetChip(*board->GetCell({1, 1}), "OrbVampire");
    // Row 1 now reads Red, OrbVampire, Red, OrbGold, Red, Green. Its match takes columns 0 to 4,
    // with three red chips among them, the number that the first condition names.
    board->SetChip(*board->GetCell({1, 3}), "OrbGold");
    auto collect = level->AddWinCondition(
        {.kind = ConditionKind::CollectChips, .first = "Red", .second = "3", .position = {90, 60}});
    collect->icon_finished = area->GetChild("Conditions->Red");
    auto find = level->AddWinCondition({.kind = ConditionKind::FindObjects, .second = "3", .position = {160, 60}});
    find->icon_in_progress = area->GetChild("Conditions->Find");

    auto mechanism = std::make_shared<Mechanism>();
    handler_ = IBoardEH::Create<DemoBoardHandler>(
        IBoardEH::Host{.o = board, .level = level, .board = board_object, .mechanism = mechanism});
    // The host needs the mechanism before the handler exists, so the links back are filled in
    // afterwards. board_eh gets a plain pointer, which does not keep the handler alive.
    mechanism->board_eh = handler_.get();
    mechanism->O = handler_->O;
    runner_ = std::make_unique<BoardRunner>(board, level, handler_);
    runner_->Load();
    // The level's own set-up: what it is called, and what winning it brings.
    handler_->ShowTitle(toolbox::L("MATCH3_DEMO_TITLE"), 0.5);
    handler_->SetPrize("Kits/Match3/Items/Ring", toolbox::L("MATCH3_DEMO_PRIZE"));
    for (const char* name : {"Key", "Cup", "Ring", "Chest", "Lamp", "Picture"}) {
        zun::ObjectPtr item = board->GetNamedObject(name);
        if (!item) continue;
        // Weakly: the item belongs to the level that the board holds.
        std::weak_ptr<DemoBoardHandler> weak = handler_;
        std::weak_ptr<Board> weak_board = board;
        // The item is captured as a plain pointer because the callback is stored on the item
        // itself; an owning pointer would keep the item alive through its own callback.
        item->SetOnMouseDown([weak, weak_board, item = item.get()](const zun::PointerEvent& event) {
            auto handler = weak.lock();
            auto shown_board = weak_board.lock();
            if (!handler || !shown_board) return;
            // Emptied first, so that the log below names the sounds of this click alone. The list
            // is shared by the whole kit, so earlier names are dropped for its other readers too.
            ClearPlayedSounds();
            handler->OnObjectMouseDown(*item, 0, shown_board->ToLevel(event.position));
            std::string heard;
            for (const std::string& sound : GetPlayedSounds()) heard += " " + sound;
            // Gives "Key clicked, A B, 2 left" after sounds A and B, and "Key clicked, 2 left"
            // after none. Without fot the count is logged as 0.
            zun::Log(fmt::format("Match-3 demo: {} clicked,{} {} left", item->GetName(),
                                 heard.empty() ? "" : heard + ",", handler->fot ? handler->GetNObjectsToFind() : 0));
        });
    }
    object_->AddComponent<zun::CustomUpdate>("BoardUpdate", [this](double dt) {
        runner_->Update(dt);
        UpdateMoveHint(dt);
    });
}

std::vector<CellCoord> Match3Demo::NextMatch() const {
    // The red chips of a row that has them, rows 1 and 3 in turn, with the vampire and gold chips among them.
    const int row = 1 + 2 * (matches_ % 2);
    std::vector<CellCoord> cells;
    for (int j = 0; j < kColumns; ++j) {
        CellPtr cell = runner_->GetBoard().GetCell({row, j});
        // The chips are read as they stand now, so the list can change, or come out empty, as the
        // board does. In the starting layout row 3 gives columns 1, 3 and 5.
        if (cell && (cell->chip == "Red" || cell->chip == "OrbVampire" || cell->chip == "OrbGold"))
            cells.push_back({row, j});
    }
    return cells;
}

void Match3Demo::UpdateMoveHint(double dt) {
    // Once only the finding is left, the quiet time stops growing and no further move is hinted.
    if (handler_->left_only_find_objects_condition) return;
    quiet_time_ += dt;
    if (quiet_time_ < kMoveHintAfter) return;
    quiet_time_ = 0;
    for (const CellCoord& coord : NextMatch()) {
        CellPtr cell = runner_->GetBoard().GetCell(coord);
        if (!cell || !cell->chip_object) continue;
        auto pulse = cell->chip_object->AddComponent<zun::KeyChanger>("MoveHint");
        // Two beats of 0.5 s peak at 0.25 s and 0.75 s; the key at 1 s after the loop brings the
        // second beat back to normal size.
        for (int beat = 0; beat < 2; ++beat) {
            pulse->SetKey({.time = beat * 0.5, .scale = zun::Vector{1, 1}});
            pulse->SetKey({.time = beat * 0.5 + 0.25, .scale = zun::Vector{1.2, 1.2}});
        }
        pulse->SetKey({.time = 1, .scale = zun::Vector{1, 1}});
    }
    handler_->OnHint();
    zun::Log("Match-3 demo: a move is hinted");
}

void Match3Demo::SetUpButtons() {
    auto on = [this](const char* name, std::function<void()> action) {
        zun::ObjectPtr button = object_->GetChild(std::string("Area->Buttons->") + name);
        if (button) button->SetOnMouseUp([action](const zun::PointerEvent&) { action(); });
    };
    auto onpath = [this](const char* path, std::function<void()> action) {
        if (zun::ObjectPtr sphere = object_->GetChild(path))
            sphere->SetOnMouseUp([action](const zun::PointerEvent&) { action(); });
    };
    on("Match", [this] {
        // Taken before matches_ moves on; the other way round, the button would run a different
        // row from the one hinted.
        const std::vector<CellCoord> cells = NextMatch();
        ++matches_;
        quiet_time_ = 0;
        // Kept from before the match, so that ShowHelp is called when the flag turns from false to
        // true and not again on later matches.
        const bool finding_before = handler_->left_only_find_objects_condition;
        runner_->RunMatch(Match{cells});
        zun::Log("Match-3 demo: match run");
        // The hidden-object phase has begun: the level offers its help once.
        if (!finding_before && handler_->left_only_find_objects_condition) handler_->ShowHelp();
    });
    on("VLine", [this] {
        std::vector<CellCoord> column;
        // Top to bottom, because the handler takes the first entry as the top cell and the last as
        // the bottom one.
        for (int i = 0; i < kRows; ++i) column.push_back({i, 3});
        zun::ObjectPtr orb = zun::Object::Create("VLineOrb");
        orb->AddComponent<zun::Sprite>("", "Kits/Match3/VLineOrb");
        handler_->OnApplyVLineUnderMouse(column, orb);
        zun::Log("Match-3 demo: vertical orb applied");
    });
    on("HLine", [this] {
        zun::ObjectPtr orb = zun::Object::Create("HLineOrb");
        orb->AddComponent<zun::Sprite>("", "Kits/Match3/HLineOrb/0");
        auto frames = orb->AddComponent<zun::FrameAnimation>("Frames");
        frames->SetPath("Kits/Match3/HLineOrb");
        frames->SetFPS(8);
        frames->SetCyclic(true);
        // Attached before the handler sees it, so the weaves join the level's object and {512,
        // 300} is a position within it. The vertical orb is handed over loose, as its handler
        // attaches it to the board.
        orb->AttachTo(*runner_->GetLevel().GetObject());
        handler_->OnApplyHLineUnderMouse({512, 300}, orb);
        zun::Log("Match-3 demo: horizontal orb applied");
    });
    onpath("Area->Spheres->Hint", [this] {
        if (!handler_->objects_finding_enabled) return;
        // The trail starts from the sphere, wherever it has slid to.
        zun::ObjectPtr sphere = object_->GetChild("Area->Spheres->Hint");
        // The sphere's global position is converted first, as the handler is given level
        // coordinates here, just as it is for clicks on items.
        handler_->Hint(runner_->GetBoard().ToLevel(sphere->GetGlobalPosition()));
        zun::Log("Match-3 demo: hint");
    });
    onpath("Area->Spheres->Skip", [this] {
        if (!handler_->objects_finding_enabled) return;
        handler_->Skip(*object_->GetChild("Area->Spheres->Skip"));
        zun::Log("Match-3 demo: skip");
    });
}

bool Match3Demo::OnInputEvent(const zun::InputEvent& event) {
    // Until Init has made the handler, events are reported as not handled.
    return handler_ && handler_->OnInputEvent(event);
}

void Match3Demo::OnDestroy() {
    if (runner_) runner_->Destroy();
}

}  // namespace kits::match3
