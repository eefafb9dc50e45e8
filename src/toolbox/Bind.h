// Guarded callbacks. `bind` joins a callable with the values that it receives first (an owner, fixed arguments) into
// one callable that owners hand to services, menus, timers and loaders. Every call through it is guarded: an exception
// inside, a failed assertion included, is logged as its bare message and the call returns nothing, so the caller goes
// on. `bind_weak` holds its owner weakly: once the owner is gone a call does nothing and returns nothing.
//
// The result of a call is std::optional of the callable's result, or bool (true when it ran to the end) for a callable
// that returns nothing; either way the bound callable also fits a std::function that returns void.
//
// Call them qualified (`toolbox::bind`), so that argument lookup never reaches std::bind.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace toolbox {

namespace detail {

// Logs the text of the exception in flight as an error.
void LogCallbackFailure() noexcept;

// A binding must have its function, its object and every value: a missing one fails an assertion (in the debug mode).
void AssertBindingComplete(bool complete);

template <class T>
bool IsPresent(const T& value) {
    if constexpr (std::is_pointer_v<T> || std::is_member_pointer_v<T>)
        return value != nullptr;
    else if constexpr (requires { static_cast<bool>(value); } && !std::is_arithmetic_v<T>)
        return static_cast<bool>(value);
    else
        return true;
}

template <class Tuple>
bool AllPresent(const Tuple& values) {
    return std::apply([](const auto&... value) { return (IsPresent(value) && ...); }, values);
}

template <class R>
using GuardedResult = std::conditional_t<std::is_void_v<R>, bool, std::optional<R>>;

template <class R, class Call>
GuardedResult<R> RunGuarded(Call&& call) noexcept {
    try {
        if constexpr (std::is_void_v<R>) {
            std::forward<Call>(call)();
            return true;
        } else {
            return GuardedResult<R>(std::forward<Call>(call)());
        }
    } catch (...) {
        LogCallbackFailure();
        return GuardedResult<R>{};
    }
}

template <class F, class... Stored>
class Bound {
public:
    Bound(F function, Stored... stored) : function_(std::move(function)), stored_(std::move(stored)...) {
        AssertBindingComplete(IsPresent(function_) && AllPresent(stored_));
    }

    template <class... CallArgs>
    auto operator()(CallArgs&&... call_args) const {
        using R = std::invoke_result_t<const F&, const Stored&..., CallArgs&&...>;
        return RunGuarded<R>([&]() -> R {
            return std::apply(
                [&](const Stored&... stored) -> R {
                    return std::invoke(function_, stored..., std::forward<CallArgs>(call_args)...);
                },
                stored_);
        });
    }

private:
    F function_;
    std::tuple<Stored...> stored_;
};

// The owner is passed as a plain pointer to a member function and by reference to anything else.
template <class F, class Owner, class... Stored>
class WeakBound {
public:
    WeakBound(F function, std::weak_ptr<Owner> owner, Stored... stored)
        : function_(std::move(function)), owner_(std::move(owner)), stored_(std::move(stored)...) {
        AssertBindingComplete(IsPresent(function_) && !owner_.expired() && AllPresent(stored_));
    }

    template <class... CallArgs>
    auto operator()(CallArgs&&... call_args) const {
        using R = std::invoke_result_t<const F&, OwnerArgument, const Stored&..., CallArgs&&...>;
        std::shared_ptr<Owner> owner = owner_.lock();  // held for the length of the call
        if (!owner) return GuardedResult<R>{};
        return RunGuarded<R>([&]() -> R {
            return std::apply(
                [&](const Stored&... stored) -> R {
                    if constexpr (std::is_member_pointer_v<F>)
                        return std::invoke(function_, owner.get(), stored..., std::forward<CallArgs>(call_args)...);
                    else
                        return std::invoke(function_, *owner, stored..., std::forward<CallArgs>(call_args)...);
                },
                stored_);
        });
    }

    bool IsOwnerAlive() const { return !owner_.expired(); }

private:
    using OwnerArgument = std::conditional_t<std::is_member_pointer_v<F>, Owner*, Owner&>;
    F function_;
    std::weak_ptr<Owner> owner_;
    std::tuple<Stored...> stored_;
};

}  // namespace detail

// bind(f, a, b)(x) calls f(a, b, x), guarded. A member function takes its object first, as std::invoke does.
template <class F, class... Stored>
auto bind(F function, Stored... stored) {
    return detail::Bound<F, std::decay_t<Stored>...>(std::move(function), std::move(stored)...);
}

// bind_weak(f, owner, a)(x) calls f(*owner, a, x) (or (owner.get()->*f)(a, x)) while the owner lives, guarded, and
// holds the owner for the length of the call; afterwards it does nothing.
template <class F, class Owner, class... Stored>
auto bind_weak(F function, const std::shared_ptr<Owner>& owner, Stored... stored) {
    return detail::WeakBound<F, Owner, std::decay_t<Stored>...>(std::move(function), owner, std::move(stored)...);
}
template <class F, class Owner, class... Stored>
auto bind_weak(F function, std::weak_ptr<Owner> owner, Stored... stored) {
    return detail::WeakBound<F, Owner, std::decay_t<Stored>...>(std::move(function), std::move(owner),
                                                                std::move(stored)...);
}

}  // namespace toolbox
