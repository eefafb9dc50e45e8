/*
 * Reads and writes single elements of a model's data storage. A read first asks the storage
 * whether the element is there, passes the answer through Present, which logs a missing name, and
 * then fetches the element or gives nothing. A write changes the live storage first and then hands
 * the whole model to the saver held in save_model_, so the saver sees the new state. That saver is
 * the profile writer unless the constructor was given another.
 */
#include "game/shell/SerializationManager.h"

#include <cmath>

#include "zun/core/Log.h"
#include "zun/data/Profile.h"
#include "zun/scene/Application.h"

namespace game {

// Without an application or a current profile this returns silently: the change stays in the model
// in memory and nothing is stored.
void SaveModelToProfile(const zun::Model& model) {
    if (!zun::Application::Exists()) return;
    zun::Profile* profile = zun::GetApplication().GetProfile();
    if (!profile) return;
    profile->SaveModel(model.GetPath(), model.ToXml());
}

zun::ModelPtr FindModel(std::string_view path) {
    zun::ModelPtr model = zun::GetApplication().GetModelManager().GetModel(path);
    if (!model) zun::LogError("No model at path: " + std::string(path));
    return model;
}

SerializationManager::SerializationManager(ModelSaver save_model) : save_model_(std::move(save_model)) {
    // An empty std::function would throw when called, so it is replaced here and the writes can
    // call save_model_ without a test.
    if (!save_model_) save_model_ = [](const zun::Model& model) { SaveModelToProfile(model); };
}

// Hands found back unchanged, so a getter can log and leave in one condition.
bool SerializationManager::Present(const zun::Model& model, std::string_view name, bool found) const {
    if (!found) zun::LogError("The model " + model.GetPath() + " has no element " + std::string(name));
    return found;
}

std::optional<zun::DataPtr> SerializationManager::GetData(const zun::Model& model, std::string_view name) const {
    if (!Present(model, name, model.GetData()->HasData(name))) return std::nullopt;
    return model.GetData()->GetData(name);
}

std::optional<std::vector<zun::DataPtr>> SerializationManager::GetDataArray(const zun::Model& model,
                                                                            std::string_view name) const {
    // GetArray makes the same test, so it does not tell an array of storages from an array of
    // plain values.
    if (!Present(model, name, model.GetData()->HasArray(name))) return std::nullopt;
    return model.GetData()->GetDataArray(name);
}

std::optional<std::vector<std::string>> SerializationManager::GetArray(const zun::Model& model,
                                                                       std::string_view name) const {
    if (!Present(model, name, model.GetData()->HasArray(name))) return std::nullopt;
    return model.GetData()->GetValueArray(name);
}

std::optional<std::string> SerializationManager::GetString(const zun::Model& model, std::string_view name) const {
    if (!Present(model, name, model.GetData()->HasValue(name))) return std::nullopt;
    return model.GetData()->GetString(name);
}

std::optional<std::int64_t> SerializationManager::GetInt(const zun::Model& model, std::string_view name) const {
    std::optional<double> number = GetFloat(model, name);
    if (!number) return std::nullopt;
    // Rounds down, not towards zero: 12.5 gives 12 and -12.5 gives -13, where the cast alone would
    // give -12.
    return static_cast<std::int64_t>(std::floor(*number));
}

std::optional<double> SerializationManager::GetFloat(const zun::Model& model, std::string_view name) const {
    if (!Present(model, name, model.GetData()->HasValue(name))) return std::nullopt;
    // Being present is not enough: a value that FindFloat cannot read as a number passes the first
    // test and gets a log line of its own.
    std::optional<double> number = model.GetData()->FindFloat(name);
    if (!number) zun::LogError("The element " + std::string(name) + " of " + model.GetPath() + " is no number");
    return number;
}

std::optional<bool> SerializationManager::GetBool(const zun::Model& model, std::string_view name) const {
    if (!Present(model, name, model.GetData()->HasValue(name))) return std::nullopt;
    return model.GetData()->GetBool(name);
}

void SerializationManager::SaveData(const zun::Model& model, std::string_view name, const zun::DataPtr& element) const {
    // Storing a live child back under its own name changes nothing, as the engine promises.
    model.GetData()->SetData(name, element);
    save_model_(model);
}

void SerializationManager::SaveDataArray(const zun::Model& model, std::string_view name,
                                         const std::vector<zun::DataPtr>& element) const {
    model.GetData()->SetDataArray(name, element);
    save_model_(model);
}

void SerializationManager::SaveArray(const zun::Model& model, std::string_view name,
                                     std::vector<std::string> element) const {
    model.GetData()->SetValueArray(name, std::move(element));
    save_model_(model);
}

void SerializationManager::RemoveElement(const zun::Model& model, std::string_view name) const {
    // The model is saved even when it had no element of this name.
    model.GetData()->Remove(name);
    save_model_(model);
}

}  // namespace game
