// Outside text through the shared readers: JSON, values read through their text, dates.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/InvariantDate.h"
#include "platform/JsonText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  using namespace wr::platform;
  if (auto json = ParseJson(text)) {
    (void)ReadInt(*json);
    (void)ReadInt32(*json);
    (void)ReadBool(*json);
    (void)ReadText(*json);
    (void)WriteJson(*json);
    if (json->is_object())
      for (auto& [key, value] : json->items()) {
        (void)ReadText(value);
        try {
          (void)Int32At(*json, key);
        } catch (const JsonReadError&) {}
      }
  }
  if (auto t = ParseInvariant(text)) (void)FormatInvariant(*t);
  (void)ParseIso8601(text);
  return 0;
}
