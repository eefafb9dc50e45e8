/*
 * Keeps the cells, clock and win conditions of a match-3 level and reports play to an event
 * handler. The runner ties them together: each update passes the frame's time to the handler and
 * then to the level's clock, and each match becomes a fixed series of handler calls before its
 * chips are counted. Changes on the board reach the runner through a callback set in its
 * constructor, where it looks for found objects. Both ways lead to finishing a win condition, and
 * the last one finished shows the result. Destroying the runner removes the callback and stops
 * further updates.
 */
#include "kits/match3/Board.h"

#include <algorithm>
#include <cmath>

#include <fmt/core.h>
#include "kits/match3/BoardEventHandler.h"
#include "kits/match3/KitSupplements.h"
#include "toolbox/Assertions.h"
#include "zun/animation/KeyChanger.h"

#include "zun/core/Log.h"
#include "zun/input/InputSystem.h"
#include "zun/scene/Application.h"
#include "zun/scene/Sprite.h"
#include "zun/scene/Text.h"

namespace kits::match3 {

namespace {

// The score panel of a won level.
constexpr int kResultLayer = 240;

// The chip pictures of the demo board, by kind.
std::string ChipPicture(const std::string& kind) {
    return "Kits/Match3/Chips/" + kind;
}

}  // namespace

// ---- Level

Level::Level(zun::ObjectPtr object) : object_(std::move(object)) {}

zun::ObjectPtr Level::GetLevelObject(const std::string& name) const {
    return object_->GetChild(name);
}

// The arrow in the name steps from a parent to its child, so this looks below the "Spheres"
// object.
zun::ObjectPtr Level::GetSphere(const std::string& name) const {
    return object_->GetChild("Spheres->" + name);
}

void Level::SetSphereProgress(const std::string& name, double progress) {
    sphere_progress_[name] = progress;
}

// The returned pointer and the level's list share one condition, so progress and the finished flag
// are seen through both.
WinConditionPtr Level::AddWinCondition(WinCondition condition) {
    conditions_.push_back(std::make_shared<WinCondition>(std::move(condition)));
    return conditions_.back();
}

// Sets the time only; a clock that was stopped, as after the result is shown, stays stopped.
void Level::RestartTime(double value) {
    time_left_ = value;
    ShowTime();
}

// Returns true only in the update that reaches zero. With 0.3 left and a step of 0.5 the time
// becomes 0 and the call returns true; the next call stops at the first test and returns false
// until the time is set again.
bool Level::UpdateTime(double dt) {
    if (!time_updating_ || time_left_ <= 0) return false;
    const double before = time_left_;
    // The clamp gives an exact zero, which the comparison at the end relies on.
    time_left_ = std::max(0.0, time_left_ - dt);
    ShowTime();
    // Compares the time before and after the step, so the sound plays once on crossing the mark
    // and not in every update below it.
    if (before > kTimeLowAt && time_left_ <= kTimeLowAt) GetSound("Level_TimerLow").Play();
    return time_left_ == 0;
}

void Level::ShowTime() const {
    zun::ObjectPtr display = GetTimerDisplay();
    auto* text = display ? display->GetComponent<zun::Text>() : nullptr;
    if (!text) return;
    // Rounded up, so 0:00 appears only when the time is really over: 61.5 shows as 1:02, 59.2 as
    // 1:00 and 0.3 as 0:01.
    const int seconds = static_cast<int>(std::ceil(time_left_));
    text->SetText(fmt::format("{}:{:02}", seconds / 60, seconds % 60));
}

// The wish is recorded even when no application exists to carry it out.
void Level::ShowCursor(bool shown) {
    cursor_shown_ = shown;
    if (zun::Application::Exists()) zun::GetApplication().GetInputSystem().SetCursor(shown ? "Default" : "None");
}

// Replaces an earlier prize, which is detached first. The picture must not be null when the level
// has a score panel, since it is attached there without a test.
void Level::SetPrize(zun::ObjectPtr picture, std::string text) {
    if (prize_) prize_->Detach();
    prize_ = std::move(picture);
    prize_text_ = std::move(text);
    if (zun::ObjectPtr panel = GetLevelObject("ScorePanel")) {
        prize_->AttachTo(*panel);
        // The spot and the prize are both children of the panel, so the position can be copied
        // without conversion.
        if (zun::ObjectPtr spot = panel->GetChild("PrizeSpot")) prize_->SetPosition(spot->GetPosition());
        if (zun::ObjectPtr label = panel->GetChild("PrizeText"))
            if (auto* component = label->GetComponent<zun::Text>()) component->SetText(prize_text_);
    }
}

void Level::ShowResult() {
    result_shown_ = true;
    // The level is over: its time stands.
    time_updating_ = false;
    if (zun::ObjectPtr panel = GetLevelObject("ScorePanel")) {
        // Over the board and its effects, under the help bubbles.
        panel->SetRenderOrder(kResultLayer);
        panel->SetVisible(true);
    }
    if (prize_) prize_->SetVisible(true);
}

// The speed is in units of distance per second and must be above zero. An offset of 300, 400 is
// 500 long and takes 2 seconds at speed 250. The keys are relative, so the object starts from
// where it stands.
void Level::MoveBy(zun::Object& object, zun::Vector offset, double speed) {
    const double time = offset.Length() / speed;
    auto changer = object.AddComponent<zun::KeyChanger>("RelativeMove");
    changer->SetRelative(true);
    changer->SetKey({.time = 0, .position = zun::Vector{}});
    changer->SetKey({.time = time, .position = offset});
}

// ---- Board

Board::Board(zun::ObjectPtr object, zun::ObjectPtr level_objects, std::vector<std::string> offered)
    : object_(std::move(object)), level_objects_(std::move(level_objects)), offered_(std::move(offered)) {}

bool Board::IsChipOffered(std::string_view kind) const {
    return std::find(offered_.begin(), offered_.end(), kind) != offered_.end();
}

CellPtr Board::AddCell(CellCoord coord, std::string chip, bool stone, bool back, bool chain) {
    auto cell = std::make_shared<Cell>();
    cell->coord = coord;
    cell->stone = stone;
    cell->back = back;
    cell->chain = chain;
    cell->object = zun::Object::Create(fmt::format("Cell_{}_{}", coord.i, coord.j));
    cell->object->SetPosition(GetCellPosition(coord));
    cell->object->AttachTo(*object_);
    if (back) {
        cell->back_object = zun::Object::Create("Back");
        cell->back_object->AddComponent<zun::Sprite>("", "Kits/Match3/Back");
        cell->back_object->SetRenderOrder(1);
        cell->back_object->AttachTo(*cell->object);
    }
    // Needs the cell's object, to which the chip's picture is attached. An empty kind leaves the
    // cell without a chip. The render orders put the back (1) under the chip (100) and the stone
    // (170) over both.
    SetChip(*cell, std::move(chip));
    if (stone) {
        cell->stone_object = zun::Object::Create("Stone");
        cell->stone_object->AddComponent<zun::Sprite>("", "Kits/Match3/Stone");
        cell->stone_object->SetRenderOrder(170);
        cell->stone_object->AttachTo(*cell->object);
    }
    cells_[coord] = cell;
    return cell;
}

CellPtr Board::GetCell(CellCoord coord) const {
    auto found = cells_.find(coord);
    return found == cells_.end() ? nullptr : found->second;
}

std::vector<CellPtr> Board::GetCells() const {
    std::vector<CellPtr> cells;
    for (const auto& [coord, cell] : cells_) cells.push_back(cell);
    return cells;
}

// The row gives y and the column gives x: row 2, column 3 lies at x of 3 cell sizes and y of 2.
zun::Vector Board::GetCellPosition(CellCoord coord) const {
    return {coord.j * kCellSize, coord.i * kCellSize};
}

// The kind is taken by value, so a cell's own kind may be passed in to rebuild its picture. It is
// stored before the picture is made, because the picture is chosen from the stored kind.
void Board::SetChip(Cell& cell, std::string chip) {
    if (cell.chip_object) cell.chip_object->Detach();
    cell.chip_object.reset();
    cell.chip = std::move(chip);
    if (!cell.chip.empty()) cell.chip_object = MakeChipObject(cell);
}

zun::ObjectPtr Board::MakeChipObject(Cell& cell) {
    zun::ObjectPtr chip = zun::Object::Create("Chip");
    chip->AddComponent<zun::Sprite>("", ChipPicture(cell.chip));
    chip->SetRenderOrder(100);
    // The chip's picture takes no pointer input itself.
    chip->InputSwitch().Set(false);
    chip->AttachTo(*cell.object);
    return chip;
}

void Board::AddJob(Cell& cell, const CellJobPtr& job) {
    cell.jobs.push_back(job);
}

void Board::RemoveJob(Cell& cell, const CellJobPtr& job) {
    std::erase(cell.jobs, job);
}

// The mode only goes to the log. The blow is counted even when the cell is already empty, and a
// stone or back stays.
void Board::Blow(Cell& cell, int mode) {
    ++cell.blows;
    zun::Log(fmt::format("Board: cell [{},{}] blown ({})", cell.coord.i, cell.coord.j, mode));
    SetChip(cell, "");
}

// The first parameter is the distance, the second the time between jolts, the third a factor on
// all times and the fourth the delay before the first jolt. With 4, 0.1, 1 and 0.2 a stone is 4 to
// the right at 0.2 s, 4 to the left at 0.3 s and back at 0.4 s. The call is counted even when no
// cell has a stone.
void Board::ShakeStones(double a, double b, double c, double d) {
    ++shakes_;
    for (const auto& [coord, cell] : cells_) {
        if (!cell->stone_object) continue;
        // A small jolt whose size and length follow the first two parameters.
        auto changer = cell->stone_object->AddComponent<zun::KeyChanger>("Shake");
        changer->SetRelative(true);
        changer->SetKey({.time = 0, .position = zun::Vector{}});
        changer->SetKey({.time = c * d, .position = zun::Vector{a, 0}});
        changer->SetKey({.time = c * (d + b), .position = zun::Vector{-a, 0}});
        changer->SetKey({.time = c * (d + 2 * b), .position = zun::Vector{}});
    }
}

// An object under "Scene" wins over one of the same name directly below the level's objects.
zun::ObjectPtr Board::GetNamedObject(const std::string& name) const {
    if (!level_objects_) return nullptr;
    if (zun::ObjectPtr found = level_objects_->GetChild("Scene->" + name)) return found;
    return level_objects_->GetChild(name);
}

// An object that already has a parent stays under it. Neither the list nor the delayed action owns
// the object, so it may be gone before its time is up, and the action then does nothing.
void Board::AddTemporaryObject(const zun::ObjectPtr& object, double lifetime) {
    if (!object->GetParent()) object->AttachTo(*object_);
    temporaries_.push_back(object);
    zun::WeakObject weak = object;
    object_->AddAction(lifetime, [weak] {
        if (zun::ObjectPtr done = weak.lock()) done->Detach();
    });
}

std::size_t Board::CountTemporaryObjects() const {
    // Expiry detaches an object without touching the list, so entries count only while the object
    // is alive and still has a parent.
    return static_cast<std::size_t>(std::count_if(temporaries_.begin(), temporaries_.end(), [](const auto& weak) {
        zun::ObjectPtr object = weak.lock();
        return object && object->GetParent();
    }));
}

void Board::StopHitTesting(const std::string& name) {
    if (zun::ObjectPtr object = GetNamedObject(name)) object->InputSwitch().Set(false);
}

void Board::Request(std::string kind, std::optional<double> probability, std::size_t match_size) {
    requests_.push_back({std::move(kind), probability, match_size});
}

void Board::NotifyChanged() {
    ++changed_;
    if (on_changed_) on_changed_();
}

zun::Vector Board::ToLevel(zun::Vector global) const {
    return level_objects_ ? level_objects_->GlobalToLocal(global) : global;
}

zun::Vector Board::ToGlobal(zun::Vector absolute) const {
    return level_objects_ ? level_objects_->LocalToGlobal(absolute) : absolute;
}

zun::Vector Board::GetPointerPosition() const {
    const zun::Vector real =
        zun::Application::Exists() ? ToLevel(zun::GetApplication().GetInputSystem().GetPosition()) : zun::Vector{};
    // The desktop cannot move the system pointer: the board keeps where it was put until the real one moves.
    if (pointer_ && pointer_->second == real) return pointer_->first;
    return real;
}

// Stores the wanted position with the real one at this moment. Set to 100, 100 while the real
// pointer is at 40, 60, the board reports 100, 100 as long as the real one reads 40, 60. Without
// an application the real position is zero both times, so the set one holds.
void Board::SetPointerPosition(zun::Vector position) {
    const zun::Vector real =
        zun::Application::Exists() ? ToLevel(zun::GetApplication().GetInputSystem().GetPosition()) : zun::Vector{};
    pointer_ = std::pair{position, real};
}

// ---- Runner

BoardRunner::BoardRunner(std::shared_ptr<Board> board, std::shared_ptr<Level> level, std::shared_ptr<IBoardEH> handler)
    : board_(std::move(board)), level_(std::move(level)), handler_(std::move(handler)) {
    // The callback holds a plain pointer to the runner, while the board is shared and may live
    // longer; Destroy must take the callback off before the runner goes.
    board_->SetOnChanged([this] { CheckFindObjects(); });
}

void BoardRunner::Load() {
    handler_->OnLoaded();
}

void BoardRunner::Update(double dt) {
    if (destroyed_) return;
    handler_->UpdateTimers(dt);
    handler_->Update(dt);
    if (level_->UpdateTime(dt)) handler_->OnTimeEnd();
}

// Returns false, with no chip changed, when a cell is missing or empty or when the handler refuses
// the match.
bool BoardRunner::RunMatch(const Match& match) {
    for (const CellCoord& coord : match.cells)
        if (CellPtr cell = board_->GetCell(coord); !cell || !cell->HasChip()) return false;
    if (!handler_->ProceedMatchRequest(match)) return false;
    std::vector<std::string> chips;
    for (const CellCoord& coord : match.cells) {
        handler_->OnCellMatchBefore(coord);
        CellPtr cell = board_->GetCell(coord);
        // Noted between the two calls, so the count uses the kind the cell has after the handler's
        // first call, whatever the second one does to it.
        chips.push_back(cell->chip);
        handler_->OnCellMatch(coord);
    }
    handler_->OnProceedMatch(match, FallingChips{});
    // The matched chips go and new ones of the same kinds take their places: the stand-in lets nothing fall.
    for (const CellCoord& coord : match.cells) {
        CellPtr cell = board_->GetCell(coord);
        // The kind stays and only the picture is made anew; a cell the handler has emptied in the
        // meantime stays empty.
        board_->SetChip(*cell, cell->chip);
        handler_->OnCellNewChip(coord);
        handler_->OnChipFallDown(coord);
    }
    // Comes last because it may finish the level, and the handler should have seen the whole match
    // before the result is shown.
    CountMatch(chips);
    return true;
}

void BoardRunner::CountMatch(const std::vector<std::string>& chips) {
    // Walks a copy of the list, since finishing a condition calls the handler, which has access to
    // the level and could change its conditions during the loop.
    for (const WinConditionPtr& condition : std::vector<WinConditionPtr>(level_->GetWinConditions())) {
        if (condition->kind != ConditionKind::CollectChips || condition->finished) continue;
        condition->progress += static_cast<double>(std::count(chips.begin(), chips.end(), condition->first));
        // The target is kept as text. With a target of "30" and progress at 28, three matching
        // chips give 31 and finish the condition. Text that is no number reads as 0, which the
        // first counted match already reaches.
        if (condition->progress >= std::atof(condition->second.c_str())) FinishCondition(condition);
    }
}

void BoardRunner::CheckFindObjects() {
    if (!handler_->fot) return;
    // Found objects leave the picture.
    for (const auto& [name, entry] : handler_->fot->objects_to_find) {
        zun::ObjectPtr object = entry.object.lock();
        // The "Found" changer is also the mark that an object has been dealt with, so later board
        // changes do not start its animation again.
        if (!entry.found || !object || object->HasComponent<zun::KeyChanger>("Found")) continue;
        object->InputSwitch().Set(false);
        auto changer = object->AddComponent<zun::KeyChanger>("Found");
        // Starts from the object's present scale and alpha to avoid a jump, then grows to 1.6
        // times the size while fading out within half a second.
        changer->SetKey({.time = 0, .scale = object->GetScale(), .alpha = object->GetAlpha()});
        changer->SetKey({.time = 0.5, .scale = object->GetScale() * 1.6, .alpha = 0.0});
    }
    if (!handler_->IsAllObjectsFound()) return;
    for (const WinConditionPtr& condition : std::vector<WinConditionPtr>(level_->GetWinConditions()))
        if (condition->kind == ConditionKind::FindObjects && !condition->finished) FinishCondition(condition);
}

void BoardRunner::FinishCondition(const WinConditionPtr& condition) {
    if (condition->finished) return;
    // Set before the handler is called, so that a call for the same condition from inside the
    // handler returns at once.
    condition->finished = true;
    zun::Log(fmt::format("Board: win condition {} finished", condition->first.empty() ? "objects" : condition->first));
    handler_->OnLevelWinConditionFinish(*level_, condition->kind, condition->first, condition->second);
    const auto& conditions = level_->GetWinConditions();
    // The handler has just run and may have destroyed the runner or brought up the result itself,
    // so both are tested afresh. This also keeps the win from being reported twice. With one of
    // two conditions finished the function ends here.
    if (destroyed_ || level_->IsResultShown() ||
        !std::all_of(conditions.begin(), conditions.end(), [](const auto& c) { return c->finished; }))
        return;
    level_->ShowResult();
    zun::Log("Board: level won");
    handler_->OnLevelResultShown(true);
}

void BoardRunner::Destroy() {
    if (destroyed_) return;
    // Set first, so a second call, even one made from the handler's own OnDestroy, does nothing.
    // The callback goes before the handler is told, so board changes made during that call no
    // longer reach the runner.
    destroyed_ = true;
    board_->SetOnChanged(nullptr);
    handler_->OnDestroy();
}

}  // namespace kits::match3
