/*
 * Builds keys from content and keeps bake results on disk under them. Digest gathers its parts in
 * one string and hashes it only when Hex is called. ContentCache::Store writes pictures, files and
 * then a manifest into a temporary folder, and renames that folder to the key; Find follows the
 * manifest to load everything back. The two must agree on the manifest's field order, and a change
 * to one needs the same change in the other.
 */
#include "bake/ContentCache.h"

#include <openssl/evp.h>

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <fmt/core.h>

namespace bake {

namespace fs = std::filesystem;

Digest& Digest::Add(std::string_view part) {
    // "ab" then "c" is gathered as 2:ab1:c, while "a" then "bc" gives 1:a2:bc. The order of the
    // calls counts too.
    parts_ += fmt::format("{}:", part.size());
    parts_ += part;
    return *this;
}

Digest& Digest::AddFile(const fs::path& path) {
    // Only the bytes go in, not the path, so a renamed file gives the same digest unless the
    // caller adds its name as well.
    return Add(ReadFile(path));
}

std::string Digest::Hex() const {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(parts_.data(), parts_.size(), digest, &length, EVP_sha256(), nullptr);
    std::string hex;
    // Two digits a byte keep leading zeros: 7 becomes "07", and a SHA-256 digest is 64 characters
    // long.
    for (unsigned int i = 0; i < length; ++i) hex += fmt::format("{:02x}", digest[i]);
    return hex;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream bytes;
    // An empty file inserts nothing and sets the fail state of bytes alone, so the result is an
    // empty string and not an error.
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The manifest holds one line per picture or file; pictures are stored as PNG beside it.
std::optional<Baked> ContentCache::Find(const std::string& key) const {
    fs::path entry = folder_ / key;
    std::ifstream manifest(entry / "manifest");
    if (!manifest) return std::nullopt;
    Baked baked;
    std::string line;
    try {
        while (std::getline(manifest, line)) {
            std::istringstream fields(line);
            std::string kind, index;
            fields >> kind >> index;
            if (kind == "picture") {
                Picture picture;
                std::string slice;
                fields >> picture.path >> picture.group >> picture.hot_spot[0] >> picture.hot_spot[1] >> slice;
                // The last fixed field is "slice" or "-"; four more numbers follow only after
                // "slice".
                if (slice == "slice") {
                    std::array<int, 4> values{};
                    fields >> values[0] >> values[1] >> values[2] >> values[3];
                    picture.slice = values;
                }
                // A missing or undecodable PNG throws, which the handler below turns into a cache
                // miss.
                picture.image = ReadPng(entry / (index + ".png"));
                baked.pictures.push_back(std::move(picture));
            } else if (kind == "file") {
                OutputFile file;
                fields >> file.path;
                file.bytes = ReadFile(entry / index);
                baked.files.push_back(std::move(file));
            }
        }
    } catch (const std::exception&) {
        return std::nullopt;  // a damaged entry is baked again
    }
    return baked;
}

void ContentCache::Store(const std::string& key, const Baked& baked) const {
    fs::path entry = folder_ / key;
    // The thread's id in the name keeps two threads of this process that store the same key out of
    // each other's folder.
    fs::path temporary =
        folder_ / fmt::format("{}.{}.tmp", key, std::hash<std::thread::id>{}(std::this_thread::get_id()));
    fs::remove_all(temporary);
    fs::create_directories(temporary);
    std::string manifest;
    // Pictures and files share one count, so no name repeats: two pictures and a file become
    // 0.png, 1.png and 2.
    int index = 0;
    for (const Picture& picture : baked.pictures) {
        // Resource paths have no spaces, so the manifest splits on white space.
        WritePng(temporary / fmt::format("{}.png", index), picture.image, 1);
        manifest += fmt::format("picture {} {} {} {} {} {}", index++, picture.path, picture.group, picture.hot_spot[0],
                                picture.hot_spot[1], picture.slice ? "slice" : "-");
        if (picture.slice) {
            const auto& s = *picture.slice;
            manifest += fmt::format(" {} {} {} {}", s[0], s[1], s[2], s[3]);
        }
        manifest += '\n';
    }
    for (const OutputFile& file : baked.files) {
        WriteFile(temporary / fmt::format("{}", index), file.bytes);
        manifest += fmt::format("file {} {}\n", index++, file.path);
    }
    WriteFile(temporary / "manifest", manifest);
    // From here on errors are collected and not thrown: a failed rename costs the cache entry, not
    // the bake.
    std::error_code error;
    fs::remove_all(entry, error);
    fs::rename(temporary, entry, error);
    if (error) fs::remove_all(temporary, error);  // another run stored the same entry first
}

}  // namespace bake
