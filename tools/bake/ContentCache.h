#pragma once
// Baked results kept by the digest of everything that went into them, in a folder outside the build, so that a fresh
// build folder or another preset bakes nothing that has not changed. Entries are written whole or not at all.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "bake/Baked.h"

namespace bake {

// Hex SHA-256 of the parts, each length-prefixed so that no two splits of one text collide.
class Digest {
public:
    Digest& Add(std::string_view part);
    Digest& AddFile(const std::filesystem::path& path);
    std::string Hex() const;

private:
    std::string parts_;
};

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

class ContentCache {
public:
    explicit ContentCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

    std::optional<Baked> Find(const std::string& key) const;
    void Store(const std::string& key, const Baked& baked) const;

private:
    std::filesystem::path folder_;
};

}  // namespace bake
