// A holder of one value, made callable: switch_(value) stores, switch_() reads. Interface code passes one to a
// handler that both reads and sets a flag.
#pragma once

#include <utility>

namespace toolbox {

template <class T>
class Switch {
public:
    explicit Switch(T value = T{}) : value_(std::move(value)) {}
    void operator()(T value) { value_ = std::move(value); }
    const T& operator()() const { return value_; }

private:
    T value_;
};

}  // namespace toolbox
