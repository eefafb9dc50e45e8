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
    for (const char* bad : {"Zg=", "Zg", "Z===", "Zm9v\n", "Zg==Zg==", "Zm=v", "Zm9v!A=="})
        EXPECT_FALSE(DecodeBase64(bad)) << bad;
}

}  // namespace
}  // namespace server
