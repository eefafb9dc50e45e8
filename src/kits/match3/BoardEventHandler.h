// The board handler: the game's side of the native match-3 board. The board calls it when it is set up, every frame
// and at every step of play; the handler answers with tuning values and permissions, adds the effects (vampire fog,
// gold sparkles, chip puffs, the line orbs' flights), gives the board its idle life (stones shake, backs wobble),
// runs the hidden-object phase that a level may add on top of the board, and starts the level preview's animation.
//
// A level that needs more (clickable triggers, idle animations of its scene objects, an object-finding task) derives
// its own handler and overrides the registration hooks. The host sets the board, the timer and the optional pieces
// before the handler is made, and makes it through `Create`, so that nothing runs from the constructor that needs
// the finished object.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kits/match3/Board.h"
#include "kits/match3/FindObjectsTask.h"
#include "kits/match3/HintBubble.h"
#include "kits/preview/PreviewButtons.h"
#include "toolbox/Timer.h"
#include "zun/animation/KeyChanger.h"
#include "zun/input/InputEvent.h"
#include "zun/math/Color.h"
#include "zun/scene/Object.h"

namespace kits {
class LevelPreview;
}

namespace kits::match3 {

class IBoardEH;

// The record of one scene object that takes part in the hidden-object mode; every field is optional.
struct ObjectState {
    using Action = std::function<void(zun::Object&)>;
    bool is_trigger = false;
    std::optional<std::string> sound_alias;
    std::vector<std::string> linked_objects;
    bool show_particles = false;
    Action on_start_idle;
    bool start_with_random_delay = false;
    Action on_start_action;
    bool action_triggered = false;
    bool multi_use = false;
    bool ignored_on_hint = false;
    std::optional<zun::Color> color_to_restore;
};
using ObjectStatePtr = std::shared_ptr<ObjectState>;
using ObjectStates = std::map<std::string, ObjectStatePtr>;

// A level's extra gameplay, attached by whoever sets the level up.
class Mechanism {
public:
    virtual ~Mechanism() = default;
    virtual void ProceedMatchRequest(const Match& /*match*/) {}
    virtual void RegisterObjectsIdleStates() {}

    bool ignore_electric_matches = false;
    // Set by whoever attaches the mechanism; cleared when the handler goes.
    IBoardEH* board_eh = nullptr;
    std::function<zun::ObjectPtr(const std::string&)> O;
};

struct IdlePeriod {
    int min = 0;  // whole seconds
    int max = 0;
};

class IBoardEH : public kits::IPreviewBoard {
public:
    // What the host hands over before the handler is made.
    struct Host {
        std::shared_ptr<Board> o;
        std::shared_ptr<Level> level;
        // The object that carries the vertical orb and its effects; the board's own object when empty.
        zun::ObjectPtr board;
        std::shared_ptr<Mechanism> mechanism;
        std::optional<bool> fast_clicking_allowed;
        // Whether Update does anything this frame; always when empty.
        std::function<bool()> IsUpdatable;
        // The level preview's animation of its four buttons and ten decorations, started by MakePreview; when empty,
        // that of the level preview that shows the board (InitChangers).
        std::function<void(zun::Object& start, zun::Object& cancel, zun::Object& automatic, zun::Object& help)>
            InitChangers;
    };

    // Makes the handler of type T (IBoardEH or a level's own) and runs its set-up: the tuning and the cyclic requests.
    template <class T = IBoardEH>
    static std::shared_ptr<T> Create(Host host) {
        auto handler = std::make_shared<T>(std::move(host));
        // Through the base, where the set-up is reachable whatever the derived class makes of it.
        static_cast<IBoardEH*>(handler.get())->SetUp();
        return handler;
    }

    explicit IBoardEH(Host host);
    ~IBoardEH() override;
    IBoardEH(const IBoardEH&) = delete;
    IBoardEH& operator=(const IBoardEH&) = delete;

    // ---- Set-up, frame and end
    virtual void OnLoaded();
    void RegisterExtraGamePlay();
    // Turns the board into a level preview for good: the help bubble every 25 s and the preview's animation.
    void MakePreview(zun::Object& start_button, zun::Object& cancel_button, zun::Object& auto_button,
                     zun::Object& help_button);
    // The same, as the level preview that shows the board asks it (all four buttons present).
    void MakePreview(const kits::PreviewButtons& buttons) override;
    // The preview's intro on its buttons and decorations, and 3 s later its idle loop (InitChangersStatic) as a bound
    // call on the timer. The board must lie in a level preview.
    void InitChangers(const kits::PreviewButtons& buttons);
    void InitChangersStatic(const kits::PreviewButtons& buttons);
    // The preview's help bubble, unless one is visible; a preview that keeps its own 25-s clock calls it.
    void ShowPreviewHelp();
    virtual void OnRebuildBorder() {}
    void Update(double dt);
    // Advances `timer` and `skip_timer` by the frame time; the host calls it every frame before Update.
    void UpdateTimers(double dt);
    virtual void OnDestroy();

    // ---- Board events
    virtual bool OnInputEvent(const zun::InputEvent& event);
    virtual void OnResize(int /*m*/, int /*n*/) {}
    virtual void OnSelectCell(CellCoord /*coord*/, zun::Vector /*anchor*/) {}
    virtual void OnDeselectCell() {}
    virtual bool InterchangeCellsRequest(CellCoord /*a*/, CellCoord /*b*/) { return true; }
    virtual bool TestChipFallDownPossibility(CellCoord /*coord*/) { return true; }
    virtual bool TestChipFallDownTargetPossibility(CellCoord /*coord*/) { return true; }
    virtual bool ProceedMatchRequest(const Match& match);
    virtual void OnProceedMatch(const Match& match, const FallingChips& falling_chips);
    virtual void OnCellMatchBefore(CellCoord coord);
    virtual void OnCellMatch(CellCoord /*coord*/) {}
    virtual void OnChipMoveFinish(CellCoord /*coord*/) {}
    virtual void OnReshuffleFinish() {}
    virtual void OnChipFallDown(CellCoord coord);
    virtual void OnCellNewChip(CellCoord coord);
    virtual void OnCellFree(CellCoord /*coord*/) {}
    virtual void OnCellJobsStart(CellCoord /*coord*/) {}
    virtual void OnCellJobsFinish(CellCoord /*coord*/) {}
    virtual void OnAddCell(const Cell& /*cell*/, CellCoord /*coord*/) {}
    virtual void OnRemoveCell(CellCoord /*coord*/) {}
    virtual void OnHint();
    virtual void OnObjectMouseEnter(zun::Object& /*object*/, zun::Vector /*position*/) {}
    virtual void OnObjectMouseLeave(zun::Object& /*object*/, zun::Vector /*position*/) {}
    virtual void OnObjectMouseMove(zun::Object& /*object*/) {}
    virtual void OnObjectMouseDown(zun::Object& object, int key, zun::Vector position);
    virtual void OnObjectMouseUp(zun::Object& /*object*/, int /*key*/, zun::Vector /*position*/) {}
    virtual void OnLevelWinConditionFinish(Level& level, ConditionKind kind, const std::string& first,
                                           const std::string& second);
    virtual void OnAllWinConditionsFinish();
    virtual void OnLevelResultShown(bool /*level_result*/) {}
    bool IsAllObjectsFound() const;
    int GetNObjectsToFind() const;
    // The hint sphere's flight to something worth clicking, from an absolute point.
    void Hint(zun::Vector effect_start_pos);
    void Skip(zun::Object& sphere);
    // The vertical orb's flight up the column (top cell first); returns when its trails are hidden.
    double OnApplyVLineUnderMouse(const std::vector<CellCoord>& vector_cell_coord, const zun::ObjectPtr& obj);
    void OnApplyHLineUnderMouse(zun::Vector pos, const zun::ObjectPtr& obj);
    virtual void OnTimeEnd();
    virtual void OnMatchSphereMouseDown() {}
    virtual bool IsMatchMagicApplyAllowed() { return true; }
    virtual void OnMatchMagicApply() {}
    void ShowHelp();
    void AddOrbGoldMatchEffect(Cell& cell);

    // ---- Hidden-object mode, offered to the level's own handler
    void CreateFindObjectsTask(const std::vector<std::string>& names);
    ObjectState& RegisterTrigger(const std::string& obj_name, std::optional<std::string> sound_alias,
                                 std::vector<std::string> linked_objects = {});
    void RegisterObjectIdleState(const std::string& obj_name, ObjectState::Action on_start_idle,
                                 bool start_with_random_delay);
    void RegisterObjectActionState(const std::string& obj_name, ObjectState::Action on_start_action);
    // The base stores the period and hands on to the mechanism; a level's override calls it with its period.
    virtual void RegisterObjectsIdleStates(std::optional<IdlePeriod> period = std::nullopt);
    virtual void RegisterObjectsActionStates() {}
    virtual void RegisterTriggers() {}
    void SetPrize(const std::string& sprite_path, const std::string& text);
    void ShowTitle(const std::string& text, double delay);
    void AttachObjectToCopyparentsPosition(const zun::ObjectPtr& obj, const zun::ObjectPtr& parent);

    void ActivateTrigger(zun::Object& obj, ObjectState& states);
    void EnablePunishment();
    void DisablePunishment();
    void SkipHO();
    void RandomIdleStateStartWithRandomPeriodIteration();
    void OrbDancerRequest();
    void OrbSingerRequest();
    void OrbElectricEffectRequest();
    void OrbVampireRequest();
    void OrbVampireTransform();
    void HighlightTriggerObjects();
    void OnWrongClick(zun::Vector pos);
    void AddVampireEffect(CellCoord coord);

    // ---- Fields supplied by the host
    std::shared_ptr<Board> o;
    std::shared_ptr<Level> level;
    std::shared_ptr<toolbox::Timer> timer = std::make_shared<toolbox::Timer>();
    std::function<bool()> IsUpdatable;
    std::shared_ptr<Mechanism> mechanism;
    zun::ObjectPtr board;
    std::optional<bool> fast_clicking_allowed;

    // ---- Set by the constructor
    bool is_in_preview_mode = false;
    std::function<zun::ObjectPtr(const std::string&)> O;
    struct FlyingOrb {
        zun::ObjectPtr object;
        std::optional<CellCoord> last_cell_blown_coordinate;
    };
    std::vector<std::shared_ptr<FlyingOrb>> flying_orbs;
    double last_stone_match_delay = 0;
    double last_back_match_delay = 0;

    // ---- Tuning
    double orb_hint_probability = 0;
    double orb_dancer_probability = 0;
    double orb_singer_probability = 0;
    double orb_back_killer_probability = 0;
    double orb_cloning_probability = 0;
    double orb_heavy_probability = 0;
    double orb_pushing_probability = 0;
    double orb_water_probability = 0;
    double orb_chief_probability = 0;
    double orb_vampire_probability = 0;
    double orb_vampire_transform_period = 0;
    double orb_wood_dprogress = 0;
    double orb_bomb_dprogress = 0;
    double orb_vline_dprogress = 0;
    double orb_hline_dprogress = 0;
    double orb_reshuffle_dprogress = 0;
    double orb_time_dtime = 0;
    double orb_gold_effect_probability = 0;

    // ---- Set by later operations
    std::optional<ObjectStates> objects_states;
    std::optional<IdlePeriod> random_idle_states_starting_period;
    bool has_triggers = false;
    std::shared_ptr<match3::Hint> hint;
    std::shared_ptr<match3::Hint> ho_hint;
    std::shared_ptr<FindObjectsTask> fot;
    bool all_wcs_finished = false;
    bool left_only_find_objects_condition = false;
    bool objects_finding_enabled = false;
    bool active_objects_highlighted = false;
    std::optional<std::vector<double>> wrong_clicks;
    std::optional<double> time_since_last_wrong_click;
    bool punishment_enabled = false;
    zun::ObjectPtr punishing_cursor;
    zun::ObjectPtr punishing_cursor_particles;
    std::shared_ptr<toolbox::Timer> skip_timer;
    zun::ObjectPtr title;
    std::map<zun::ObjectPtr, zun::WeakObject> attached_to_copy_position;

protected:
    // Computes the tuning and starts the cyclic requests; `Create` runs it once the handler is made.
    virtual void SetUp();

private:
    // The level preview that shows the board; throws when there is none.
    const kits::LevelPreview& GetLevelPreview() const;
    // The point at which the find-objects condition's icons end their move.
    zun::Vector GetIconsTarget() const;
    void StartHiddenObjectPhase(Level& level);
    void FindObject(const std::string& name);
    void ActivateObject(zun::Object& obj, ObjectState& states);
    zun::ObjectPtr MakeSprite(const std::string& path, zun::Object& parent) const;
    zun::ObjectPtr MakeParticles(const std::string& model, zun::Object& parent) const;
    zun::Object& EffectsParent() const;

    std::function<void(zun::Object&, zun::Object&, zun::Object&, zun::Object&)> init_changers_;
};

// When a vertical orb's road arrow lights up: t, k and l of its three pulses, in seconds before stretching.
struct RoadArrowTiming {
    double t, k, l;
};
RoadArrowTiming GetRoadArrowTiming(int span, int index);
std::vector<zun::ChangerKey> RoadArrowKeys(const RoadArrowTiming& timing);
bool HasDoNothingJobWithoutLifetime(const Cell& cell);

// Puts a particle system shaped after the object's picture over the object, which takes ownership of it.
zun::ObjectPtr AddMaskSceneParticleSystem(zun::Object& obj, const std::string& ps_name);

}  // namespace kits::match3
