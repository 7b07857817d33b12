// Outside text through the shared readers: JSON, values read through their text, dates,
// and the digits of a text as it is drawn (a name from the server), and the check of
// typed names and link codes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/CleanText.h"
#include "platform/InvariantDate.h"
#include "platform/JsonText.h"
#include "platform/PersianDigits.h"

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
  // Converting is idempotent: a drawn text drawn again is unchanged.
  const std::string once = ToPersianDigits(text);
  if (ToPersianDigits(once) != once) std::abort();
  if (auto letters = CleanTextLength(text); letters && *letters > text.size()) std::abort();
  return 0;
}
