// What the game persists: elements of models (named data-storage documents), read and written one at a time. Every
// write saves the whole model into the player's profile at once, where it shadows the shipped model at the next start.
// The environments make one SerializationManager and hand it down through the lobby to the bases.
//
// A missing element is absent, and its name is logged, so that a read that finds nothing never stalls silently.
// Child storages are live: a holding read here and changed in place changes the model.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zun/data/Model.h"

namespace game {

// The saved-element types by their stored numbers.
enum class ElementType { Array = 1, String = 2, Int = 3, Float = 4, Bool = 5, Data = 6, DataArray = 7 };

// Writes the model into the current profile.
void SaveModelToProfile(const zun::Model& model);
// The model of a path from the model manager; nothing (and logged) when no package has it.
zun::ModelPtr FindModel(std::string_view path);

class SerializationManager {
public:
    // How a model reaches its store; the profile unless replaced (a tool that writes its sources sets its own).
    using ModelSaver = std::function<void(const zun::Model& model)>;
    SerializationManager() : SerializationManager(ModelSaver{}) {}
    explicit SerializationManager(ModelSaver save_model);

    // Reads: nothing when the model has no such element (the name is logged).
    std::optional<zun::DataPtr> GetData(const zun::Model& model, std::string_view name) const;
    std::optional<std::vector<zun::DataPtr>> GetDataArray(const zun::Model& model, std::string_view name) const;
    std::optional<std::vector<std::string>> GetArray(const zun::Model& model, std::string_view name) const;
    std::optional<std::string> GetString(const zun::Model& model, std::string_view name) const;
    // Whole numbers that were stored as reals read back too ("12.5" gives 12).
    std::optional<std::int64_t> GetInt(const zun::Model& model, std::string_view name) const;
    std::optional<double> GetFloat(const zun::Model& model, std::string_view name) const;
    std::optional<bool> GetBool(const zun::Model& model, std::string_view name) const;

    // Writes, each followed by saving the model.
    void SaveData(const zun::Model& model, std::string_view name, const zun::DataPtr& element) const;
    void SaveDataArray(const zun::Model& model, std::string_view name, const std::vector<zun::DataPtr>& element) const;
    void SaveArray(const zun::Model& model, std::string_view name, std::vector<std::string> element) const;
    void RemoveElement(const zun::Model& model, std::string_view name) const;

    void SaveModel(const zun::Model& model) const { save_model_(model); }

private:
    bool Present(const zun::Model& model, std::string_view name, bool found) const;

    ModelSaver save_model_;
};

}  // namespace game
