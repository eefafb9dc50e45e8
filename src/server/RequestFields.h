// Reads the body of a request: a JSON object whose values are all texts, nothing nested. Anything else is refused
// while it is read, so a hostile body can neither nest deep nor build a large tree.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace server {

using Fields = std::map<std::string, std::string, std::less<>>;

struct FieldsOrFault {
    std::optional<Fields> fields;
    std::string fault;  // set when fields is absent
};

FieldsOrFault ReadFields(std::string_view body);

// The text cut to at most max_bytes without splitting a UTF-8 sequence.
std::string CutText(std::string_view text, std::size_t max_bytes);

}  // namespace server
