/*
 * Makes random names and picks, and checks the shape of names that come in. New names and indexes
 * all start from RandomBytes, which throws when the source fails, so callers never get a partly
 * filled result. The checks look only at length, prefix and digits, so a name that passes may
 * still belong to nobody.
 */
#include "server/Identity.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace server {
namespace {

constexpr std::string_view kPlayerPrefix = "pub-";
constexpr std::string_view kBuiltInPrefix = "npc-";
constexpr std::size_t kUidBytes = 16;
constexpr std::size_t kPublicIdBytes = 12;

template <std::size_t N>
std::array<unsigned char, N> RandomBytes() {
    std::array<unsigned char, N> bytes{};
    if (RAND_bytes(bytes.data(), int(N)) != 1) throw std::runtime_error("the random source failed");
    return bytes;
}

template <std::size_t N>
std::string Hex(const std::array<unsigned char, N>& bytes) {
    constexpr std::string_view digits = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : bytes) {
        // High half first: byte 0x3f gives "3f", and N bytes give 2N digits, the length the checks
        // below count on.
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

bool IsLowerHex(std::string_view text) {
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

std::string NewUid() {
    return Hex(RandomBytes<kUidBytes>());
}

std::string NewPublicId() {
    return std::string(kPlayerPrefix) + Hex(RandomBytes<kPublicIdBytes>());
}

bool IsWellFormedUid(std::string_view text) {
    return text.size() == kUidBytes * 2 && IsLowerHex(text);
}

bool IsPlayerPublicId(std::string_view text) {
    return text.size() == kPlayerPrefix.size() + kPublicIdBytes * 2 && text.starts_with(kPlayerPrefix) &&
           IsLowerHex(text.substr(kPlayerPrefix.size()));
}

std::string BuiltInPublicId(std::string_view base_name) {
    return std::string(kBuiltInPrefix) + std::string(base_name);
}

std::optional<std::string_view> BuiltInBaseName(std::string_view public_id) {
    if (!public_id.starts_with(kBuiltInPrefix) || public_id.size() == kBuiltInPrefix.size()) return std::nullopt;
    // The result views the caller's text, so it must not outlive it.
    return public_id.substr(kBuiltInPrefix.size());
}

std::string Digest(std::string_view secret) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (EVP_Digest(secret.data(), secret.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("the digest failed");
    // The buffer fits the longest digest; only the first size bytes, 32 for SHA-256, are returned,
    // and they may include zeros.
    return std::string(reinterpret_cast<const char*>(digest.data()), size);
}

std::size_t RandomIndex(std::size_t count) {
    // Rejection keeps the draw uniform for any count.
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % count;
    while (true) {
        auto bytes = RandomBytes<8>();
        std::uint64_t value = 0;
        for (unsigned char byte : bytes) value = value << 8 | byte;
        // Since limit is a multiple of count, each remainder is equally likely. For count 10,
        // UINT64_MAX % 10 is 5, so the top six values are drawn again.
        if (value < limit) return std::size_t(value % count);
    }
}

}  // namespace server
