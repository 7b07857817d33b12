// Outside text through the shared readers: JSON, values read through their text, dates,
// the digits of a text as it is drawn (a name from the server), the check of typed names
// and link codes, and text the system's keyboard types (only single letters become keys)
// or a key named by a script. The checked-text reader must accept exactly what the tree
// reader accepts and read every member and element as it does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/CleanText.h"
#include "platform/Input.h"
#include "platform/InvariantDate.h"
#include "platform/JsonReader.h"
#include "platform/JsonText.h"
#include "platform/PersianDigits.h"
#include "platform/PersianKeyboard.h"
#include "platform/Utf8.h"

namespace {

using namespace wr::platform;

void Agree(const JsonView& view, const Json& tree) {
  if (ReadInt(view) != ReadInt(tree) || ReadBool(view) != ReadBool(tree) || ReadText(view) != ReadText(tree))
    std::abort();
}

void CompareReaders(std::string_view text, const std::optional<Json>& tree) {
  static JsonReader reader;
  const auto view = reader.Parse(text);
  if (view.has_value() != tree.has_value()) std::abort();
  if (!tree) return;
  Agree(*view, *tree);
  if (tree->is_object()) {
    if (view->size() < tree->size()) std::abort();  // repeated keys count once in the tree
    for (auto& [key, value] : tree->items()) {
      const auto member = view->Find(key);
      if (!member) std::abort();
      Agree(*member, value);
    }
  } else if (tree->is_array()) {
    if (view->size() != tree->size()) std::abort();
    std::size_t i = 0;
    for (const JsonView& element : *view) Agree(element, (*tree)[i++]);
    // A row of one-digit codes holds the array's elements at every second byte.
    if (const std::string_view digits = view->DigitRow(); !digits.empty()) {
      if (digits.size() != 2 * tree->size() - 1) std::abort();
      for (std::size_t k = 0; k < tree->size(); ++k)
        if (ReadInt((*tree)[k]) != digits[2 * k] - '0' || !(*tree)[k].is_number_integer()) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = ParseJson(text);
  CompareReaders(text, parsed);
  if (const auto& json = parsed) {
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
  LatchedInput input;
  input.PressKey(scancode::A);
  input.TypeText(std::string(text));
  input.BeginFrame();
  for (const KeyStroke& stroke : input.KeyStrokes())
    if (stroke.kind == KeyStroke::Kind::Letter && CodePointCount(stroke.letter) != 1) std::abort();
  (void)ScancodeNamed(text);
  return 0;
}
