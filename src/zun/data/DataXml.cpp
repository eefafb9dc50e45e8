#include "zun/data/DataXml.h"

#include <fmt/format.h>

#include <algorithm>
#include <sstream>

namespace zun {

namespace {

constexpr const char* kNameAttribute = "_name";
constexpr const char* kValueAttribute = "_value";
constexpr const char* kArrayAttribute = "_array";
constexpr const char* kItem = "Item";
constexpr const char* kEscapedElement = "Data";

// Reading, merging and writing a tree recurse once for each level, so a deeper text would exhaust the stack. The
// game's own models nest some eight deep; the server refuses saved models deeper than the same figure.
constexpr int kMaxDepth = 64;

// pugixml walks a tree without recursion; the walk stops at the first element below the limit.
class DepthWalker : public pugi::xml_tree_walker {
public:
    bool for_each(pugi::xml_node& node) override {
        // depth() counts from 0 for the root's children; the root is level 1.
        if (node.type() == pugi::node_element) too_deep_ = depth() + 2 > kMaxDepth;
        return !too_deep_;
    }
    bool TooDeep() const { return too_deep_; }

private:
    bool too_deep_ = false;
};

bool IsReserved(std::string_view name) {
    return name == kNameAttribute || name == kValueAttribute || name == kArrayAttribute;
}

bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char ch) { return std::isspace(static_cast<unsigned char>(ch)); });
}

std::string KeyOf(const pugi::xml_node& element) {
    if (pugi::xml_attribute name = element.attribute(kNameAttribute)) return name.value();
    return element.name();
}

bool HasChildElements(const pugi::xml_node& element) {
    return static_cast<bool>(
        element.find_child([](const pugi::xml_node& node) { return node.type() == pugi::node_element; }));
}

bool HasAttributesBut(const pugi::xml_node& element, std::string_view allowed) {
    for (const pugi::xml_attribute& attribute : element.attributes()) {
        if (attribute.name() != allowed) return true;
    }
    return false;
}

// An item that holds only text (or `_value`) belongs to an array of plain values.
bool IsPlainItem(const pugi::xml_node& item) {
    return !HasAttributesBut(item, kValueAttribute) && !HasChildElements(item);
}

std::string ItemText(const pugi::xml_node& item) {
    if (pugi::xml_attribute value = item.attribute(kValueAttribute)) return value.value();
    return item.text().get();
}

// `<Units _array="true"/>`, or an element without attributes whose elements are all unnamed Items.
bool IsArrayElement(const pugi::xml_node& element) {
    if (element.attribute(kArrayAttribute)) return true;
    for (const pugi::xml_attribute& attribute : element.attributes()) {
        if (std::string_view(attribute.name()) != kNameAttribute) return false;
    }
    bool any = false;
    for (const pugi::xml_node& node : element.children()) {
        if (node.type() == pugi::node_pcdata && !IsBlank(node.value())) return false;
        if (node.type() != pugi::node_element) continue;
        if (std::string_view(node.name()) != kItem || node.attribute(kNameAttribute)) return false;
        any = true;
    }
    return any;
}

void ReadArray(const pugi::xml_node& element, const std::string& key, DataStorage& target) {
    std::string_view kind = element.attribute(kArrayAttribute).value();
    std::vector<pugi::xml_node> items;
    for (const pugi::xml_node& item : element.children(kItem)) items.push_back(item);
    bool of_values =
        kind == "values" || (kind != "data" && !items.empty() && std::all_of(items.begin(), items.end(), IsPlainItem));
    if (of_values) {
        std::vector<std::string> values;
        for (const pugi::xml_node& item : items) values.push_back(ItemText(item));
        target.SetValueArray(key, std::move(values));
        return;
    }
    std::vector<DataPtr> storages;
    for (const pugi::xml_node& item : items) {
        DataPtr storage = DataStorage::Create();
        ReadXmlContent(item, *storage);
        storages.push_back(std::move(storage));
    }
    target.SetDataArray(key, storages);
}

void WriteValueArray(const std::vector<std::string>& values, pugi::xml_node& element) {
    for (const std::string& value : values) {
        pugi::xml_node item = element.append_child(kItem);
        // The parser drops text that is all blanks, so such a value goes in an attribute.
        if (!value.empty() && IsBlank(value)) {
            item.append_attribute(kValueAttribute) = value.c_str();
        } else if (!value.empty()) {
            item.text() = value.c_str();
        }
    }
}

void WriteDataArray(const std::vector<DataPtr>& items, pugi::xml_node& element) {
    // Empty storages alone would read back as empty texts.
    if (std::all_of(items.begin(), items.end(), [](const DataPtr& item) { return item->IsEmpty(); })) {
        element.append_attribute(kArrayAttribute) = "data";
    }
    for (const DataPtr& item : items) {
        pugi::xml_node child = element.append_child(kItem);
        WriteXmlContent(*item, child);
    }
}

pugi::xml_node AppendKeyed(pugi::xml_node& parent, const std::string& key, bool (*escape)(std::string_view key)) {
    // "Item" is written by `_name` too, so that a storage of Items never reads back as an array.
    if (IsPlainXmlName(key) && key != kItem && !(escape && escape(key))) return parent.append_child(key.c_str());
    pugi::xml_node element = parent.append_child(kEscapedElement);
    element.append_attribute(kNameAttribute) = key.c_str();
    return element;
}

}  // namespace

bool IsPlainXmlName(std::string_view key) {
    if (key.empty()) return false;
    auto letter = [](char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); };
    if (!letter(key.front())) return false;
    if (key.size() >= 3 && (key[0] | 0x20) == 'x' && (key[1] | 0x20) == 'm' && (key[2] | 0x20) == 'l') return false;
    return std::all_of(key.begin(), key.end(), [&](char ch) {
        return letter(ch) || (ch >= '0' && ch <= '9') || ch == '_' || ch == '-' || ch == '.';
    });
}

void ReadXmlAttributes(const pugi::xml_node& element, DataStorage& target, bool (*skip)(std::string_view name)) {
    for (const pugi::xml_attribute& attribute : element.attributes()) {
        std::string_view name = attribute.name();
        if (IsReserved(name) || (skip && skip(name))) continue;
        target.Set(name, std::string_view(attribute.value()));
    }
}

void ReadXmlElement(const pugi::xml_node& element, DataStorage& target) {
    std::string key = KeyOf(element);
    if (pugi::xml_attribute value = element.attribute(kValueAttribute)) {
        target.Set(key, std::string_view(value.value()));
    } else if (IsArrayElement(element)) {
        ReadArray(element, key, target);
    } else if (!HasAttributesBut(element, kNameAttribute) && !HasChildElements(element) &&
               !IsBlank(element.text().get())) {
        target.Set(key, std::string_view(element.text().get()));  // <Title>Text</Title>
    } else {
        DataPtr child = DataStorage::Create();
        ReadXmlContent(element, *child);
        target.SetData(key, std::move(child));
    }
}

void ReadXmlContent(const pugi::xml_node& element, DataStorage& target) {
    ReadXmlAttributes(element, target);
    for (const pugi::xml_node& child : element.children()) {
        if (child.type() == pugi::node_element) ReadXmlElement(child, target);
    }
}

void WriteXmlContent(const DataStorage& source, pugi::xml_node& element, bool (*escape)(std::string_view key)) {
    // Attributes come before elements in the text; once a key needs the element form, the values after it take that
    // form too, so that their order survives.
    bool as_elements = false;
    for (const std::string& key : source.GetValueKeys()) {
        std::string value = source.Get(key);
        as_elements = as_elements || !IsPlainXmlName(key);
        if (!as_elements) {
            element.append_attribute(key.c_str()) = value.c_str();
            continue;
        }
        pugi::xml_node holder = element.append_child(kEscapedElement);
        holder.append_attribute(kNameAttribute) = key.c_str();
        holder.append_attribute(kValueAttribute) = value.c_str();
    }
    for (const std::string& key : source.GetDataKeys()) {
        pugi::xml_node child = AppendKeyed(element, key, escape);
        WriteXmlContent(*source.GetData(key), child);
    }
    for (const std::string& key : source.GetArrayKeys()) {
        pugi::xml_node array = AppendKeyed(element, key, escape);
        if (source.GetArraySize(key) == 0) {
            array.append_attribute(kArrayAttribute) = "true";
        } else if (std::vector<std::string> values = source.GetValueArray(key); !values.empty()) {
            WriteValueArray(values, array);
        } else {
            WriteDataArray(source.GetDataArray(key), array);
        }
    }
}

std::string SaveXml(const pugi::xml_document& document) {
    std::ostringstream out;
    document.save(out, "  ", pugi::format_indent | pugi::format_no_declaration);
    return out.str();
}

bool ParseXml(std::string_view text, pugi::xml_document& document, std::string* error) {
    pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
    if (!result) {
        // The place as a line number reads better than a byte offset.
        std::ptrdiff_t line =
            1 + std::count(text.begin(), text.begin() + std::min<std::ptrdiff_t>(result.offset, text.size()), '\n');
        if (error) *error = fmt::format("{} at line {}", result.description(), line);
        return false;
    }
    if (!document.document_element()) {
        if (error) *error = "no root element";
        return false;
    }
    DepthWalker walker;
    document.document_element().traverse(walker);
    if (walker.TooDeep()) {
        if (error) *error = fmt::format("elements nested deeper than {} levels", kMaxDepth);
        document.reset();
        return false;
    }
    return true;
}

}  // namespace zun
