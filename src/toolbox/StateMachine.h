// A finite-state machine with named states and allowed transitions whose handlers may take time: each handler gets a
// continuation and calls it once its work (as a rule, an animation of the screen change) is done; the machine moves on
// only then. The lobby drives its map, home and battle screens with one.
//
// TransitTo(to) runs the old state's OnLeave, then the transition's OnTransit, then the new state's OnEnter, and only
// then makes `to` current; missing handlers are skipped. Until then the current state is still the old one, and a
// second TransitTo starts its own chain from it (the chain that ends last wins). Contract breaches fail the assertion;
// with assertions off they leave the machine as it was.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace toolbox {

class StateMachine {
public:
    using Continuation = std::function<void()>;
    using Handler = std::function<void(Continuation done)>;

    StateMachine() = default;
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    void AddState(const std::string& name, Handler on_enter = {}, Handler on_leave = {});
    // Removes the state with every transition from and to it.
    void RemoveState(const std::string& name);
    bool HasState(std::string_view name) const;
    // Runs the state's OnEnter (it must have one); its continuation makes the state current. No leaving or transit.
    void SetStartingState(const std::string& name);
    // Makes the state current at once, without handlers; the machine must not have been started.
    void Init(const std::string& name);
    // Nothing before the machine is started.
    const std::optional<std::string>& GetCurrentState() const { return current_; }
    void SetAutoAddStatesOnTransitionAdd(bool on) { auto_add_states_ = on; }

    void AddTransition(const std::string& from, const std::string& to, Handler on_transit = {});
    void AddBidirectionalTransition(const std::string& a, const std::string& b, Handler a_to_b = {},
                                    Handler b_to_a = {});
    void RemoveTransition(const std::string& from, const std::string& to);
    void RemoveBidirectionalTransition(const std::string& a, const std::string& b);
    bool HasTransition(std::string_view from, std::string_view to) const;
    bool CanTransitTo(std::string_view to) const;
    void TransitTo(const std::string& to);

private:
    struct State {
        Handler on_enter;
        Handler on_leave;
    };
    // Runs the handler, or the continuation at once when there is none.
    static void Run(const Handler& handler, Continuation next);
    Handler FindTransit(std::string_view from, std::string_view to) const;
    Handler FindEnter(std::string_view name) const;

    std::map<std::string, State, std::less<>> states_;
    std::map<std::string, std::map<std::string, Handler, std::less<>>, std::less<>> transitions_;
    std::optional<std::string> current_;
    bool auto_add_states_ = false;
    // Continuations hold the machine weakly through this, so that one called after the machine is gone does nothing.
    std::shared_ptr<StateMachine*> self_ = std::make_shared<StateMachine*>(this);
};

}  // namespace toolbox
