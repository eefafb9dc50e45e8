// How many islands the base may hold. Only the headquarters carries it, and its limit follows its level; the
// island-rolling menu enables its add button while the base holds fewer islands.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "game/world/entity/Entity.h"

namespace game {

class Service_IslandsProvider : public IService {
public:
    static constexpr std::string_view kName = "IslandsProvider";

    // `get_limit` is asked on every call.
    explicit Service_IslandsProvider(std::function<int()> get_limit)
        : IService(std::string(kName)), get_limit_(std::move(get_limit)) {}

    int GetProvidedIslandsLimit() const { return get_limit_ ? get_limit_() : 0; }

private:
    std::function<int()> get_limit_;
};

}  // namespace game
