// The hidden-object mode: registration of triggers, idle and action states, the random idle cycle, trigger
// activation, the punishment of hasty clicks, the hint flight, the skips, the find-objects task, the level title and
// prize, followers, and the board's cyclic orb requests.
#include <cmath>

#include "kits/match3/BoardEventHandler.h"
#include "kits/match3/EffectTables.h"
#include "kits/match3/KitSupplements.h"
#include "toolbox/Assertions.h"
#include "toolbox/Bind.h"
#include "toolbox/Helpers.h"
#include "zun/animation/CustomUpdate.h"
#include "zun/animation/KeyChanger.h"
#include "zun/core/Log.h"
#include "zun/core/Random.h"
#include "zun/render/ParticleSystem.h"
#include "zun/scene/Application.h"
#include "zun/scene/Rectangle.h"
#include "zun/scene/Sprite.h"
#include "zun/scene/Text.h"

namespace kits::match3 {

namespace {

constexpr double kPunishmentTime = 37 / 15.0;
constexpr double kPunishingRate = 228;
// Distance in level coordinates per second: a hint that has 500 to fly takes 2 s.
constexpr double kHintSpeed = 250;
constexpr int kEffectsLayer = 200;
constexpr int kTitleLayer = 199;
constexpr double kSkipDelay = 0.5;

// A changer that has played to its end and stays is no longer running.
bool HasRunningChanger(const zun::Object& object) {
    // Removed changers can still be in the component list, so both tests are needed before one
    // counts as running.
    for (const zun::ComponentPtr& component : object.ComponentsRef()) {
        auto* changer = dynamic_cast<const zun::KeyChanger*>(component.get());
        if (changer && !changer->IsRemoved() && !changer->IsFinished()) return true;
    }
    return false;
}

}  // namespace

zun::ObjectPtr IBoardEH::MakeSprite(const std::string& path, zun::Object& parent) const {
    zun::ObjectPtr sprite = zun::Object::Create(path);
    sprite->AddComponent<zun::Sprite>("", SpritePicture(path));
    sprite->InputSwitch().Set(false);
    sprite->AttachTo(parent);
    return sprite;
}

namespace {

// Once a second the carrier of a system that has nothing left to emit or show goes; endless ones stay.
void DetachWhenFinished(zun::Object& carrier, const std::shared_ptr<zun::ParticleSystem>& system) {
    // The check holds the system weakly, so that it does not itself keep the system alive; a
    // system that is already gone counts as finished.
    std::weak_ptr<zun::ParticleSystem> weak = system;
    auto check = carrier.AddComponent<zun::CustomUpdate>("DetachWhenFinished");
    check->SetUpdatePeriod(1);
    check->Set([&carrier, weak](double) {
        auto shown = weak.lock();
        if (!shown || shown->IsFinished()) carrier.Detach();
    });
}

}  // namespace

// When no system can be made for the model, the carrier is still returned, attached but without a
// ParticleEffect. Callers therefore get a non-null object and test for the component before they
// touch its system.
zun::ObjectPtr IBoardEH::MakeParticles(const std::string& model, zun::Object& parent) const {
    zun::ObjectPtr carrier = zun::Object::Create(model);
    if (auto system = zun::CreateParticleSystem(ParticleModel(model))) {
        carrier->AddComponent<zun::ParticleEffect>("", system);
        DetachWhenFinished(*carrier, system);
    }
    carrier->InputSwitch().Set(false);
    carrier->AttachTo(parent);
    return carrier;
}

// Lets the particles come from the shape of the object's own picture, scaled by the object's
// global x scale. An object without a sprite still gets the system, just without a mask.
zun::ObjectPtr AddMaskSceneParticleSystem(zun::Object& obj, const std::string& ps_name) {
    zun::ObjectPtr carrier = zun::Object::Create(ps_name);
    if (auto system = zun::CreateParticleSystem(ParticleModel(ps_name))) {
        if (auto* sprite = obj.GetComponent<zun::Sprite>())
            system->SetMaskEmitter(sprite->GetPath(), obj.GetGlobalScale().x);
        carrier->AddComponent<zun::ParticleEffect>("", system);
        DetachWhenFinished(*carrier, system);
    }
    carrier->InputSwitch().Set(false);
    carrier->SetRenderOrder(kEffectsLayer);
    carrier->AttachTo(obj);
    // Set after attaching, because the global position is worked out through the parent.
    carrier->SetGlobalPosition(obj.GetGlobalPosition());
    carrier->SetAngle(0);
    return carrier;
}

// The three Register functions for single objects share one record per name and create it when it
// is missing, so they may be called in any order. Registering a trigger again replaces its sound
// and links but leaves its idle and action callbacks and its action_triggered flag as they were.
// The returned reference lets the caller set further options on the stored record.
ObjectState& IBoardEH::RegisterTrigger(const std::string& obj_name, std::optional<std::string> sound_alias,
                                       std::vector<std::string> linked_objects) {
    if (!objects_states) objects_states.emplace();
    ObjectStatePtr& state = (*objects_states)[obj_name];
    if (!state) state = std::make_shared<ObjectState>();
    state->is_trigger = true;
    state->sound_alias = std::move(sound_alias);
    state->linked_objects = std::move(linked_objects);
    state->show_particles = true;
    has_triggers = true;
    return *state;
}

void IBoardEH::RegisterObjectIdleState(const std::string& obj_name, ObjectState::Action on_start_idle,
                                       bool start_with_random_delay) {
    if (!objects_states) objects_states.emplace();
    ObjectStatePtr& state = (*objects_states)[obj_name];
    if (!state) state = std::make_shared<ObjectState>();
    state->on_start_idle = std::move(on_start_idle);
    state->start_with_random_delay = start_with_random_delay;
}

void IBoardEH::RegisterObjectActionState(const std::string& obj_name, ObjectState::Action on_start_action) {
    if (!objects_states) objects_states.emplace();
    ObjectStatePtr& state = (*objects_states)[obj_name];
    if (!state) state = std::make_shared<ObjectState>();
    state->on_start_action = std::move(on_start_action);
}

// Only stores the period and lets the mechanism register its states; the cycle itself runs in
// RandomIdleStateStartWithRandomPeriodIteration, which does nothing while the period is unset.
void IBoardEH::RegisterObjectsIdleStates(std::optional<IdlePeriod> period) {
    random_idle_states_starting_period = period;
    if (mechanism) mechanism->RegisterObjectsIdleStates();
}

// One turn of a chain: it starts the idle action of one random candidate, then puts itself on the
// timer again after a random delay. Each call from outside starts another chain beside those
// already running.
void IBoardEH::RandomIdleStateStartWithRandomPeriodIteration() {
    if (!objects_states || !random_idle_states_starting_period) return;
    std::vector<std::pair<std::string, ObjectStatePtr>> candidates;
    for (const auto& [name, state] : *objects_states) {
        // Candidates need an idle action, the random-delay option and an action that has not yet
        // been triggered. Objects still playing a changer are passed over below, so an idle
        // animation is not started on top of another.
        if (!state->on_start_idle || !state->start_with_random_delay || state->action_triggered) continue;
        zun::ObjectPtr object = O(name);
        if (!object || HasRunningChanger(*object)) continue;
        candidates.emplace_back(name, state);
    }
    // The cycle ends for good the first time nothing qualifies.
    if (candidates.empty()) return;
    const auto& [name, state] = toolbox::GetRandomValue(candidates);
    if (zun::ObjectPtr object = O(name)) state->on_start_idle(*object);
    const auto delay = zun::GetApplication().GetRandom().Int(random_idle_states_starting_period->min,
                                                             random_idle_states_starting_period->max);
    timer->Add(toolbox::Timer::Action(toolbox::bind(&IBoardEH::RandomIdleStateStartWithRandomPeriodIteration, this)),
               static_cast<double>(delay));
}

// Marks the record before running the action, so that code reached from the action already sees it
// as triggered. A multi_use record is never marked here and so stays open for hints and further
// activation.
void IBoardEH::ActivateObject(zun::Object& obj, ObjectState& states) {
    if (!states.multi_use) states.action_triggered = true;
    if (states.on_start_action) {
        // Running idle animations are taken off first, or they would go on moving the object
        // against the action's own keys. Without an action the idle animation is left playing.
        obj.RemoveComponents<zun::KeyChanger>();
        states.on_start_action(obj);
    }
    if (states.sound_alias) GetSound(*states.sound_alias).BindTo(obj.GetPtr()).Play();
}

// Fires the trigger and then the objects linked to it. Links are followed one level only: if A
// links B and B links C, activating A runs the actions of A and B but not that of C.
void IBoardEH::ActivateTrigger(zun::Object& obj, ObjectState& states) {
    // Held: the action may change the record map.
    ObjectStatePtr held = objects_states ? (*objects_states)[obj.GetName()] : nullptr;
    // Made before the action runs, so the mask is taken from the picture that the object shows at
    // the click, not from one that the action may put in its place.
    if (states.on_start_action && states.show_particles) AddMaskSceneParticleSystem(obj, "HOTrigger");
    ActivateObject(obj, states);
    o->StopHitTesting(obj.GetName());
    // The loop runs over a copy of the names and looks each one up afresh, since an action may
    // change the links or the record map on the way. Linked objects that have already been
    // triggered are not run again.
    for (const std::string& name : std::vector<std::string>(states.linked_objects)) {
        if (!objects_states) break;
        auto found = objects_states->find(name);
        if (found == objects_states->end() || found->second->action_triggered) continue;
        // Keeps the linked record alive through its action, even if the action takes it out of the
        // map.
        ObjectStatePtr linked = found->second;
        if (zun::ObjectPtr object = O(name)) ActivateObject(*object, *linked);
    }
}

// Swaps the real cursor for a hand that circles on its own while finding is disabled;
// DisablePunishment undoes this from the timer. The hand and its trail are made at the first
// punishment and reused for later ones.
void IBoardEH::EnablePunishment() {
    level->ShowCursor(false);
    objects_finding_enabled = false;
    punishment_enabled = true;
    const zun::Vector pointer = o->GetPointerPosition();
    if (!punishing_cursor) {
        punishing_cursor = MakeSprite("HandRelaxing", EffectsParent());
        punishing_cursor->SetRenderOrder(kEffectsLayer + 101);
    }
    if (!punishing_cursor_particles) {
        punishing_cursor_particles = MakeParticles("HOHintTail", EffectsParent());
        punishing_cursor_particles->SetRenderOrder(kEffectsLayer + 100);
    }
    for (const zun::ObjectPtr& object : {punishing_cursor, punishing_cursor_particles}) {
        object->SetVisible(true);
        // The start has to be set before the changer is added: the keys are relative offsets, so
        // the path circles around wherever the object stands.
        object->SetGlobalPosition(o->ToGlobal(pointer));
        // Each object gets its own changer with the same keys, which keeps the trail on the hand.
        auto changer = std::make_shared<zun::KeyChanger>();
        changer->SetRelative(true);
        changer->SetKeys(PunishingPath());
        object->AddComponentPtr(changer, "Punishment");
    }
    // The rate is set on each punishment because DisablePunishment leaves the reused system at
    // zero.
    if (auto* effect = punishing_cursor_particles->GetComponent<zun::ParticleEffect>())
        effect->GetSystem()->SetRate(kPunishingRate);
    timer->Add(toolbox::Timer::Action(toolbox::bind(&IBoardEH::DisablePunishment, this)), kPunishmentTime);
}

// Clears the counted wrong clicks, so the next punishment needs a fresh series, and gives control
// back to the player. It can also be called with no punishment before it: the hand and trail are
// then made here, since the lines below need them.
void IBoardEH::DisablePunishment() {
    if (wrong_clicks) wrong_clicks->clear();
    level->ShowCursor(true);
    objects_finding_enabled = true;
    punishment_enabled = false;
    if (!punishing_cursor) punishing_cursor = MakeSprite("HandRelaxing", EffectsParent());
    if (!punishing_cursor_particles) punishing_cursor_particles = MakeParticles("HOHintTail", EffectsParent());
    punishing_cursor->SetVisible(false);
    if (auto* effect = punishing_cursor_particles->GetComponent<zun::ParticleEffect>()) effect->GetSystem()->SetRate(0);
    // Puts the pointer where the hand stopped, so the cursor comes back at the spot where the
    // player last saw the hand.
    o->SetPointerPosition(o->ToLevel(punishing_cursor->GetGlobalPosition()));
}

// Flies a trail from the given level position to one random candidate. Unfound targets that are
// already revealed come first; only when there are none does the hint point at a trigger that has
// not been activated. With neither, nothing happens.
void IBoardEH::Hint(zun::Vector effect_start_pos) {
    std::vector<std::string> candidates;
    // An object without a record cannot have been revealed; an unset map counts as empty.
    const ObjectStates no_states;
    const ObjectStates& states = objects_states ? *objects_states : no_states;
    if (fot) {
        for (const std::string& name : fot->GetNames()) {
            if (fot->objects_to_find.at(name).found) continue;
            auto found = states.find(name);
            // Revealed means that the target's own record has had its action. For targets "key",
            // with a triggered record, and "coin", with no record, only "key" can be chosen.
            if (found != states.end() && found->second->action_triggered) candidates.push_back(name);
        }
    }
    if (candidates.empty())
        for (const auto& [name, state] : states)
            if (state->is_trigger && !state->action_triggered && !state->ignored_on_hint) candidates.push_back(name);
    if (candidates.empty()) return;
    zun::ObjectPtr target = O(toolbox::GetRandomValue(candidates));
    if (!target) return;
    const zun::Vector to = o->ToLevel(target->GetGlobalPosition());
    zun::Vector from = effect_start_pos;
    // A start right on the target would give a flight of no length, with both keys at time 0. The
    // shift makes it about 1.41 long, or roughly 0.006 s.
    if (from == to) from = from - zun::Vector{1, 1};
    const double flight_time = (to - from).Length() / kHintSpeed;

    zun::ObjectPtr trail = MakeParticles("HOHintTail", *target);
    trail->SetRenderOrder(kEffectsLayer);
    // The trail is a child of the target, so both ends of the flight are turned into the target's
    // local space.
    const zun::Vector local_from = target->GlobalToLocal(o->ToGlobal(from));
    const zun::Vector local_to = target->GlobalToLocal(o->ToGlobal(to));
    auto changer = trail->AddComponent<zun::KeyChanger>("HintFlight");
    changer->SetKey({.time = 0, .position = local_from});
    changer->SetKey({.time = flight_time, .position = local_to});
    GetSound("Level_HOHintBegin").BindTo(trail).Play();
    // The timer entry holds both weakly, because either may leave the scene during the flight.
    zun::WeakObject weak_trail = trail;
    zun::WeakObject weak_target = target;
    timer->Add(
        [this, weak_trail, weak_target, to] {
            // Once emission stops, the last particles run out and the trail's own check can then
            // detach its carrier.
            if (zun::ObjectPtr ended = weak_trail.lock())
                if (auto* effect = ended->GetComponent<zun::ParticleEffect>()) effect->GetSystem()->SetEmitting(false);
            zun::ObjectPtr owner = weak_target.lock();
            if (!owner) return;
            zun::ObjectPtr anchor = zun::Object::Create("HintAnchor");
            anchor->AttachTo(*owner);
            // The burst goes where the trail was sent, even if the target has moved since: the
            // level position was taken at the start.
            anchor->SetGlobalPosition(o->ToGlobal(to));
            zun::ObjectPtr burst = MakeParticles("HOHint", *anchor);
            burst->SetPosition(zun::Vector{1e-16, 1e-16});
            burst->SetRenderOrder(kEffectsLayer);
            GetSound("Level_HOHintEnd").BindTo(burst).Play();
        },
        flight_time);
}

// Marks the target through its scene object, so a name whose object cannot be looked up stays
// unfound. The board is notified in either case.
void IBoardEH::FindObject(const std::string& name) {
    if (!fot) return;
    if (zun::ObjectPtr object = O(name)) fot->OnObjectFound(*object);
    o->NotifyChanged();
}

// Finding is disabled at once and stays so here, which also makes the assertion catch a second
// skip. The targets are marked half a second later, with a single notification for all of them.
void IBoardEH::Skip(zun::Object& sphere) {
    toolbox::Assert(fot != nullptr, "a skip needs a find-objects task");
    toolbox::Assert(objects_finding_enabled, "a skip needs finding enabled");
    Level::MoveBy(sphere, {-100, 0}, 100);
    objects_finding_enabled = false;
    GetSound("Level_Skip").Play();
    timer->Add(
        [this] {
            // Checked again because the task may have been dropped during the delay.
            if (!fot) return;
            if (fot->NumberOfObjectsLeft() > 0)
                for (const std::string& name : fot->GetNames())
                    if (!fot->objects_to_find.at(name).found)
                        if (zun::ObjectPtr object = O(name)) fot->OnObjectFound(*object);
            o->NotifyChanged();
        },
        kSkipDelay);
}

// Plays the solution: each trigger that is still closed is activated in turn, its linked targets
// are found after it, and whatever is left is collected at the end. All steps are laid out on
// skip_timer beforehand, from the records as they are now.
void IBoardEH::SkipHO() {
    toolbox::Assert(fot != nullptr, "the solution needs a find-objects task");
    toolbox::Assert(objects_finding_enabled, "the solution needs finding enabled");
    // Past a failed check outside the debug mode there is nothing to play.
    if (!fot) return;
    objects_finding_enabled = false;
    skip_timer = std::make_shared<toolbox::Timer>();
    double delay = 1.0;
    const ObjectStates states = objects_states ? *objects_states : ObjectStates{};
    for (const auto& [name, state] : states) {
        if (!state->is_trigger || state->action_triggered) continue;
        skip_timer->Add(
            [this, name, state] {
                if (zun::ObjectPtr object = O(name)) ActivateTrigger(*object, *state);
            },
            delay);
        // Linked objects that are not targets take no time. With two linked targets, the first
        // trigger fires at 1.0 s, its targets are found at 2.5 s and 4.5 s, and the next trigger
        // fires at 6.0 s.
        for (const std::string& linked : state->linked_objects) {
            if (!fot->HasObject(linked)) continue;
            delay += 1.5;
            skip_timer->Add([this, linked] { FindObject(linked); }, delay);
            delay += 0.5;
        }
        delay += 1.0;
    }
    // Collects targets that no played trigger led to, 0.7 s apart: the first at once, then at 0.7
    // s, 1.4 s and so on. What is left is read only when this step runs, so targets found earlier
    // are not repeated.
    skip_timer->Add(
        [this] {
            if (!fot || fot->NumberOfObjectsLeft() == 0) return;
            double step = 0;
            for (const std::string& name : fot->GetNames()) {
                if (fot->objects_to_find.at(name).found) continue;
                skip_timer->Add([this, name] { FindObject(name); }, step);
                step += 0.7;
            }
        },
        delay);
}

// The names come from the caller and the expected number from the level's win condition, whose
// text is read as a number; without such a condition 0 is expected. A mismatch is only logged, and
// the task is made from the names.
void IBoardEH::CreateFindObjectsTask(const std::vector<std::string>& names) {
    double expected = 0;
    for (const WinConditionPtr& condition : level->GetWinConditions())
        if (condition->kind == ConditionKind::FindObjects) expected = std::atof(condition->second.c_str());
    if (static_cast<double>(names.size()) != expected)
        zun::Log("Error: Different number of created tasks and tasks in win condition");
    fot = std::make_shared<FindObjectsTask>(names, O);
    for (const WinConditionPtr& condition : level->GetWinConditions())
        if (condition->kind == ConditionKind::FindObjects) fot->lwc = condition;
}

// Without a task nothing is left to find, so the answer is true.
bool IBoardEH::IsAllObjectsFound() const {
    return !fot || fot->NumberOfObjectsLeft() == 0;
}

int IBoardEH::GetNObjectsToFind() const {
    toolbox::Assert(fot != nullptr, "there is no find-objects task");
    return fot ? fot->NumberOfObjectsLeft() : 0;
}

void IBoardEH::SetPrize(const std::string& sprite_path, const std::string& text) {
    zun::ObjectPtr picture = zun::Object::Create("Prize");
    picture->AddComponent<zun::Sprite>("", sprite_path);
    picture->SetVisible(false);
    level->SetPrize(picture, text);
}

// Letters fly in from the corners, overshoot, settle at 0.9 s, hold until 3.0 s and scatter while
// fading out by 3.4 s. The preview mode is tested when the delay is over, not at the call.
void IBoardEH::ShowTitle(const std::string& text, double delay) {
    timer->Add(
        [this, text] {
            if (is_in_preview_mode) return;
            const zun::Vector screen = {1024, 768};
            zun::ObjectPtr shown = zun::Object::Create("Title");
            auto component = shown->AddComponent<zun::Text>("");
            component->SetWidth(800);
            component->SetAlign(zun::Text::Align::Center);
            TextStyle::Apply(*shown, "LargeText");
            // The text must be set before the letters are asked for, as each one gets its own
            // changer.
            component->SetText(text);
            shown->SetPosition(screen * 0.5);
            shown->SetRenderOrder(kTitleLayer);
            shown->AttachTo(EffectsParent());
            for (const zun::ObjectPtr& letter : component->GetCharacterObjects()) {
                const zun::Vector target = letter->GetPosition();
                // The offset is 562 across and 434 down, with random signs. A letter at the
                // centre, x = 512, thus starts at 1074 or -50, which is 50 outside the screen.
                const double dx = (50 + screen.x / 2) * (random_bool() ? -1 : 1);
                const double dy = (50 + screen.y / 2) * (random_bool() ? -1 : 1);
                const zun::Vector start = target + zun::Vector{dx, dy};
                const zun::Vector away = target + zun::Vector{random(-30, 30), random(-30, 30)};
                auto changer = letter->AddComponent<zun::KeyChanger>("TitleFlight");
                changer->SetKey({.time = 0, .position = start, .alpha = 1.0});
                // Runs a tenth past the target: a letter that starts 562 to the left is 56.2 to
                // the right of its place at 0.6 s, then swings back.
                changer->SetKey({.time = 0.6, .position = start + (target - start) * 1.1});
                changer->SetKey({.time = 0.9, .position = target});
                changer->SetKey({.time = 3.0, .position = target, .alpha = 1.0});
                changer->SetKey({.time = 3.4, .position = away, .alpha = 0.0});
            }
            title = shown;
            std::weak_ptr<zun::Object> weak_title = shown;
            timer->Add(
                [this, weak_title] {
                    // By now a later call may have set another title; only the one that this timer
                    // was started for is removed. The 3.4 s match the last key of the letters.
                    if (title && title == weak_title.lock()) {
                        title->Detach();
                        title.reset();
                    }
                },
                3.4);
        },
        delay);
}

// Only records the pair; attaching the same object again replaces its parent.
void IBoardEH::AttachObjectToCopyparentsPosition(const zun::ObjectPtr& obj, const zun::ObjectPtr& parent) {
    attached_to_copy_position[obj] = parent;
}

// This and the four requests below are dropped, not put off, while the board object is disabled.
void IBoardEH::OrbDancerRequest() {
    if (o->IsEnabled()) o->Request("OrbDancer", orb_dancer_probability);
}
void IBoardEH::OrbSingerRequest() {
    if (o->IsEnabled()) o->Request("OrbSinger", orb_singer_probability);
}
void IBoardEH::OrbElectricEffectRequest() {
    if (o->IsEnabled()) o->Request("ElectricEffect");
}
void IBoardEH::OrbVampireRequest() {
    if (o->IsEnabled()) o->Request("OrbVampire", orb_vampire_probability);
}
void IBoardEH::OrbVampireTransform() {
    if (o->IsEnabled()) o->Request("VampireTransform");
}

}  // namespace kits::match3
