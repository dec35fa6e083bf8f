// The encodings an HTML document is written in: base64 for the module and
// the segment's pieces, SHA-256 for the policy's digests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maker/web/base64.h"
#include "maker/web/sha256.h"

namespace selfdoc {
namespace {

std::vector<std::uint8_t> bytes_of(const std::string& text)
{
    return {text.begin(), text.end()};
}

TEST(Base64, EncodesAndDecodes)
{
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\0\xFF\xFE\x80", 4), "AP/+gA=="},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base64_encoded(bytes_of(c.bytes)), c.text);
        std::vector<std::uint8_t> decoded;
        EXPECT_TRUE(base64_decoded(c.text, decoded)) << c.text;
        EXPECT_EQ(decoded, bytes_of(c.bytes)) << c.text;
    }
}

TEST(Base64, BlanksBetweenAreAllowedAnythingElseIsRefused)
{
    std::vector<std::uint8_t> decoded;
    EXPECT_TRUE(base64_decoded(" Zm9v\nYmFy\r\n", decoded));
    EXPECT_EQ(decoded, bytes_of("foobar"));
    for (const char* bad :
         {"Zm9", "Zm9vY", "Zm=v", "Zg==Zg==", "Z===", "====", "Zm9v!", "Zm9v-_==", "Zg=", "\xC3\xA9"})
        EXPECT_FALSE(base64_decoded(bad, decoded)) << bad;
}

TEST(Sha256, KnownDigests)
{
    struct Case {
        std::string message;
        std::string digest; // base64, as a policy names it (from openssl dgst -sha256 -binary | base64)
    };
    const Case cases[] = {
        {"", "47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU="},
        {"abc", "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0="},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "JI1qYdIGOLjlwCaTDD5gOaM85Flk/yFn9uzt1BnbBsE="},
        {std::string(55, 'a'), "n0OQ+NMMLdkuyfCVtl4rmumwqSWlJY4kHJ8ekQ9zQxg="},
        {std::string(64, 'a'), "/+BU/nrgy23GXDr5th1SCfQ5hR20PQulmXM33xVGaOs="},
        {std::string(1000, 'x'), "RPg1RJSlugO6F5Ko0+nFNMR6kYGYD956P0SwbvKufH8="},
    };
    for (const Case& c : cases) {
        const Sha256Digest digest = sha256(bytes_of(c.message));
        EXPECT_EQ(base64_encoded(digest), c.digest) << c.message.size() << " bytes";
    }
}

} // namespace
} // namespace selfdoc
