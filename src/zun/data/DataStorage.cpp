#include "zun/data/DataStorage.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "zun/core/Format.h"
#include "zun/data/DataStorageImpl.h"
#include "zun/data/DataXml.h"

namespace zun {

namespace {

enum Kind { kValue, kChild, kArray };

template <class List>
auto FindIn(List& list, std::string_view key) {
    return std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.first == key; });
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

std::optional<double> ParseDouble(std::string_view text) {
    text = Trim(text);
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::int64_t> ParseInt(std::string_view text) {
    text = Trim(text);
    if (text.starts_with('+')) text.remove_prefix(1);
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    }
    if (text.empty()) return std::nullopt;
    if (base == 16) {
        // Colours are written 0xAARRGGBB and read back as unsigned 32-bit numbers.
        std::uint64_t value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
        if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
        return static_cast<std::int64_t>(value);
    }
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size()) return value;
    // "2.5" is a number too; a whole-number getter takes its whole part.
    std::optional<double> real = ParseDouble(text);
    if (!real || !std::isfinite(*real) || std::fabs(*real) >= 9.2e18) return std::nullopt;
    return static_cast<std::int64_t>(std::trunc(*real));
}

std::vector<DataPtr> CloneAll(const std::vector<DataPtr>& items) {
    std::vector<DataPtr> copies;
    copies.reserve(items.size());
    for (const DataPtr& item : items) copies.push_back(item ? item->Clone() : DataStorage::Create());
    return copies;
}

}  // namespace

std::string* DataStorage::Impl::FindValue(std::string_view key) {
    auto found = FindIn(values, key);
    return found == values.end() ? nullptr : &found->second;
}

DataPtr* DataStorage::Impl::FindChild(std::string_view key) {
    auto found = FindIn(children, key);
    return found == children.end() ? nullptr : &found->second;
}

DataStorage::Impl::Array* DataStorage::Impl::FindArray(std::string_view key) {
    auto found = std::find_if(arrays.begin(), arrays.end(), [&](const Array& array) { return array.key == key; });
    return found == arrays.end() ? nullptr : &*found;
}

void DataStorage::Impl::DropOtherKinds(std::string_view key, int kept_kind) {
    if (kept_kind != kValue) std::erase_if(values, [&](const auto& entry) { return entry.first == key; });
    if (kept_kind != kChild) std::erase_if(children, [&](const auto& entry) { return entry.first == key; });
    if (kept_kind != kArray) std::erase_if(arrays, [&](const Array& array) { return array.key == key; });
}

DataStorage::Impl::Array& DataStorage::Impl::SetArray(std::string_view key, bool of_values) {
    DropOtherKinds(key, kArray);
    Array* array = FindArray(key);
    if (!array) {
        arrays.push_back({.key = std::string(key)});
        array = &arrays.back();
    }
    array->of_values = of_values;
    array->values.clear();
    array->items.clear();
    return *array;
}

DataStorage::DataStorage() : impl_(std::make_unique<Impl>()) {}
DataStorage::~DataStorage() = default;

DataPtr DataStorage::Create() {
    return std::make_shared<DataStorage>();
}

bool DataStorage::Has(std::string_view key) const {
    return HasValue(key) || HasData(key) || HasArray(key);
}

bool DataStorage::HasValue(std::string_view key) const {
    return impl_->FindValue(key) != nullptr;
}

bool DataStorage::HasData(std::string_view key) const {
    return impl_->FindChild(key) != nullptr;
}

bool DataStorage::HasArray(std::string_view key) const {
    return impl_->FindArray(key) != nullptr;
}

std::optional<std::string> DataStorage::GetString(std::string_view key) const {
    if (const std::string* value = impl_->FindValue(key)) return *value;
    return std::nullopt;
}

std::string DataStorage::Get(std::string_view key, std::string_view default_value) const {
    const std::string* value = impl_->FindValue(key);
    return value ? *value : std::string(default_value);
}

std::int64_t DataStorage::GetInt(std::string_view key, std::int64_t default_value) const {
    return FindInt(key).value_or(default_value);
}

double DataStorage::GetFloat(std::string_view key, double default_value) const {
    return FindFloat(key).value_or(default_value);
}

bool DataStorage::GetBool(std::string_view key, bool default_value) const {
    const std::string* value = impl_->FindValue(key);
    if (!value) return default_value;
    std::string_view text = Trim(*value);
    if (text == "true" || text == "True" || text == "1") return true;
    if (text == "false" || text == "False" || text == "0") return false;
    return default_value;
}

std::optional<std::int64_t> DataStorage::FindInt(std::string_view key) const {
    const std::string* value = impl_->FindValue(key);
    return value ? ParseInt(*value) : std::nullopt;
}

std::optional<double> DataStorage::FindFloat(std::string_view key) const {
    const std::string* value = impl_->FindValue(key);
    if (!value) return std::nullopt;
    if (std::optional<double> real = ParseDouble(*value)) return real;
    std::string_view text = Trim(*value);
    if (text.starts_with("0x") || text.starts_with("0X")) {
        if (std::optional<std::int64_t> whole = ParseInt(text)) return static_cast<double>(*whole);
    }
    return std::nullopt;
}

void DataStorage::Set(std::string_view key, std::string_view value) {
    impl_->DropOtherKinds(key, kValue);
    if (std::string* existing = impl_->FindValue(key)) {
        existing->assign(value);
    } else {
        impl_->values.emplace_back(std::string(key), std::string(value));
    }
}

void DataStorage::Set(std::string_view key, double value) {
    Set(key, std::string_view(FormatNumber(value)));
}

void DataStorage::Set(std::string_view key, std::int64_t value) {
    Set(key, std::string_view(FormatNumber(value)));
}

void DataStorage::Set(std::string_view key, bool value) {
    Set(key, std::string_view(value ? "true" : "false"));
}

DataPtr DataStorage::GetData(std::string_view key) const {
    const DataPtr* child = impl_->FindChild(key);
    return child ? *child : nullptr;
}

DataPtr DataStorage::GetOrCreateData(std::string_view key) {
    if (DataPtr* child = impl_->FindChild(key)) return *child;
    impl_->DropOtherKinds(key, kChild);
    DataPtr child = Create();
    impl_->children.emplace_back(std::string(key), child);
    return child;
}

void DataStorage::SetData(std::string_view key, DataPtr child) {
    if (!child) {
        Remove(key);
        return;
    }
    // A storage inside itself would never end; it is stored as a copy instead.
    if (child.get() == this) child = child->Clone();
    impl_->DropOtherKinds(key, kChild);
    if (DataPtr* existing = impl_->FindChild(key)) {
        *existing = std::move(child);
    } else {
        impl_->children.emplace_back(std::string(key), std::move(child));
    }
}

std::vector<DataPtr> DataStorage::GetDataArray(std::string_view key) const {
    const Impl::Array* array = impl_->FindArray(key);
    if (!array || array->of_values) return {};
    return CloneAll(array->items);
}

void DataStorage::SetDataArray(std::string_view key, const std::vector<DataPtr>& items) {
    std::vector<DataPtr> copies = CloneAll(items);  // before the old array goes: items may come from it
    impl_->SetArray(key, false).items = std::move(copies);
}

std::vector<std::string> DataStorage::GetValueArray(std::string_view key) const {
    const Impl::Array* array = impl_->FindArray(key);
    if (!array || !array->of_values) return {};
    return array->values;
}

void DataStorage::SetValueArray(std::string_view key, std::vector<std::string> items) {
    impl_->SetArray(key, true).values = std::move(items);
}

std::size_t DataStorage::GetArraySize(std::string_view key) const {
    const Impl::Array* array = impl_->FindArray(key);
    if (!array) return 0;
    return array->of_values ? array->values.size() : array->items.size();
}

void DataStorage::Remove(std::string_view key) {
    impl_->DropOtherKinds(key, -1);
}

void DataStorage::Clear() {
    impl_->values.clear();
    impl_->children.clear();
    impl_->arrays.clear();
}

std::vector<std::string> DataStorage::GetValueKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : impl_->values) keys.push_back(key);
    return keys;
}

std::vector<std::string> DataStorage::GetDataKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, child] : impl_->children) keys.push_back(key);
    return keys;
}

std::vector<std::string> DataStorage::GetArrayKeys() const {
    std::vector<std::string> keys;
    for (const Impl::Array& array : impl_->arrays) keys.push_back(array.key);
    return keys;
}

bool DataStorage::IsEmpty() const {
    return impl_->values.empty() && impl_->children.empty() && impl_->arrays.empty();
}

DataPtr DataStorage::Clone() const {
    DataPtr copy = Create();
    copy->Assign(*this);
    return copy;
}

void DataStorage::Assign(const DataStorage& other) {
    if (&other == this) return;
    Impl copy;
    copy.values = other.impl_->values;
    for (const auto& [key, child] : other.impl_->children) copy.children.emplace_back(key, child->Clone());
    for (const Impl::Array& array : other.impl_->arrays) {
        copy.arrays.push_back(
            {.key = array.key, .of_values = array.of_values, .values = array.values, .items = CloneAll(array.items)});
    }
    *impl_ = std::move(copy);
}

bool DataStorage::Equals(const DataStorage& other) const {
    const Impl& a = *impl_;
    const Impl& b = *other.impl_;
    if (a.values != b.values || a.children.size() != b.children.size() || a.arrays.size() != b.arrays.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.children.size(); ++i) {
        if (a.children[i].first != b.children[i].first) return false;
        if (!a.children[i].second->Equals(*b.children[i].second)) return false;
    }
    for (std::size_t i = 0; i < a.arrays.size(); ++i) {
        const Impl::Array& x = a.arrays[i];
        const Impl::Array& y = b.arrays[i];
        bool both_empty = x.values.empty() && x.items.empty() && y.values.empty() && y.items.empty();
        if (x.key != y.key || (x.of_values != y.of_values && !both_empty) || x.values != y.values ||
            x.items.size() != y.items.size()) {
            return false;
        }
        for (std::size_t j = 0; j < x.items.size(); ++j) {
            if (!x.items[j]->Equals(*y.items[j])) return false;
        }
    }
    return true;
}

std::string DataStorage::ToXml(std::string_view root) const {
    pugi::xml_document document;
    pugi::xml_node element = document.append_child(std::string(root).c_str());
    WriteXmlContent(*this, element);
    return SaveXml(document);
}

DataPtr DataStorage::FromXml(std::string_view xml, std::string* error) {
    pugi::xml_document document;
    if (!ParseXml(xml, document, error)) return nullptr;
    DataPtr storage = Create();
    ReadXmlContent(document.document_element(), *storage);
    return storage;
}

}  // namespace zun
