/*
 * Checks the text form of a signed 64-bit tag in base 36.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "net/FriendCode.h"

namespace {

// The smallest value has no positive counterpart in 64 bits: its code ends in E8 where the largest
// ends in E7.
TEST(FriendCode, Base36Table) {
  struct Row {
    std::int64_t tag;
    const char* code;
  };
  const Row rows[] = {
      {0, "0"},
      {35, "Z"},
      {36, "10"},
      {1295, "ZZ"},
      {-36, "-10"},
      {-1, "-1"},
      {std::numeric_limits<std::int64_t>::max(), "1Y2P0IJ32E8E7"},
      {std::numeric_limits<std::int64_t>::min(), "-1Y2P0IJ32E8E8"},
  };
  for (const Row& row : rows) EXPECT_EQ(wr::net::FriendCode(row.tag), row.code) << "tag " << row.tag;
}

}  // namespace
