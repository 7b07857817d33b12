/*
 * Picks a few known fields out of a JSON object while the parser streams it, by way of callbacks.
 * A key at the top level selects the field that the next value fills; keys and values further down
 * are checked for syntax and depth but not stored. A callback that returns false ends the parse,
 * and the caller then gets nullopt instead of half-filled fields.
 */
#include "game/RequestBody.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace wrs {
namespace {

using Json = nlohmann::json;
constexpr int kMaxNesting = 4;

// Keeps the wanted fields of the top-level object; refuses anything but an object, and
// deeper nesting than our bodies could need.
class FieldReader final : public nlohmann::json_sax<Json> {
public:
  explicit FieldReader(RequestBody& out) : out_(out) {}

  bool null() override { return Value(BodyField::Kind::Other); }
  bool boolean(bool) override { return Value(BodyField::Kind::Other); }
  bool number_integer(number_integer_t n) override { return Integer(n); }
  // The parser reports non-negative integers here. Clamping avoids a wrap to negative:
  // 9223372036854775808 becomes 9223372036854775807.
  bool number_unsigned(number_unsigned_t n) override {
    constexpr auto most = std::numeric_limits<std::int64_t>::max();
    return Integer(n > static_cast<number_unsigned_t>(most) ? most : static_cast<std::int64_t>(n));
  }
  bool number_float(number_float_t, const string_t&) override { return Value(BodyField::Kind::Other); }
  bool string(string_t& s) override {
    if (BodyField* f = Target()) {
      f->kind = BodyField::Kind::String;
      f->text = std::move(s);
    }
    // At depth 0 the string is the whole document, which is refused because it is no object.
    return depth_ > 0;
  }
  bool binary(binary_t&) override { return Value(BodyField::Kind::Other); }
  bool start_object(std::size_t) override { return Open(true); }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(false); }
  bool end_array() override { return Close(); }
  bool key(string_t& k) override {
    // Cleared first, so the value of an unknown key cannot land in the field chosen before.
    current_ = nullptr;
    // In {"x":{"word":"a"}} the inner key is seen at depth 2 and skipped, so word stays Missing.
    if (depth_ != 1) return true;
    if (k == "matchType")
      current_ = &out_.matchType;
    else if (k == "word")
      current_ = &out_.word;
    else if (k == "answer")
      current_ = &out_.answer;
    else if (k == "type")
      current_ = &out_.type;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
  // The field a value at this place fills, if any.
  BodyField* Target() { return depth_ == 1 ? current_ : nullptr; }
  bool Value(BodyField::Kind kind) {
    // Replaces the whole field, so a repeated key leaves no text or number of its earlier value
    // behind.
    if (BodyField* f = Target()) *f = BodyField{kind, {}, 0};
    return depth_ > 0;  // a bare scalar is no object
  }
  bool Integer(std::int64_t n) {
    if (BodyField* f = Target()) *f = BodyField{BodyField::Kind::Integer, {}, n};
    return depth_ > 0;
  }
  bool Open(bool object) {
    if (depth_ == 0 && !object) return false;
    // Runs before depth_ grows, while the field is still in reach: {"word":[1]} marks word as
    // Other, and the 1 inside finds no target.
    if (BodyField* f = Target()) *f = BodyField{BodyField::Kind::Other, {}, 0};
    current_ = nullptr;
    // Objects and arrays count alike; the fourth level is accepted and opening a fifth stops the
    // parse.
    return ++depth_ <= kMaxNesting;
  }
  bool Close() {
    --depth_;
    current_ = nullptr;
    return true;
  }

  RequestBody& out_;
  int depth_ = 0;
  BodyField* current_ = nullptr;
};

}  // namespace

std::optional<RequestBody> ReadRequestBody(std::string_view json) {
  RequestBody body;
  FieldReader reader(body);
  // The true makes text after the object an error; the false refuses comments.
  if (!Json::sax_parse(json.begin(), json.end(), &reader, nlohmann::detail::input_format_t::json, true, false))
    return std::nullopt;
  return body;
}

}  // namespace wrs
