#pragma once

#include "platform/Json.h"
#include "platform/JsonView.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace wr::platform {

// JSON values read through their text form, the way the game reads every answer: an integer
// is a decimal integer text (a JSON integer or a string of digits), a boolean is the text
// "true" or "false" in any letter case (a JSON boolean too), a text is taken as it stands.
// nullopt means "does not convert".

// A JSON integer, or a string holding a decimal integer with an optional sign and blanks
// around it. Fractions, exponents and values outside 64 bits do not convert.
std::optional<std::int64_t> ReadInt(const Json& value);
// As ReadInt, limited to 32 bits.
std::optional<std::int32_t> ReadInt32(const Json& value);
// A JSON boolean, or the text "true"/"false" in any letter case with blanks around it.
std::optional<bool> ReadBool(const Json& value);
// A string as it stands; a number as JSON writes it; a boolean as "True"/"False".
// null, objects and arrays do not convert.
std::optional<std::string> ReadText(const Json& value);

// The same readings of a value in a text checked by a JsonReader.
std::optional<std::int64_t> ReadInt(const JsonView& value);
std::optional<std::int32_t> ReadInt32(const JsonView& value);
std::optional<bool> ReadBool(const JsonView& value);
std::optional<std::string> ReadText(const JsonView& value);

// Thrown by the accessors below when a required key is missing or does not convert, so
// that a handler abandons at that point.
class JsonReadError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The member `key` of `obj`; throws when obj is not an object or has no such key.
const Json& At(const Json& obj, std::string_view key);
std::int64_t IntAt(const Json& obj, std::string_view key);
std::int32_t Int32At(const Json& obj, std::string_view key);
bool BoolAt(const Json& obj, std::string_view key);
std::string TextAt(const Json& obj, std::string_view key);

// The member `key` of `obj`, or nullptr when obj is not an object or lacks the key.
const Json* Find(const Json& obj, std::string_view key);

// The same accessors over a checked text.
JsonView At(const JsonView& obj, std::string_view key);
std::int64_t IntAt(const JsonView& obj, std::string_view key);
std::int32_t Int32At(const JsonView& obj, std::string_view key);
bool BoolAt(const JsonView& obj, std::string_view key);
std::string TextAt(const JsonView& obj, std::string_view key);
std::optional<JsonView> Find(const JsonView& obj, std::string_view key);

// Members looked up together (JsonView::Members); throws, as At does, when obj is not an
// object. The readings of one of them: `value` is what was found for `key`, and a
// missing one throws as a missing key does.
void RequireObject(const JsonView& obj, std::string_view key);
template <std::size_t N>
std::array<std::optional<JsonView>, N> MembersOf(const JsonView& obj, const std::array<std::string_view, N>& keys) {
  RequireObject(obj, keys[0]);
  return obj.Members(keys);
}
JsonView Required(const std::optional<JsonView>& value, std::string_view key);
std::int32_t Int32Of(const std::optional<JsonView>& value, std::string_view key);
bool BoolOf(const std::optional<JsonView>& value, std::string_view key);
std::string TextOf(const std::optional<JsonView>& value, std::string_view key);

// Parses a JSON text; nullopt for anything that is not one whole JSON value. Never throws.
// Nesting deeper than kMaxJsonDepth is refused, so hostile input cannot exhaust the stack.
std::optional<Json> ParseJson(std::string_view text);

// Compact JSON text, keys in insertion order, non-ASCII letters unescaped; invalid UTF-8 in
// a string is replaced (U+FFFD) instead of throwing.
std::string WriteJson(const Json& value);

}  // namespace wr::platform
