/*
 * Checks the Base64 coder against known pairs in both directions, against malformed texts that
 * must decode to nothing, and with a text of several megabytes.
 */
#include "server/Base64.h"

#include <gtest/gtest.h>

namespace server {
namespace {

TEST(Base64Test, RoundTripsEveryPaddingAndRefusesMalformedText) {
    const std::pair<std::string, std::string> known[] = {
        {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {std::string("\xff\x00\xfe", 3), "/wD+"},
    };
    for (const auto& [bytes, text] : known) {
        EXPECT_EQ(EncodeBase64(bytes), text);
        EXPECT_EQ(DecodeBase64(text), bytes) << text;
    }
    for (const char* bad : {"Zg=", "Zg", "Z===", "Zm9v\n", " Zm9v", "Zg==Zg==", "Zm=v", "Zm9v!A==", "===="})
        EXPECT_FALSE(DecodeBase64(bad)) << bad;
}

// A model of some megabytes is coded in several pieces, which meet without a seam.
TEST(Base64Test, RoundTripsATextLongerThanOnePiece) {
    // 3 MiB divides evenly by 3, so the 2 extra bytes leave an incomplete last group that needs
    // padding.
    std::string bytes(3 * 1024 * 1024 + 2, '\0');
    // The pattern repeats only every 251 bytes, so pieces swapped or shifted would show.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7 % 251);
    std::string text = EncodeBase64(bytes);
    EXPECT_EQ(text.size(), (bytes.size() + 2) / 3 * 4);
    EXPECT_EQ(text.substr(text.size() - 4), EncodeBase64(bytes.substr(bytes.size() - 2)));
    EXPECT_EQ(DecodeBase64(text), bytes);
}

}  // namespace
}  // namespace server
