// A data storage: the typed, hierarchical record of which models, level tables, saved records and cost lists are made.
// It holds plain values (kept as text; the getters convert between text and number), child storages and arrays, each
// kind listed apart and in the order first written. Keys may be all digits.
//
// A child storage is a live, shared node: changing it changes its parent, and storing it back under its own name
// changes nothing. Arrays are read and written as copies.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zun {

class DataStorage;
using DataPtr = std::shared_ptr<DataStorage>;

class DataStorage {
public:
    static DataPtr Create();

    // Presence, of any kind, or of one kind.
    bool Has(std::string_view key) const;
    bool HasValue(std::string_view key) const;
    bool HasData(std::string_view key) const;
    bool HasArray(std::string_view key) const;

    // Plain values. A missing key or a text that is no number gives the default.
    std::optional<std::string> GetString(std::string_view key) const;
    std::string Get(std::string_view key, std::string_view default_value = "") const;
    std::int64_t GetInt(std::string_view key, std::int64_t default_value = 0) const;
    double GetFloat(std::string_view key, double default_value = 0) const;
    bool GetBool(std::string_view key, bool default_value = false) const;
    std::optional<std::int64_t> FindInt(std::string_view key) const;
    std::optional<double> FindFloat(std::string_view key) const;

    // Setting a value keeps its place in the order; a new key goes last. Numbers are stored in the text form of
    // FormatNumber, booleans as "true" and "false".
    void Set(std::string_view key, std::string_view value);
    void Set(std::string_view key, const char* value) { Set(key, std::string_view(value)); }
    void Set(std::string_view key, const std::string& value) { Set(key, std::string_view(value)); }
    void Set(std::string_view key, double value);
    void Set(std::string_view key, std::int64_t value);
    void Set(std::string_view key, int value) { Set(key, static_cast<std::int64_t>(value)); }
    void Set(std::string_view key, bool value);

    // Child storages: live. GetData gives nothing when absent; GetOrCreateData adds an empty one.
    DataPtr GetData(std::string_view key) const;
    DataPtr GetOrCreateData(std::string_view key);
    void SetData(std::string_view key, DataPtr child);

    // Arrays of storages and arrays of plain values: copies in, copies out.
    std::vector<DataPtr> GetDataArray(std::string_view key) const;
    void SetDataArray(std::string_view key, const std::vector<DataPtr>& items);
    std::vector<std::string> GetValueArray(std::string_view key) const;
    void SetValueArray(std::string_view key, std::vector<std::string> items);
    std::size_t GetArraySize(std::string_view key) const;

    // Removes a key of any kind; an absent key does nothing.
    void Remove(std::string_view key);
    void Clear();

    // Keys in order, each kind apart.
    std::vector<std::string> GetValueKeys() const;
    std::vector<std::string> GetDataKeys() const;
    std::vector<std::string> GetArrayKeys() const;
    bool IsEmpty() const;

    // A deep copy that shares nothing with this one.
    DataPtr Clone() const;
    // Replaces this storage's contents with a deep copy of another's, keeping this node (and handles to it).
    void Assign(const DataStorage& other);
    bool Equals(const DataStorage& other) const;

    // The XML form of docs/models.md, with `root` as the root element's name.
    std::string ToXml(std::string_view root = "Model") const;
    // Reads plain data from XML (no object semantics, no Extends). Nothing and a message on a parse error.
    static DataPtr FromXml(std::string_view xml, std::string* error = nullptr);

    struct Impl;
    DataStorage();
    ~DataStorage();
    DataStorage(const DataStorage&) = delete;
    DataStorage& operator=(const DataStorage&) = delete;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace zun
