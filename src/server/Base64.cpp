#include "server/Base64.h"

#include <openssl/evp.h>

#include <algorithm>

namespace server {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// The crypto library counts in int: it is handed this many groups of three bytes and four characters at a time.
constexpr std::size_t kGroupsAtATime = 1 << 20;

unsigned char* Bytes(std::string& text, std::size_t at) {
    return reinterpret_cast<unsigned char*>(text.data() + at);
}
const unsigned char* Bytes(std::string_view text, std::size_t at) {
    return reinterpret_cast<const unsigned char*>(text.data() + at);
}

}  // namespace

std::string EncodeBase64(std::string_view bytes) {
    std::size_t length = (bytes.size() + 2) / 3 * 4;
    // Room for the closing zero that each piece writes after its text.
    std::string text(length + 1, '\0');
    for (std::size_t i = 0; i < bytes.size(); i += kGroupsAtATime * 3) {
        std::size_t count = std::min(kGroupsAtATime * 3, bytes.size() - i);
        EVP_EncodeBlock(Bytes(text, i / 3 * 4), Bytes(bytes, i), int(count));
    }
    text.resize(length);
    return text;
}

std::optional<std::string> DecodeBase64(std::string_view text) {
    // The crypto library reads "=" anywhere as zero bits and skips blanks at either end: the shape is checked here.
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t body = std::min(text.find_first_not_of(kAlphabet), text.size());
    std::size_t padding = text.size() - body;
    if (padding > 2 || text.find_first_not_of('=', body) != std::string_view::npos) return std::nullopt;
    std::string bytes(text.size() / 4 * 3, '\0');
    for (std::size_t i = 0; i < text.size(); i += kGroupsAtATime * 4) {
        std::size_t count = std::min(kGroupsAtATime * 4, text.size() - i);
        if (EVP_DecodeBlock(Bytes(bytes, i / 4 * 3), Bytes(text, i), int(count)) < 0) return std::nullopt;
    }
    // Each "=" stands for a zero byte that is not there.
    bytes.resize(bytes.size() - padding);
    return bytes;
}

}  // namespace server
