// What the driver's commands share: the failure that ends a command, and the reading of their numbers and times.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "playtest/driver/ScenarioFile.h"

namespace playtest {

// What fails a command; the driver reports it with the line.
class CommandFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A finite number written whole, or nothing.
std::optional<double> ParseNumber(const std::string& text);
// The number of the line's word; fails the command when it is not one.
double Number(const ScenarioLine& line, std::size_t index);
// Whole frames of the driver's fixed step for a time in seconds.
std::int64_t FramesFor(double seconds);

}  // namespace playtest
