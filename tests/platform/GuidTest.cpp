/*
 * Checks that NewGuid makes distinct version 4 identifiers in the one spelling IsGuid accepts:
 * lowercase hex in groups of 8, 4, 4, 4 and 12, with hyphens and no braces.
 */
#include "platform/Guid.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace wr::platform;

TEST(GuidTest, NewGuidsAreVersion4AndDistinct) {
  std::set<std::string> seen;
  for (int i = 0; i < 1000; ++i) {
    const std::string guid = NewGuid();
    ASSERT_TRUE(IsGuid(guid)) << guid;
    // Index 14 opens the third group and holds the version; index 19 opens the fourth, where the
    // variant bits 10 leave only 8, 9, a or b.
    EXPECT_EQ(guid[14], '4') << guid;
    EXPECT_NE(std::string("89ab").find(guid[19]), std::string::npos) << guid;
    seen.insert(guid);
  }
  // The set drops repeats, so a single duplicate would leave 999.
  EXPECT_EQ(seen.size(), 1000u);
}

TEST(GuidTest, IsGuidTable) {
  struct Case {
    const char* label;
    const char* text;
    bool expected;
  };
  const Case cases[] = {
      {"lowercase", "3f2b6c1e-9a4d-4e8f-b1c2-0d9e8f7a6b5c", true},
      {"zeros", "00000000-0000-0000-0000-000000000000", true},
      {"uppercase", "3F2B6C1E-9A4D-4E8F-B1C2-0D9E8F7A6B5C", false},
      {"braces", "{3f2b6c1e-9a4d-4e8f-b1c2-0d9e8f7a6b5c}", false},
      {"no hyphens", "3f2b6c1e9a4d4e8fb1c20d9e8f7a6b5c", false},
      {"hyphen misplaced", "3f2b6c1e9-a4d-4e8f-b1c2-0d9e8f7a6b5c", false},
      {"not hex", "3f2b6c1e-9a4d-4e8f-b1c2-0d9e8f7a6b5g", false},
      {"short", "3f2b6c1e-9a4d-4e8f-b1c2-0d9e8f7a6b5", false},
      {"empty", "", false},
  };
  for (const Case& c : cases) { EXPECT_EQ(IsGuid(c.text), c.expected) << c.label; }
}

}  // namespace
