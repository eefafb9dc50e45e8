/*
 * Keeps idle scene objects of one model as a stack: a take pops the newest and makes one when none
 * is left. The manager finds or creates the pool for a model path.
 */
#include "game/common/ReusablesPool.h"

namespace game {

void ReusableObjectsPool::SetSize(std::size_t size) {
    while (idle_.size() < size) {
        zun::ObjectPtr object = zun::CreateObject(model_path_);
        if (!object) return;  // reported by the maker; growing further would only repeat it
        idle_.push_back(std::move(object));
    }
}

zun::ObjectPtr ReusableObjectsPool::GetObject() {
    if (idle_.empty()) return zun::CreateObject(model_path_);
    zun::ObjectPtr object = std::move(idle_.back());
    idle_.pop_back();
    return object;
}

void ReusableObjectsPool::ReuseObject(zun::ObjectPtr object) {
    if (!object) return;
    zun::Assert(object->GetModelPath() == model_path_, "an object given back to the pool of another model");
    idle_.push_back(std::move(object));
}

ReusableObjectsPool& ReusableObjectsPoolManager::GetPool(const std::string& model_path) {
    for (const auto& pool : pools_)
        if (pool->GetModelPath() == model_path) return *pool;
    // Pools sit behind unique pointers, so references handed out earlier stay valid when the
    // vector grows.
    return *pools_.emplace_back(std::make_unique<ReusableObjectsPool>(model_path));
}

}  // namespace game
