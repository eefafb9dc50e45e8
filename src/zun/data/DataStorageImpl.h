// The inside of a data storage, shared by the XML reader and writer and by the model loader, which fill storages
// directly.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "zun/data/DataStorage.h"

namespace zun {

struct DataStorage::Impl {
    struct Array {
        std::string key;
        bool of_values = false;
        std::vector<std::string> values;
        std::vector<DataPtr> items;
    };

    std::vector<std::pair<std::string, std::string>> values;
    std::vector<std::pair<std::string, DataPtr>> children;
    std::vector<Array> arrays;

    std::string* FindValue(std::string_view key);
    DataPtr* FindChild(std::string_view key);
    Array* FindArray(std::string_view key);
    // A key has one kind at a time: writing one kind drops the key from the others.
    void DropOtherKinds(std::string_view key, int kept_kind);
    Array& SetArray(std::string_view key, bool of_values);
};

}  // namespace zun
