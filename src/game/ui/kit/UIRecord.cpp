/*
 * Reads records from data and converts their values between text and number. Optional fields stay
 * empty when their key is absent, so a factory can tell a missing field from a zero or an empty
 * one.
 */
#include "game/ui/kit/UIRecord.h"

#include <charconv>
#include <cmath>

#include "zun/core/Format.h"

namespace game::ui {

namespace {

constexpr double kShownPlaces = 1e6;

// The whole text must be a number: "12" gives 12, while "12s", an empty text or one with a leading
// space gives nothing, since from_chars skips no blanks and stop must reach the end.
std::optional<double> ParseNumber(const std::string& text) {
    double number = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, number);
    if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
    return number;
}

std::optional<std::string> FindString(const zun::DataStorage& data, std::string_view key) {
    return data.HasValue(key) ? data.GetString(key) : std::nullopt;
}

}  // namespace

std::string FormatShownNumber(double value) {
    // A value of -0.0000004 rounds to negative zero, which compares equal to 0 and is replaced
    // below.
    const double rounded = std::round(value * kShownPlaces) / kShownPlaces;
    return zun::FormatNumber(rounded == 0 ? 0.0 : rounded);  // no "-0"
}

std::string RecordValue::ToText() const {
    return number ? FormatShownNumber(*number) : text;
}

std::optional<double> RecordValue::ToNumber() const {
    return number ? number : ParseNumber(text);
}

UIRecord UIRecord::FromData(const zun::DataStorage& data) {
    UIRecord record;
    record.factory = FindString(data, "UIFactory");
    record.composer = FindString(data, "UIComposer");
    record.name = FindString(data, "Name");
    if (std::optional<std::string> value = FindString(data, "Value")) {
        std::optional<double> number = ParseNumber(*value);
        // A numeric text is stored as a number, so "1.50" is later shown as 1.5; other texts are
        // kept as written.
        record.value = number ? RecordValue(*number) : RecordValue(*value);
    }
    record.upgrade = data.HasValue("Upgrade") ? data.FindFloat("Upgrade") : std::nullopt;
    record.resource_name = FindString(data, "ResourceName");
    record.not_enough = data.GetBool("NotEnough");
    record.icon_path = FindString(data, "IconPath");
    record.title = FindString(data, "Title");
    record.module_name = FindString(data, "ModuleName");
    return record;
}

}  // namespace game::ui
