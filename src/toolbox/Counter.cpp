#include "toolbox/Counter.h"

#include "zun/core/Format.h"

namespace toolbox {

std::string Counter::ToString() const {
    return zun::FormatNumber(value_);
}

std::string ReferenceCounter::ToString() const {
    return zun::FormatNumber(references_);
}

}  // namespace toolbox
