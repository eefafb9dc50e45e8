// A name-to-value registry that refuses a second value for one name: the base's unit index, its menu-button handlers
// and the named object pools are kept in one. A breach (adding a taken name) fails the assertion; with assertions off
// the new value replaces the old one.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zun/core/Debug.h"

namespace toolbox {

template <class V>
class Map {
public:
    // The value, or nothing. The pointer stays valid until the name is removed.
    V* Get(std::string_view name) {
        auto found = items_.find(name);
        return found == items_.end() ? nullptr : &found->second;
    }
    const V* Get(std::string_view name) const {
        auto found = items_.find(name);
        return found == items_.end() ? nullptr : &found->second;
    }
    bool Has(std::string_view name) const { return items_.find(name) != items_.end(); }
    void Add(std::string name, V value) {
        zun::Assert(!Has(name), "the map already holds a value of this name");
        items_.insert_or_assign(std::move(name), std::move(value));
    }
    // Removing an absent name does nothing.
    void Remove(std::string_view name) {
        auto found = items_.find(name);
        if (found != items_.end()) items_.erase(found);
    }
    void Clear() { items_.clear(); }
    std::size_t GetCount() const { return items_.size(); }
    bool IsEmpty() const { return items_.empty(); }
    // Calls action(name, value) for every entry, in name order, over a snapshot of the names: the action may add or
    // remove entries; a removed one is skipped.
    void ForEach(const std::function<void(const std::string&, V&)>& action) {
        std::vector<std::string> names;
        names.reserve(items_.size());
        for (const auto& item : items_) names.push_back(item.first);
        for (const std::string& name : names)
            if (V* value = Get(name)) action(name, *value);
    }

private:
    std::map<std::string, V, std::less<>> items_;
};

}  // namespace toolbox
