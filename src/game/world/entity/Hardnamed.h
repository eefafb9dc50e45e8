// Named objects and the two maps that every lookup of the entity model rests on: a unit's components, a component's
// services, a base's systems and a system's reactions are all found by name. A name is given once and never changes.
//
// Walks take the names present when they start; a name removed before it is reached is skipped, and what is added
// during the walk is not visited by it. The value under a name is looked up on arrival and held for the call, so a
// handler may add or remove entries, also the one being run.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zun/core/Debug.h"

namespace game {

class Hardnamed {
public:
    explicit Hardnamed(std::string name) : name_(std::move(name)) { zun::Assert(!name_.empty(), "a name is required"); }
    virtual ~Hardnamed() = default;
    const std::string& GetName() const { return name_; }

protected:
    // For scripts, which the engine constructs without arguments: they are named once, in their Init.
    Hardnamed() = default;
    void SetNameOnce(std::string name) {
        zun::Assert(name_.empty(), "a name is given once");
        zun::Assert(!name.empty(), "a name is required");
        name_ = std::move(name);
    }

private:
    std::string name_;
};

// At most one value per name; adding under a present name replaces silently.
template <class T>
class HardnamedMap {
public:
    void Add(std::shared_ptr<T> value) {
        std::string name = value->GetName();
        items_[std::move(name)] = std::move(value);
        ++change_count_;
    }
    void Remove(std::string_view name) {
        auto it = items_.find(name);
        if (it == items_.end()) return;
        items_.erase(it);
        ++change_count_;
    }
    T* Get(std::string_view name) const {
        auto it = items_.find(name);
        return it == items_.end() ? nullptr : it->second.get();
    }
    std::shared_ptr<T> GetPtr(std::string_view name) const {
        auto it = items_.find(name);
        return it == items_.end() ? nullptr : it->second;
    }
    bool Has(std::string_view name) const { return items_.find(name) != items_.end(); }
    void Clear() {
        if (items_.empty()) return;
        items_.clear();
        ++change_count_;
    }
    bool IsEmpty() const { return items_.empty(); }
    // Grows whenever any map of this kind gains, replaces or loses a value: lookups kept across calls compare it.
    static std::uint64_t GetChangeCount() { return change_count_; }
    std::size_t Size() const { return items_.size(); }

    // Names in a fixed (sorted) order.
    void ForEach(const std::function<void(T&)>& action) const {
        std::vector<std::string> names;
        names.reserve(items_.size());
        for (const auto& [name, value] : items_) names.push_back(name);
        for (const std::string& name : names) {
            std::shared_ptr<T> held = GetPtr(name);
            if (held) action(*held);
        }
    }
    // Typed lookup: T's derived class D with its name constant D::kName.
    template <class D>
    D* Find() const {
        return dynamic_cast<D*>(Get(D::kName));
    }

private:
    std::map<std::string, std::shared_ptr<T>, std::less<>> items_;
    static inline std::uint64_t change_count_ = 0;
};

// Any number of values per name, in order of addition. Remove takes the last entry of the name. A name whose
// entries were all removed keeps an empty list (Has stays true); only Clear drops names.
template <class T>
class HardnamedMultiMap {
public:
    void Add(std::shared_ptr<T> value) {
        std::string name = value->GetName();
        items_[std::move(name)].push_back(std::move(value));
        ++change_count_;
    }
    void Remove(std::string_view name) {
        auto it = items_.find(name);
        if (it == items_.end()) {
            zun::Assert(false, "no list for this name");
            return;
        }
        if (!it->second.empty()) it->second.pop_back();
        ++change_count_;
    }
    // The name's list, or nothing; callers only read it.
    const std::vector<std::shared_ptr<T>>* Get(std::string_view name) const {
        auto it = items_.find(name);
        return it == items_.end() ? nullptr : &it->second;
    }
    bool Has(std::string_view name) const { return items_.find(name) != items_.end(); }
    void Clear() {
        items_.clear();
        ++change_count_;
    }
    // Grows whenever any map of this kind gains or loses an entry.
    static std::uint64_t GetChangeCount() { return change_count_; }

    // Within a name, entries in list order as the list stands on arrival; entries are tracked by identity, so one
    // removed before it is reached is skipped and one appended during the walk is not visited.
    void ForEach(const std::function<void(T&)>& action) const {
        std::vector<std::string> names;
        for (const auto& [name, list] : items_) names.push_back(name);
        for (const std::string& name : names) {
            auto it = items_.find(name);
            if (it == items_.end()) continue;
            std::vector<std::shared_ptr<T>> snapshot = it->second;
            for (const auto& entry : snapshot) {
                auto now = items_.find(name);
                if (now == items_.end()) break;
                const auto& list = now->second;
                if (std::find(list.begin(), list.end(), entry) == list.end()) continue;
                action(*entry);
            }
        }
    }

    // The same walk for an action that changes nothing of this map (a lookup): no snapshot is taken, which the
    // service queries that every target search makes for every unit cannot afford.
    void ForEachWithoutChange(const std::function<void(T&)>& action) const {
        for (const auto& [name, list] : items_) {
            for (const auto& entry : list) action(*entry);
        }
    }

private:
    std::map<std::string, std::vector<std::shared_ptr<T>>, std::less<>> items_;
    static inline std::uint64_t change_count_ = 0;
};

}  // namespace game
