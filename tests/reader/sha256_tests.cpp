#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/sha256.h"

namespace kanvik::test {
namespace {

std::string HashOf(const std::string& text) {
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  return Sha256Hex(bytes);
}

// The published FIPS 180-2 examples: empty, one block, a message whose padding needs a second
// block, and many blocks.
TEST(Sha256, PublishedExamples) {
  EXPECT_EQ(HashOf(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(HashOf("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(HashOf("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  EXPECT_EQ(HashOf(std::string(1000000, 'a')), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

}  // namespace
}  // namespace kanvik::test
