// A set of scene objects, in the order of adding, without two handles of one object. A battle squad keeps its units
// in one, and a squad's flare task the units that have reached the flare. It holds its objects weakly: a member that
// has died is skipped by ForEach and GetLive and can still be removed.
#pragma once

#include <functional>
#include <vector>

#include "zun/scene/Object.h"

namespace toolbox {

class ObjectCollection {
public:
    // Asserts that an object is given and is not in the collection yet; with assertions off a duplicate is kept.
    void Add(const zun::ObjectPtr& object);
    // Asserts that the object is present; removes it (later members move down). An absent one is ignored.
    void Remove(const zun::Object& object);
    bool Has(const zun::Object& object) const;
    // The collection's own list.
    const std::vector<zun::WeakObject>& GetAll() const { return objects_; }
    // The members still alive, in order.
    std::vector<zun::ObjectPtr> GetLive() const;
    std::size_t GetCount() const { return objects_.size(); }
    // Calls the action for each living member in order, over a snapshot.
    void ForEach(const std::function<void(zun::Object&)>& action) const;

private:
    std::vector<zun::WeakObject> objects_;
};

}  // namespace toolbox
