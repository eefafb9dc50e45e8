/*
 * Runs a graph of named states whose handlers may finish later. Each handler receives a
 * continuation, and calling it starts the next step: leaving, transition, entering, and only then
 * the change of current_. The continuations hold the machine weakly through self_, so a late call
 * does nothing once self_ has gone. Init alone sets the state without running a handler.
 */
#include "toolbox/StateMachine.h"

#include "zun/core/Debug.h"

namespace toolbox {

// An empty handler counts as finished at once. Any other must call next itself, now or later; if
// it never does, the chain stops there and current_ keeps its value.
void StateMachine::Run(const Handler& handler, Continuation next) {
    if (handler) {
        Handler call = handler;  // a copy: the handler may remove its own state
        call(std::move(next));
    } else {
        next();
    }
}

void StateMachine::AddState(const std::string& name, Handler on_enter, Handler on_leave) {
    zun::Assert(!HasState(name), "a second state of one name");
    // With assertions off the first state and its handlers stay.
    if (HasState(name)) return;
    states_.emplace(name, State{std::move(on_enter), std::move(on_leave)});
}

void StateMachine::RemoveState(const std::string& name) {
    zun::Assert(HasState(name), "removing a state that does not exist");
    states_.erase(name);
    transitions_.erase(name);
    // The state's own transitions are gone by now; this strips those leading to it. A source left
    // without targets is dropped too: if A leads only to B, removing B also erases A's entry.
    // erase returns the next iterator, which keeps the loop valid.
    for (auto source = transitions_.begin(); source != transitions_.end();) {
        source->second.erase(name);
        source = source->second.empty() ? transitions_.erase(source) : std::next(source);
    }
}

bool StateMachine::HasState(std::string_view name) const {
    return states_.find(name) != states_.end();
}

void StateMachine::SetStartingState(const std::string& name) {
    auto state = states_.find(name);
    zun::Assert(state != states_.end(), "starting in a state that does not exist");
    if (state == states_.end()) return;
    zun::Assert(static_cast<bool>(state->second.on_enter), "a starting state without an entering handler");
    std::weak_ptr<StateMachine*> self = self_;
    // The machine counts as started only when the entering handler calls its continuation; until
    // then this leaves current_ untouched.
    Run(state->second.on_enter, [self, name] {
        if (auto machine = self.lock()) (*machine)->current_ = name;
    });
}

void StateMachine::Init(const std::string& name) {
    zun::Assert(!current_.has_value(), "Init of a machine that has started");
    zun::Assert(HasState(name), "Init in a state that does not exist");
    if (current_ || !HasState(name)) return;
    current_ = name;
}

void StateMachine::AddTransition(const std::string& from, const std::string& to, Handler on_transit) {
    // Missing states are created without handlers, so passing through them takes no time of its
    // own.
    if (auto_add_states_) {
        if (!HasState(from)) AddState(from);
        if (!HasState(to)) AddState(to);
    }
    zun::Assert(HasState(from) && HasState(to), "a transition between states that do not exist");
    zun::Assert(!HasTransition(from, to), "a second transition between the same states");
    // With assertions off a duplicate is ignored and the first handler stays.
    if (!HasState(from) || !HasState(to) || HasTransition(from, to)) return;
    transitions_[from].emplace(to, std::move(on_transit));
}

void StateMachine::AddBidirectionalTransition(const std::string& a, const std::string& b, Handler a_to_b,
                                              Handler b_to_a) {
    AddTransition(a, b, std::move(a_to_b));
    AddTransition(b, a, std::move(b_to_a));
}

void StateMachine::RemoveTransition(const std::string& from, const std::string& to) {
    zun::Assert(HasTransition(from, to), "removing a transition that does not exist");
    auto source = transitions_.find(from);
    if (source == transitions_.end()) return;
    source->second.erase(to);
    // No source keeps an empty target map, the same rule that RemoveState follows.
    if (source->second.empty()) transitions_.erase(source);
}

void StateMachine::RemoveBidirectionalTransition(const std::string& a, const std::string& b) {
    RemoveTransition(a, b);
    RemoveTransition(b, a);
}

bool StateMachine::HasTransition(std::string_view from, std::string_view to) const {
    auto source = transitions_.find(from);
    return source != transitions_.end() && source->second.find(to) != source->second.end();
}

bool StateMachine::CanTransitTo(std::string_view to) const {
    zun::Assert(HasState(to), "a transition to a state that does not exist");
    // Before the machine has started there is no current state, so the answer is false.
    return current_ && HasTransition(*current_, to);
}

void StateMachine::TransitTo(const std::string& to) {
    zun::Assert(CanTransitTo(to), "no transition from the current state");
    if (!CanTransitTo(to)) return;
    const std::string from = *current_;
    // The lookup cannot miss: AddTransition demands both states and RemoveState strips a state's
    // transitions, so a transition that passed the check above has a state at each end.
    Handler on_leave = states_.find(from)->second.on_leave;
    std::weak_ptr<StateMachine*> self = self_;
    // Each step looks its handler up when it comes, so that one removed meanwhile is skipped, and lets go of the
    // machine before calling it, so that a handler may drop the machine.
    Run(on_leave, [self, from, to] {
        if (self.expired()) return;
        Handler on_transit = (*self.lock())->FindTransit(from, to);
        Run(on_transit, [self, to] {
            if (self.expired()) return;
            Handler on_enter = (*self.lock())->FindEnter(to);
            Run(on_enter, [self, to] {
                // Going from A to B, current_ reads A until B's entering handler has finished, and
                // CanTransitTo answers for A all that time.
                if (auto machine = self.lock()) (*machine)->current_ = to;
            });
        });
    });
}

// A transition removed meanwhile yields an empty handler, which Run treats as finished, so the
// chain goes on instead of stalling.
StateMachine::Handler StateMachine::FindTransit(std::string_view from, std::string_view to) const {
    auto source = transitions_.find(from);
    if (source == transitions_.end()) return {};
    auto transition = source->second.find(to);
    return transition == source->second.end() ? Handler{} : transition->second;
}

StateMachine::Handler StateMachine::FindEnter(std::string_view name) const {
    auto state = states_.find(name);
    return state == states_.end() ? Handler{} : state->second.on_enter;
}

}  // namespace toolbox
