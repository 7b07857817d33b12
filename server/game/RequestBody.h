#pragma once
// The JSON body of a request: a flat object of which a few fields count. Read as it
// streams by, without building a document.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wrs {

// One field as the body gave it; of repeated keys the last counts, as in a JSON object.
struct BodyField {
  enum class Kind { Missing, String, Integer, Other };
  Kind kind = Kind::Missing;
  std::string text;         // for String
  std::int64_t number = 0;  // for Integer; above the int64 range it is INT64_MAX
};

struct RequestBody {
  BodyField matchType, word, answer, type;
};

// The fields of a JSON object nested at most four deep; nullopt for any other text.
std::optional<RequestBody> ReadRequestBody(std::string_view json);

}  // namespace wrs
