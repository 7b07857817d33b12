/*
 * Splits one line of text into runs that each have a single direction, ordered as they stand on
 * the screen. FriBidi gives each character an embedding level, equal neighbours are joined into
 * spans, and the spans are reordered before each is cut out of the line. Only the order of the
 * runs changes; the characters inside a run stay in logical order, so whoever shapes it must use
 * its direction flag.
 */
#include "render/BidiText.h"

#include <fribidi.h>

#include <algorithm>

namespace wr::render {

std::vector<BidiRun> VisualRuns(std::u32string_view line, bool baseRightToLeft) {
  std::vector<BidiRun> runs;
  if (line.empty()) return runs;
  const auto n = static_cast<FriBidiStrIndex>(line.size());
  std::vector<FriBidiChar> chars(line.begin(), line.end());
  std::vector<FriBidiCharType> types(line.size());
  std::vector<FriBidiBracketType> brackets(line.size());
  std::vector<FriBidiLevel> levels(line.size());
  fribidi_get_bidi_types(chars.data(), n, types.data());
  fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
  FriBidiParType base = baseRightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_ON;
  // A result of 0 means failure; every character then gets the base level, which yields one run.
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()) == 0)
    std::fill(levels.begin(), levels.end(), baseRightToLeft ? 1 : 0);

  // Maximal runs of one level, in logical order.
  struct Span {
    std::size_t begin, end;
    int level;
  };
  std::vector<Span> spans;
  for (std::size_t i = 0; i < line.size();) {
    std::size_t j = i;
    while (j < line.size() && levels[j] == levels[i]) ++j;
    spans.push_back({i, j, levels[i]});
    i = j;
  }
  // Rule L2: from the highest level down to the lowest odd one, reverse every sequence
  // of runs at that level or above.
  int maxLevel = 0, minOdd = 1000;
  for (auto& s : spans) {
    maxLevel = std::max(maxLevel, s.level);
    if (s.level % 2) minOdd = std::min(minOdd, s.level);
  }
  // Levels 1, 2, 1 for runs A, B, C: level 2 reverses B alone, level 1 reverses all three, giving
  // C, B, A. With no odd level minOdd stays 1000 and nothing moves.
  for (int lvl = maxLevel; lvl >= minOdd && lvl > 0; --lvl) {
    for (std::size_t i = 0; i < spans.size();) {
      if (spans[i].level < lvl) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < spans.size() && spans[j].level >= lvl) ++j;
      std::reverse(spans.begin() + static_cast<long>(i), spans.begin() + static_cast<long>(j));
      i = j;
    }
  }
  for (auto& s : spans) {
    BidiRun run;
    std::u32string_view part = line.substr(s.begin, s.end - s.begin);
    run.utf8 = EncodeUtf8(part);
    run.rightToLeft = s.level % 2 == 1;
    run.arabicScript = std::any_of(part.begin(), part.end(), IsArabicScript);
    runs.push_back(std::move(run));
  }
  return runs;
}

}  // namespace wr::render
