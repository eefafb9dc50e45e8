// Pools of ready objects. Effects, shots, bars and tiles come and go by the hundreds in a battle; instead of making a
// scene object each time, the game takes one from a pool and gives it back when done. A pool is a last-in-first-out
// stock of idle objects, filled through two functions of its owner: one makes a new object, one prepares an object on
// every take (new ones included). Giving back changes nothing: no detach, no reset; the next take prepares it.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "zun/core/Debug.h"
#include "zun/scene/Object.h"

namespace game {

template <class T, class... TakeArgs>
class BasicReusablesPool {
public:
    using CreateReusable = std::function<std::shared_ptr<T>()>;
    using InitReusable = std::function<void(T&, TakeArgs...)>;

    // Both functions are asserted present.
    BasicReusablesPool(CreateReusable create_reusable, InitReusable init_reusable)
        : create_(std::move(create_reusable)), init_(std::move(init_reusable)) {
        zun::Assert(static_cast<bool>(create_), "a pool without a create step");
        zun::Assert(static_cast<bool>(init_), "a pool without an init step");
    }

    std::size_t GetCount() const { return idle_.size(); }
    // The idle objects, in the order they would be taken last first.
    const std::vector<std::shared_ptr<T>>& GetIdle() const { return idle_; }
    // Grows the stock with new objects, or drops idle ones from the end.
    void SetCount(std::size_t count) {
        if (count < idle_.size()) idle_.resize(count);
        idle_.reserve(count);
        while (idle_.size() < count) idle_.push_back(create_());
    }
    // The last object given back, or a new one; prepared with the take arguments.
    std::shared_ptr<T> Get(TakeArgs... args) {
        std::shared_ptr<T> object;
        if (idle_.empty()) {
            object = create_();
        } else {
            object = std::move(idle_.back());
            idle_.pop_back();
        }
        if (object) init_(*object, args...);
        return object;
    }
    // Nothing guards against giving one object back twice.
    void Reuse(std::shared_ptr<T> object) {
        if (object) idle_.push_back(std::move(object));
    }
    void Clear() { idle_.clear(); }

private:
    CreateReusable create_;
    InitReusable init_;
    std::vector<std::shared_ptr<T>> idle_;
};

// The pool of scene objects that the game uses.
using ReusablesPool = BasicReusablesPool<zun::Object>;

// An older pool keyed by a model path, without a preparation step, and its manager; nothing in the game makes them.
class ReusableObjectsPool {
public:
    explicit ReusableObjectsPool(std::string model_path) : model_path_(std::move(model_path)) {}
    const std::string& GetModelPath() const { return model_path_; }
    std::size_t GetSize() const { return idle_.size(); }
    // Grows the stock to the size; never shrinks it.
    void SetSize(std::size_t size);
    zun::ObjectPtr GetObject();
    // Asserts that the object was made from this pool's model.
    void ReuseObject(zun::ObjectPtr object);

private:
    std::string model_path_;
    std::vector<zun::ObjectPtr> idle_;
};

class ReusableObjectsPoolManager {
public:
    // Made on the first request.
    ReusableObjectsPool& GetPool(const std::string& model_path);

private:
    std::vector<std::unique_ptr<ReusableObjectsPool>> pools_;
};

}  // namespace game
