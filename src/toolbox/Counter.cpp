/*
 * Turns a counter's value into text through the engine's number formatting.
 */
#include "toolbox/Counter.h"

#include "zun/core/Format.h"

namespace toolbox {

std::string Counter::ToString() const {
    return zun::FormatNumber(value_);
}

}  // namespace toolbox
