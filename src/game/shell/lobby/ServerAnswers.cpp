/*
 * Turns a server answer into plain text and reads the number that a text begins with; neither
 * function keeps state, and missing content shows only in the result, as empty text or as
 * `nullopt`.
 */
#include "game/shell/lobby/ServerAnswers.h"

#include <cctype>
#include <charconv>

namespace game {

std::string ServerAnswerText(const ServerAnswer& answer) {
    if (answer.text) return *answer.text;
    if (answer.record) return answer.record->is_string() ? answer.record->get<std::string>() : answer.record->dump();
    return {};
}

std::optional<double> ReadServerNumber(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    // The server may sign a gain; `from_chars` takes a minus only.
    if (start + 1 < text.size() && text[start] == '+' && text[start + 1] != '-') ++start;
    double value = 0;
    const char* first = text.data() + start;
    // "+5" has lost its plus by now and reads 5; "+-5" keeps it, so the parse fails there. A value
    // out of range for a double also gives nothing.
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    if (error != std::errc() || end == first) return std::nullopt;
    return value;
}

}  // namespace game
