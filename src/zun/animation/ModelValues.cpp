/*
 * Turns model text into vectors: the Find functions fetch a string by key, the Parse functions
 * check how many numbers it holds, and an absent or malformed value comes out as nullopt.
 */
#include "zun/animation/ModelValues.h"

#include <charconv>
#include <vector>

#include "zun/data/DataStorage.h"

namespace zun {
namespace {

std::vector<double> ParseNumbers(std::string_view text) {
    std::vector<double> numbers;
    std::size_t at = 0;
    while (at < text.size()) {
        char c = text[at];
        if (c == ' ' || c == ',' || c == '\t') {
            ++at;
            continue;
        }
        double value = 0;
        auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
        // One unreadable piece discards the numbers already read, so "1 x" gives an empty list and
        // not a lone 1 that would pass as a scale.
        if (error != std::errc()) return {};
        numbers.push_back(value);
        // On success from_chars has consumed at least one character, so the loop moves forward.
        at = static_cast<std::size_t>(end - text.data());
    }
    return numbers;
}

}  // namespace

std::optional<Vector> ParseVectorText(std::string_view text) {
    std::vector<double> numbers = ParseNumbers(text);
    if (numbers.size() != 2) return std::nullopt;
    return Vector{numbers[0], numbers[1]};
}

std::optional<Vector> ParseScaleText(std::string_view text) {
    std::vector<double> numbers = ParseNumbers(text);
    // A single number scales both axes: "2" becomes (2, 2).
    if (numbers.size() == 1) return Vector{numbers[0], numbers[0]};
    if (numbers.size() == 2) return Vector{numbers[0], numbers[1]};
    return std::nullopt;
}

std::optional<Vector> FindVector(const DataStorage& data, std::string_view key) {
    std::optional<std::string> text = data.GetString(key);
    return text ? ParseVectorText(*text) : std::nullopt;
}

std::optional<Vector> FindScale(const DataStorage& data, std::string_view key) {
    std::optional<std::string> text = data.GetString(key);
    return text ? ParseScaleText(*text) : std::nullopt;
}

}  // namespace zun
