// The smallest stand-in for the engine's native match-3 board and the level around it, enough to host the board
// handler and to play its effects: cells with their chip, stone, back, chain and jobs; the level's named objects;
// temporary objects that go after a lifetime; win conditions and the HUD objects. It finds no matches, swaps nothing,
// lets nothing fall and keeps no score: a caller hands it the match to run, and it walks the handler's callbacks in
// the native board's order. Orb requests are recorded in order, as the board would receive them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "zun/math/Color.h"
#include "zun/math/Vector.h"
#include "zun/scene/Object.h"

namespace kits::match3 {

class IBoardEH;

struct CellCoord {
    int i = 0;  // the row, growing downward
    int j = 0;  // the column
    bool operator==(const CellCoord&) const = default;
    auto operator<=>(const CellCoord&) const = default;
};

// Work that the board does on a cell, or a hold that an effect puts there so that the board leaves the cell alone.
struct CellJob {
    std::string tag;
    bool does_nothing = false;
    std::optional<double> lifetime;
    bool locked = false;
};
using CellJobPtr = std::shared_ptr<CellJob>;

struct Cell {
    CellCoord coord;
    std::string chip;  // the chip's kind; empty without a chip
    zun::ObjectPtr chip_object;
    bool stone = false;
    bool back = false;
    bool chain = false;
    zun::ObjectPtr object;  // at the cell's place on the board; the back and the stone are its children
    zun::ObjectPtr back_object;
    zun::ObjectPtr stone_object;
    std::vector<CellJobPtr> jobs;
    int blows = 0;

    // In the board's space.
    zun::Vector GetPosition() const { return object->GetPosition(); }
    bool HasChip() const { return !chip.empty(); }
};
using CellPtr = std::shared_ptr<Cell>;

struct Match {
    std::vector<CellCoord> cells;
};
struct FallingChips {
    std::vector<CellCoord> cells;
};

// A request that the board received from its handler, as it would act on it.
struct OrbRequest {
    std::string kind;  // "OrbHint", "OrbDancer", "ElectricEffect", "VampireTransform", ...
    std::optional<double> probability;
    std::size_t match_size = 0;
};

enum class ConditionKind { CollectChips, FindObjects, Score };

struct WinCondition {
    ConditionKind kind = ConditionKind::Score;
    std::string first;   // the chip kind of a collect-chips condition
    std::string second;  // the amount, as the level file writes it
    double progress = 0;
    bool finished = false;
    zun::Vector position;
    zun::ObjectPtr icon_in_progress;
    zun::ObjectPtr icon_finished;
};
using WinConditionPtr = std::shared_ptr<WinCondition>;

// The level around the board: its HUD, its win conditions, its time and its spheres.
class Level {
public:
    explicit Level(zun::ObjectPtr object);

    const zun::ObjectPtr& GetObject() const { return object_; }
    // A HUD object of the level by name; nothing on a miss.
    zun::ObjectPtr GetLevelObject(const std::string& name) const;
    zun::ObjectPtr GetTimerDisplay() const { return GetLevelObject("Timer"); }
    zun::ObjectPtr GetHelpButton() const { return GetLevelObject("HelpButton"); }
    zun::ObjectPtr GetScoreText() const { return GetLevelObject("Score"); }
    // "Match", "Bomb", "Reshuffle", "HLine", "VLine", "Hint", "Skip"; any may be absent.
    zun::ObjectPtr GetSphere(const std::string& name) const;
    void SetSphereProgress(const std::string& name, double progress);

    std::vector<WinConditionPtr>& GetWinConditions() { return conditions_; }
    WinConditionPtr AddWinCondition(WinCondition condition);

    // The level's time controller: it counts down while updating and shows what is left on the timer display; the
    // warning sound starts when little is left.
    static constexpr double kTimeLowAt = 10;
    void RestartTime(double value);
    void SetTimeUpdating(bool updating) { time_updating_ = updating; }
    bool IsTimeUpdating() const { return time_updating_; }
    double GetTimeLeft() const { return time_left_; }
    // Counts the time down by dt; true in the frame in which it runs out.
    bool UpdateTime(double dt);

    void ShowCursor(bool shown);
    bool IsCursorShown() const { return cursor_shown_; }
    // The score panel's prize: a hidden picture and a text.
    void SetPrize(zun::ObjectPtr picture, std::string text);
    const std::string& GetPrizeText() const { return prize_text_; }
    // The level's result: the score panel comes up with the prize's picture, when one was set.
    void ShowResult();
    bool IsResultShown() const { return result_shown_; }

    // Moves the object by the offset at a speed in pixels a second.
    static void MoveBy(zun::Object& object, zun::Vector offset, double speed);

private:
    void ShowTime() const;

    zun::ObjectPtr object_;
    std::vector<WinConditionPtr> conditions_;
    std::map<std::string, double> sphere_progress_;
    double time_left_ = 120;
    bool time_updating_ = true;
    bool cursor_shown_ = true;
    bool result_shown_ = false;
    zun::ObjectPtr prize_;
    std::string prize_text_;
};

class Board {
public:
    // Cells are this far apart, in pixels of the level.
    static constexpr double kCellSize = 64;

    // `object` carries the cells; `level_objects` holds the level's named objects; `offered` the chip kinds.
    Board(zun::ObjectPtr object, zun::ObjectPtr level_objects, std::vector<std::string> offered);

    const zun::ObjectPtr& GetObject() const { return object_; }
    bool IsChipOffered(std::string_view kind) const;
    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    // ---- Cells
    CellPtr AddCell(CellCoord coord, std::string chip, bool stone = false, bool back = false, bool chain = false);
    // Nothing for a coordinate without a cell.
    CellPtr GetCell(CellCoord coord) const;
    // The non-empty cells in the board's order: row by row, left to right.
    std::vector<CellPtr> GetCells() const;
    zun::Vector GetCellPosition(CellCoord coord) const;
    void SetChip(Cell& cell, std::string chip);
    void AddJob(Cell& cell, const CellJobPtr& job);
    void RemoveJob(Cell& cell, const CellJobPtr& job);
    void Blow(Cell& cell, int mode);
    void ShakeStones(double a, double b, double c, double d);
    int GetShakeCount() const { return shakes_; }

    // ---- Objects
    zun::ObjectPtr GetNamedObject(const std::string& name) const;
    // Holds the object for `lifetime` seconds, attached to the board, then detaches it.
    void AddTemporaryObject(const zun::ObjectPtr& object, double lifetime);
    std::size_t CountTemporaryObjects() const;
    // Later clicks fall through the object's picture.
    void StopHitTesting(const std::string& name);

    // ---- Requests and notices
    void Request(std::string kind, std::optional<double> probability = std::nullopt, std::size_t match_size = 0);
    const std::vector<OrbRequest>& GetRequests() const { return requests_; }
    void ClearRequests() { requests_.clear(); }
    // The find state changed.
    void NotifyChanged();
    int GetChangedCount() const { return changed_; }
    void SetOnChanged(std::function<void()> on_changed) { on_changed_ = std::move(on_changed); }

    // Absolute positions of the board are those of the level's 1024 x 768 picture.
    zun::Vector ToLevel(zun::Vector global) const;
    zun::Vector ToGlobal(zun::Vector absolute) const;

    // The pointer as the board sees it: where it is, and moving it.
    zun::Vector GetPointerPosition() const;
    void SetPointerPosition(zun::Vector position);

private:
    zun::ObjectPtr MakeChipObject(Cell& cell);

    zun::ObjectPtr object_;
    zun::ObjectPtr level_objects_;
    std::vector<std::string> offered_;
    std::map<CellCoord, CellPtr> cells_;
    std::vector<OrbRequest> requests_;
    std::vector<zun::WeakObject> temporaries_;
    std::function<void()> on_changed_;
    // Where the pointer was put, and where the real one stood then.
    std::optional<std::pair<zun::Vector, zun::Vector>> pointer_;
    bool enabled_ = true;
    int shakes_ = 0;
    int changed_ = 0;
};

// Drives a board and its handler by explicit calls, as the native board would: loading, every frame, input, the
// matches it is handed, finished win conditions, and destruction.
class BoardRunner {
public:
    BoardRunner(std::shared_ptr<Board> board, std::shared_ptr<Level> level, std::shared_ptr<IBoardEH> handler);

    // Calls OnLoaded.
    void Load();
    // The handler's timers, then its Update; the level's time, and the handler's OnTimeEnd when it runs out.
    void Update(double dt);
    // Runs a match through the handler's callbacks; false when the handler refused it. The matched chips go and new
    // ones take their places, each made in its cell and landing there at once.
    bool RunMatch(const Match& match);
    // Counts the chips of a run match into the collect-chips conditions and reports those that it finishes.
    void CountMatch(const std::vector<std::string>& chips);
    // Reports the find-objects condition once the task has nothing left.
    void CheckFindObjects();
    // Sets the condition's flag and reports it once; once every condition is finished, shows the level's result and
    // tells the handler.
    void FinishCondition(const WinConditionPtr& condition);
    void Destroy();

    Board& GetBoard() { return *board_; }
    Level& GetLevel() { return *level_; }
    IBoardEH& GetHandler() { return *handler_; }

private:
    std::shared_ptr<Board> board_;
    std::shared_ptr<Level> level_;
    std::shared_ptr<IBoardEH> handler_;
    bool destroyed_ = false;
};

}  // namespace kits::match3
