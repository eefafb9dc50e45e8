#include "game/shell/Base64.h"

#include <openssl/evp.h>

#include <algorithm>

namespace game {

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

std::string Base64Encode(std::string_view data) {
    std::size_t length = (data.size() + 2) / 3 * 4;
    // Room for the closing zero that each piece writes after its text.
    std::string text(length + 1, '\0');
    for (std::size_t i = 0; i < data.size(); i += kGroupsAtATime * 3) {
        std::size_t count = std::min(kGroupsAtATime * 3, data.size() - i);
        EVP_EncodeBlock(Bytes(text, i / 3 * 4), Bytes(data, i), int(count));
    }
    text.resize(length);
    return text;
}

std::string Base64Decode(std::string_view text) {
    std::string sextets;
    sextets.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(sextets),
                 [](char c) { return kAlphabet.find(c) != std::string_view::npos; });
    // A last lone character holds too few bits for a byte; a last group of two or three is padded out.
    if (sextets.size() % 4 == 1) sextets.pop_back();
    std::size_t padding = (4 - sextets.size() % 4) % 4;
    sextets.append(padding, '=');
    std::string data(sextets.size() / 4 * 3, '\0');
    for (std::size_t i = 0; i < sextets.size(); i += kGroupsAtATime * 4) {
        std::size_t count = std::min(kGroupsAtATime * 4, sextets.size() - i);
        EVP_DecodeBlock(Bytes(data, i / 4 * 3), Bytes(sextets, i), int(count));
    }
    data.resize(data.size() - padding);
    return data;
}

}  // namespace game
