// What the fuzz targets share: the folder of the running program, beside which the build links data/ and bakes
// assets/, and a log that keeps quiet, since bad input is expected to be logged at every turn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "zun/core/Log.h"

namespace fuzz {

inline std::filesystem::path ProgramFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

inline void SilenceLog() {
    zun::SetLogSink([](zun::LogLevel, std::string_view) {});
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
