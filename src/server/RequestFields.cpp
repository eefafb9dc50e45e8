/*
 * Parses a request body as a stream of SAX events, so no JSON tree is ever built. ReadFields hands
 * a FieldsReader to the parser, which calls it for the names and values it meets; a callback that
 * returns false stops the parse at that point. The reader gathers the pairs and keeps the reason
 * for a refusal, and ReadFields turns the two into either fields or a fault.
 */
#include "server/RequestFields.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

namespace server {
namespace {

class FieldsReader : public nlohmann::json_sax<nlohmann::json> {
public:
    bool null() override { return Refuse("a field is not text"); }
    bool boolean(bool) override { return Refuse("a field is not text"); }
    bool number_integer(number_integer_t) override { return Refuse("a field is not text"); }
    bool number_unsigned(number_unsigned_t) override { return Refuse("a field is not text"); }
    bool number_float(number_float_t, const string_t&) override { return Refuse("a field is not text"); }
    bool binary(binary_t&) override { return Refuse("a field is not text"); }
    bool start_array(std::size_t) override { return Refuse("the body is not a JSON object of text fields"); }
    // Not reached in practice, since start_array has already stopped the parse.
    bool end_array() override { return false; }
    bool start_object(std::size_t) override {
        // Only the outermost object may open; a second one is a nested value.
        if (opened_) return Refuse("a field is not text");
        opened_ = true;
        return true;
    }
    bool end_object() override { return true; }
    bool key(string_t& name) override {
        // A repeated name is refused rather than letting the later value win: in {"a":"1","a":"2"}
        // the second "a" is already in the map.
        if (fields_.contains(name)) return Refuse(fmt::format("the field {} is given twice", Shown(name)));
        key_ = name;
        return true;
    }
    bool string(string_t& value) override {
        if (!opened_) return Refuse("the body is not a JSON object of text fields");
        fields_.insert_or_assign(key_, std::move(value));
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        return Refuse(fmt::format("the body is not valid JSON (at byte {})", position));
    }

    Fields TakeFields() { return std::move(fields_); }
    const std::string& Fault() const { return fault_; }

private:
    bool Refuse(std::string fault) {
        // Keeps the first reason; false is what tells the parser to stop.
        if (fault_.empty()) fault_ = std::move(fault);
        return false;
    }
    // A field name in a message, cut short; the JSON writer escapes what it holds.
    static std::string Shown(std::string_view name) { return CutText(name, 40); }

    bool opened_ = false;
    std::string key_;
    Fields fields_;
    std::string fault_;
};

}  // namespace

std::string CutText(std::string_view text, std::size_t max_bytes) {
    if (text.size() <= max_bytes) return std::string(text);
    // text[size] is the first byte dropped. While it is a continuation byte (10xxxxxx) the cut
    // would fall inside a sequence, so it moves back: "aé" is 61 C3 A9, and a limit of 2 backs off
    // from A9 to C3 and leaves "a".
    std::size_t size = max_bytes;
    while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80) --size;
    return std::string(text.substr(0, size));
}

FieldsOrFault ReadFields(std::string_view body) {
    FieldsReader reader;
    bool read = nlohmann::json::sax_parse(body, &reader);
    if (!read || !reader.Fault().empty()) {
        return {std::nullopt, reader.Fault().empty() ? "the body is not a JSON object of text fields" : reader.Fault()};
    }
    return {reader.TakeFields(), {}};
}

}  // namespace server
