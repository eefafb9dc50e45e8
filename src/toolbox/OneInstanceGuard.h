// Checks that a class has at most one live instance: a member `toolbox::OneInstanceGuard<Owner> guard_;` asserts on
// construction that no other instance lives and marks this one; its destruction clears the mark. The checks follow the
// debug mode; the mark is kept in every build.
#pragma once

#include "zun/core/Debug.h"

namespace toolbox {

template <class Owner>
class OneInstanceGuard {
public:
    OneInstanceGuard() {
        zun::Assert(!has_instance_, "a second instance of a one-instance class");
        has_instance_ = true;
    }
    ~OneInstanceGuard() { has_instance_ = false; }
    OneInstanceGuard(const OneInstanceGuard&) = delete;
    OneInstanceGuard& operator=(const OneInstanceGuard&) = delete;

    static bool HasInstance() { return has_instance_; }

private:
    static inline bool has_instance_ = false;
};

}  // namespace toolbox
