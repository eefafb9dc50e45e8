/*
 * Keeps weak handles in a vector and finds members by comparing addresses, one after another.
 * Walking goes through GetLive, which turns the handles into owning pointers first.
 */
#include "toolbox/ObjectCollection.h"

#include <algorithm>

#include "zun/core/Debug.h"

namespace toolbox {

namespace {

// A handle whose object is gone locks to null and matches no object, not even a new one at the
// same address.
bool IsSame(const zun::WeakObject& held, const zun::Object& object) {
    zun::ObjectPtr live = held.lock();
    return live.get() == &object;
}

}  // namespace

void ObjectCollection::Add(const zun::ObjectPtr& object) {
    zun::Assert(object != nullptr, "adding nothing to an object collection");
    if (!object) return;
    zun::Assert(!Has(*object), "the object is in the collection already");
    objects_.push_back(object);
}

void ObjectCollection::Remove(const zun::Object& object) {
    auto found = std::find_if(objects_.begin(), objects_.end(),
                              [&](const zun::WeakObject& held) { return IsSame(held, object); });
    zun::Assert(found != objects_.end(), "removing an object that the collection does not hold");
    if (found != objects_.end()) objects_.erase(found);
}

bool ObjectCollection::Has(const zun::Object& object) const {
    return std::any_of(objects_.begin(), objects_.end(),
                       [&](const zun::WeakObject& held) { return IsSame(held, object); });
}

// The result shares ownership, so the listed objects stay in memory as long as the caller keeps
// it.
std::vector<zun::ObjectPtr> ObjectCollection::GetLive() const {
    std::vector<zun::ObjectPtr> live;
    live.reserve(objects_.size());
    for (const zun::WeakObject& held : objects_)
        if (zun::ObjectPtr object = held.lock()) live.push_back(std::move(object));
    return live;
}

void ObjectCollection::ForEach(const std::function<void(zun::Object&)>& action) const {
    zun::Assert(static_cast<bool>(action), "an object collection walked without an action");
    if (!action) return;
    // The temporary list lives for the whole loop. The action may therefore add or remove members;
    // one removed during the walk still gets its call.
    for (const zun::ObjectPtr& object : GetLive()) action(*object);
}

}  // namespace toolbox
