/*
 * Reads integers, booleans and texts out of JSON values, also when they are written as strings,
 * both from a Json tree and from a JsonView, with shared helpers for the text rules. The Read
 * functions return nullopt when a value does not fit. The At and Of functions build on them and
 * turn a missing or unfit value into a JsonReadError that names the key. ParseJson builds a tree
 * under a nesting limit, and WriteJson turns one back into text.
 */
#include "platform/JsonText.h"

#include <charconv>
#include <limits>

namespace wr::platform {
namespace {

// The blanks that .NET's number and boolean parsers skip around a value.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The result is a view into the caller's characters, not a copy.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Accepts blanks around, one optional sign and decimal digits. The magnitude is read unsigned
// because the lowest int64 has a magnitude one above the highest.
std::optional<std::int64_t> ParseDecimal(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::uint64_t magnitude = 0;
  // For an unsigned type from_chars takes no sign, so "+-5" fails, and more than 64 bits gives an
  // error. The test of `end` refuses leftovers such as the ".0" of "3.0".
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (negative) {
    if (magnitude > kMax + 1) return std::nullopt;
    // The magnitude 9223372036854775808 does not fit an int64, so it cannot be cast and then
    // negated; the minimum is returned directly.
    return magnitude == kMax + 1 ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(magnitude);
  }
  if (magnitude > kMax) return std::nullopt;
  return static_cast<std::int64_t>(magnitude);
}

// Only `a` is folded, and only its ASCII letters, so `b` must be given in lower case.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char x = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    if (x != b[i]) return false;
  }
  return true;
}

std::optional<bool> BoolOfText(std::string_view text) {
  text = Trim(text);
  if (EqualsIgnoreCase(text, "true")) return true;
  if (EqualsIgnoreCase(text, "false")) return false;
  return std::nullopt;
}

// Refuses a value out of range instead of cutting it: 4294967297 would otherwise become 1. An
// empty input stays empty.
std::optional<std::int32_t> Narrow(std::optional<std::int64_t> wide) {
  if (!wide || *wide < std::numeric_limits<std::int32_t>::min() || *wide > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(*wide);
}

// A JSON integer token that a tree reader writes back as it stands: no fraction, no
// exponent, no "-0", at most 19 characters (so within 64 bits).
bool WrittenBackAsIs(std::string_view token) {
  // Nineteen characters hold at most 9999999999999999999, which is below 2^64
  // (18446744073709551616); with a minus sign at most 18 digits remain.
  if (token.size() > 19 || token.find_first_of(".eE") != std::string_view::npos) return false;
  // A starts-with test. JSON allows no digit after a leading zero, so past the line above only
  // "-0" itself matches.
  return token.rfind("-0", 0) != 0;
}

[[noreturn]] void Fail(std::string_view key, const char* what) {
  throw JsonReadError("JSON key \"" + std::string(key) + "\" " + what);
}

// The library's tree builder, refusing nesting deeper than `limit` as it reads (one pass,
// where a scan of the text before parsing took a tenth of the parse).
class DepthLimitedBuilder {
public:
  // tree_ keeps a reference to `result`, which must outlive the builder. The false tells the
  // library's builder not to throw on parse errors.
  DepthLimitedBuilder(Json& result, int limit) : tree_(result, false), limit_(limit) {}
  bool null() { return tree_.null(); }
  bool boolean(bool value) { return tree_.boolean(value); }
  bool number_integer(Json::number_integer_t value) { return tree_.number_integer(value); }
  bool number_unsigned(Json::number_unsigned_t value) { return tree_.number_unsigned(value); }
  bool number_float(Json::number_float_t value, const Json::string_t& text) { return tree_.number_float(value, text); }
  bool string(Json::string_t& value) { return tree_.string(value); }
  bool binary(Json::binary_t& value) { return tree_.binary(value); }
  bool key(Json::string_t& value) { return tree_.key(value); }
  // Counts first, so exactly `limit` nested containers pass and one more returns false, which
  // stops the parse. JsonReader's Validate draws the line at the same depth.
  bool start_object(std::size_t size) { return ++depth_ <= limit_ && tree_.start_object(size); }
  bool start_array(std::size_t size) { return ++depth_ <= limit_ && tree_.start_array(size); }
  bool end_object() {
    --depth_;
    return tree_.end_object();
  }
  bool end_array() {
    --depth_;
    return tree_.end_array();
  }
  // Returning false makes sax_parse report failure instead of throwing; the position and message
  // are dropped.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
  nlohmann::detail::json_sax_dom_parser<Json> tree_;
  int depth_ = 0;
  const int limit_;
};

}  // namespace

std::optional<std::int64_t> ReadInt(const Json& value) {
  if (value.is_number_integer()) {
    // is_number_integer is also true for unsigned numbers, so these are split off: one above the
    // int64 maximum must be refused, not wrapped to a negative value.
    if (value.is_number_unsigned()) {
      const auto u = value.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) { return std::nullopt; }
      return static_cast<std::int64_t>(u);
    }
    return value.get<std::int64_t>();
  }
  if (value.is_string()) return ParseDecimal(value.get_ref<const std::string&>());
  return std::nullopt;  // a fraction's text ("3.0", "1e+20") is no decimal integer
}

std::optional<std::int32_t> ReadInt32(const Json& value) { return Narrow(ReadInt(value)); }

std::optional<bool> ReadBool(const Json& value) {
  if (value.is_boolean()) return value.get<bool>();
  if (!value.is_string()) return std::nullopt;
  return BoolOfText(value.get_ref<const std::string&>());
}

std::optional<std::string> ReadText(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  // Capitalised, unlike JSON's own words; BoolOfText ignores case, so the text still reads back as
  // a boolean.
  if (value.is_boolean()) return std::string(value.get<bool>() ? "True" : "False");
  if (value.is_number()) return value.dump();
  return std::nullopt;
}

std::optional<std::int64_t> ReadInt(const JsonView& value) {
  switch (value.kind()) {
    case JsonView::Kind::Number: return value.AsInteger();
    case JsonView::Kind::String: {
      std::string scratch;
      return ParseDecimal(value.StringContent(scratch));
    }
    default: return std::nullopt;
  }
}

std::optional<std::int32_t> ReadInt32(const JsonView& value) { return Narrow(ReadInt(value)); }

std::optional<bool> ReadBool(const JsonView& value) {
  switch (value.kind()) {
    case JsonView::Kind::True: return true;
    case JsonView::Kind::False: return false;
    case JsonView::Kind::String: {
      std::string scratch;
      return BoolOfText(value.StringContent(scratch));
    }
    default: return std::nullopt;
  }
}

std::optional<std::string> ReadText(const JsonView& value) {
  std::string scratch;
  switch (value.kind()) {
    case JsonView::Kind::String: return std::string(value.StringContent(scratch));
    case JsonView::Kind::True: return std::string("True");
    case JsonView::Kind::False: return std::string("False");
    case JsonView::Kind::Number: {
      const std::string_view token = value.NumberToken();
      // Saves the parse and dump below, which would give the same text.
      if (WrittenBackAsIs(token)) return std::string(token);
      // Fractions, exponents and long integers as the tree reader writes them.
      return Json::parse(token).dump();
    }
    default: return std::nullopt;
  }
}

// Returns a pointer into `obj`, usable until `obj` changes. Null means a missing key or a value
// that is not an object; a key that holds JSON null gives a pointer to that null.
const Json* Find(const Json& obj, std::string_view key) {
  if (!obj.is_object()) return nullptr;
  const auto it = obj.find(std::string(key));
  return it == obj.end() ? nullptr : &*it;
}

const Json& At(const Json& obj, std::string_view key) {
  // Find answers null in both cases, so the kind is tested first to give each its own message.
  if (!obj.is_object()) Fail(key, "read from a value that is not an object");
  const Json* value = Find(obj, key);
  if (value == nullptr) Fail(key, "is missing");
  return *value;
}

// A key that holds JSON null is present, so it fails as not an integer rather than as missing.
std::int64_t IntAt(const Json& obj, std::string_view key) {
  const auto value = ReadInt(At(obj, key));
  if (!value) Fail(key, "is not an integer");
  return *value;
}

std::int32_t Int32At(const Json& obj, std::string_view key) {
  const auto value = ReadInt32(At(obj, key));
  if (!value) Fail(key, "is not a 32-bit integer");
  return *value;
}

bool BoolAt(const Json& obj, std::string_view key) {
  const auto value = ReadBool(At(obj, key));
  if (!value) Fail(key, "is not a boolean");
  return *value;
}

std::string TextAt(const Json& obj, std::string_view key) {
  auto value = ReadText(At(obj, key));
  if (!value) Fail(key, "is not a text");
  // *value is not the plain name of a local, so without the move the string would be copied.
  return std::move(*value);
}

std::optional<JsonView> Find(const JsonView& obj, std::string_view key) { return obj.Find(key); }

// Int32Of, BoolOf and TextOf see only the result of a lookup and would report a wrong kind of
// value as a missing key, so the functions below call this first.
void RequireObject(const JsonView& obj, std::string_view key) {
  if (!obj.is_object()) Fail(key, "read from a value that is not an object");
}

JsonView Required(const std::optional<JsonView>& value, std::string_view key) {
  if (!value) Fail(key, "is missing");
  return *value;
}

// Takes a lookup the caller has already made; `key` serves only the error message.
std::int32_t Int32Of(const std::optional<JsonView>& value, std::string_view key) {
  const auto number = ReadInt32(Required(value, key));
  if (!number) Fail(key, "is not a 32-bit integer");
  return *number;
}

bool BoolOf(const std::optional<JsonView>& value, std::string_view key) {
  const auto flag = ReadBool(Required(value, key));
  if (!flag) Fail(key, "is not a boolean");
  return *flag;
}

std::string TextOf(const std::optional<JsonView>& value, std::string_view key) {
  auto text = ReadText(Required(value, key));
  if (!text) Fail(key, "is not a text");
  return std::move(*text);
}

// The view points into the reader's buffers, so it ends with that reader's next Parse.
JsonView At(const JsonView& obj, std::string_view key) {
  RequireObject(obj, key);
  return Required(obj.Find(key), key);
}

std::int64_t IntAt(const JsonView& obj, std::string_view key) {
  const auto value = ReadInt(At(obj, key));
  if (!value) Fail(key, "is not an integer");
  return *value;
}

std::int32_t Int32At(const JsonView& obj, std::string_view key) {
  RequireObject(obj, key);
  return Int32Of(obj.Find(key), key);
}

bool BoolAt(const JsonView& obj, std::string_view key) {
  RequireObject(obj, key);
  return BoolOf(obj.Find(key), key);
}

std::string TextAt(const JsonView& obj, std::string_view key) {
  RequireObject(obj, key);
  return TextOf(obj.Find(key), key);
}

std::optional<Json> ParseJson(std::string_view text) {
  Json value;
  DepthLimitedBuilder builder(value, kMaxJsonDepth);
  try {
    // Too deep nesting and broken syntax both return false here, and so does text after the value,
    // as sax_parse is strict by default. The partly built value is then dropped.
    if (!Json::sax_parse(text.begin(), text.end(), &builder)) return std::nullopt;
  } catch (const std::exception&) { return std::nullopt; }
  return value;
}

std::string WriteJson(const Json& value) {
  // -1 writes everything on one line, and false keeps non-ASCII letters as UTF-8. With `replace`,
  // broken UTF-8 in a string becomes U+FFFD, where the default handler would throw.
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace wr::platform
