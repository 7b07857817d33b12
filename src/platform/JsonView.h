#pragma once
// One value inside a text that a JsonReader has checked: its kind, its members or
// elements, and its text. A view holds positions only; it is valid while the text lives
// and until the reader parses the next one.

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "platform/JsonScan.h"

namespace wr::platform {

class JsonReader;

// Where an object or array of a checked text ends.
struct JsonContainer {
  std::uint32_t end;   // offset of the closing bracket
  std::uint32_t next;  // index of the first container that opens after it
  // An array of one-digit numbers written without blanks ("[2,1,0,0,2]", a row of codes),
  // seen by the check as it passes: its digits stand at every second byte.
  bool digitRow = false;
};

// Deeper nesting of arrays and objects is refused, so hostile input cannot exhaust a stack.
inline constexpr int kMaxJsonDepth = 256;

class JsonView {
public:
  enum class Kind { Null, False, True, Number, String, Array, Object };

  Kind kind() const {
    switch (text_[at_]) {
      case '{': return Kind::Object;
      case '[': return Kind::Array;
      case '"': return Kind::String;
      case 't': return Kind::True;
      case 'f': return Kind::False;
      case 'n': return Kind::Null;
      default: return Kind::Number;
    }
  }
  bool is_object() const { return kind() == Kind::Object; }
  bool is_array() const { return kind() == Kind::Array; }

  // The member `key` of an object; of repeated keys the last one, as a tree keeps it.
  // nullopt when this is not an object or has no such member.
  std::optional<JsonView> Find(std::string_view key) const;
  // Several members in one pass over the object: the i-th for keys[i].
  template <std::size_t N>
  std::array<std::optional<JsonView>, N> Members(const std::array<std::string_view, N>& keys) const {
    std::array<std::optional<JsonView>, N> found;
    FindMembers(keys.data(), found.data(), N);
    return found;
  }

  // The elements of an array in order (nothing for any other kind).
  class Iterator;
  Iterator begin() const;
  Iterator end() const;
  // Elements of an array, members of an object, 0 for a scalar.
  std::size_t size() const;

  // The digits of an array of one-digit numbers written without blanks ("2,1,0,0,2" of
  // "[2,1,0,0,2]": element i is at 2 * i), read by the check; empty for anything else.
  std::string_view DigitRow() const {
    if (text_[at_] != '[' || !containers_[container_].digitRow) return {};
    return std::string_view(text_ + at_ + 1, containers_[container_].end - at_ - 1);
  }

  // A number's token as written ("12", "-1.5e3").
  std::string_view NumberToken() const;
  // A number written as an integer (no fraction, no exponent) that fits 64 bits.
  std::optional<std::int64_t> AsInteger() const;
  // A string's content with its escapes decoded; points into the text unless there were
  // escapes, then into `scratch`.
  std::string_view StringContent(std::string& scratch) const;

private:
  friend class JsonReader;
  // `text` ends in NUL padding, which stops every scan.
  JsonView(const char* text, const JsonContainer* containers, std::uint32_t at, std::uint32_t container)
      : text_(text), containers_(containers), at_(at), container_(container) {}
  // Offset just past this value; `nextContainer` becomes the index of the first container
  // after it.
  std::uint32_t End(std::uint32_t& nextContainer) const;
  void FindMembers(const std::string_view* keys, std::optional<JsonView>* found, std::size_t n) const;
  // The digits of an integer too long to sum without a range check.
  static std::optional<std::int64_t> LongInteger(const char* digits, const char* end, bool negative);
  // The value that starts at `at` or after blanks there.
  JsonView EntryAt(std::uint32_t at, std::uint32_t container) const {
    while (json_scan::IsBlank(text_[at])) ++at;
    return JsonView(text_, containers_, at, container);
  }

  const char* text_ = nullptr;
  const JsonContainer* containers_ = nullptr;
  std::uint32_t at_ = 0;  // offset of the value's first character
  // The index of the first container that opens here or after: this value's own when it
  // is an object or array.
  std::uint32_t container_ = 0;
};

class JsonView::Iterator {
public:
  using iterator_category = std::input_iterator_tag;
  using value_type = JsonView;
  using difference_type = std::ptrdiff_t;
  using pointer = const JsonView*;
  using reference = const JsonView&;

  const JsonView& operator*() const { return current_; }
  const JsonView* operator->() const { return &current_; }
  Iterator& operator++();
  bool operator==(const Iterator& o) const {
    return current_.text_ == o.current_.text_ && current_.at_ == o.current_.at_;
  }

private:
  friend class JsonView;
  explicit Iterator(JsonView first) : current_(first) {}
  JsonView current_;
};

inline std::uint32_t JsonView::End(std::uint32_t& nextContainer) const {
  nextContainer = container_;
  switch (text_[at_]) {
    case '{':
    case '[': {
      const JsonContainer& c = containers_[container_];
      nextContainer = c.next;
      return c.end + 1;
    }
    case '"': return json_scan::StringEnd(text_ + at_ + 1) + 1 - text_;
    case 't':
    case 'n': return at_ + 4;
    case 'f': return at_ + 5;
    default: {
      std::uint32_t end = at_ + 1;
      while (json_scan::IsNumberChar(text_[end])) ++end;
      return end;
    }
  }
}

inline JsonView::Iterator JsonView::begin() const {
  if (kind() != Kind::Array) return end();
  return Iterator(EntryAt(at_ + 1, container_ + 1));
}

inline JsonView::Iterator JsonView::end() const {
  if (kind() != Kind::Array) return Iterator(*this);
  return Iterator(JsonView(text_, containers_, containers_[container_].end, 0));
}

inline JsonView::Iterator& JsonView::Iterator::operator++() {
  std::uint32_t next = 0;
  const JsonView after = current_.EntryAt(current_.End(next), next);
  // Past the last element the view stops on the closing bracket, which is end().
  current_ = current_.text_[after.at_] == ',' ? current_.EntryAt(after.at_ + 1, next) : after;
  return *this;
}

inline std::optional<std::int64_t> JsonView::AsInteger() const {
  const char* p = text_ + at_;
  const bool negative = *p == '-';
  if (negative) ++p;
  const char* digits = p;
  std::uint64_t magnitude = 0;
  while (json_scan::IsDigit(*p)) magnitude = magnitude * 10 + static_cast<std::uint64_t>(*p++ - '0');
  if (*p == '.' || *p == 'e' || *p == 'E') return std::nullopt;
  if (p - digits > 18) return LongInteger(digits, p, negative);  // the sum above may have wrapped
  if (negative) return -static_cast<std::int64_t>(magnitude);
  return static_cast<std::int64_t>(magnitude);
}

}  // namespace wr::platform
