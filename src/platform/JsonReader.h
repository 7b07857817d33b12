#pragma once
// A reader of one JSON text for hot paths that look up a few known keys: no tree is built.
// Parse copies the text, checks it whole once (the grammar, UTF-8, surrogate pairs,
// numbers that fit a double, nesting at most kMaxJsonDepth: exactly the texts ParseJson
// accepts) and notes where each object and array ends, so that a lookup steps over a
// nested value at once, and which arrays are rows of one-digit codes, read straight from
// their digits (JsonView::DigitRow). The reader keeps its buffers between texts: after the first few,
// parsing allocates nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/JsonView.h"

namespace wr::platform {

class JsonReader {
public:
  // The root value, or nullopt when `text` is not one whole JSON value. The views stay
  // valid until the next Parse.
  std::optional<JsonView> Parse(std::string_view text);

private:
  // NULs after the text: every scan stops at one, so no scan checks for the end.
  static constexpr std::size_t kPadding = 8;
  bool Validate(std::uint32_t start);

  std::string buffer_;  // the text, then the padding
  std::uint32_t size_ = 0;
  std::vector<JsonContainer> containers_;  // in the order they open
};

}  // namespace wr::platform
