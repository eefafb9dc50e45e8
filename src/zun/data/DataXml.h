// The XML form of data storages, element by element, for the plain reader and for the model loader, which handles the
// object elements itself and hands every other element here.
#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>

#include "zun/data/DataStorage.h"

namespace zun {

// A key that can stand as an XML attribute or element name; other keys go through `_name`.
bool IsPlainXmlName(std::string_view key);

// Reads the attributes of `element` other than the reserved ones (and those that `skip` names) as plain values.
void ReadXmlAttributes(const pugi::xml_node& element, DataStorage& target,
                       bool (*skip)(std::string_view name) = nullptr);
// Reads one child element into `target`: a plain value, an array or a child storage.
void ReadXmlElement(const pugi::xml_node& element, DataStorage& target);
// Reads all of an element's attributes and child elements.
void ReadXmlContent(const pugi::xml_node& element, DataStorage& target);

// Writes `source` as attributes and child elements of `element`. Keys for which `escape` holds are written through
// `_name`, so that an object's data never reads back as one of its components or children.
void WriteXmlContent(const DataStorage& source, pugi::xml_node& element,
                     bool (*escape)(std::string_view key) = nullptr);

std::string SaveXml(const pugi::xml_document& document);
// Parses XML text; false and a message with the place on failure. Elements nested more than 64 deep are refused.
bool ParseXml(std::string_view text, pugi::xml_document& document, std::string* error);

}  // namespace zun
