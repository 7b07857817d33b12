/*
 * Turns UTF-8 text into words of alphabet indices and back, scores guesses, and holds the word
 * lists. ParseWord goes through DecodeUtf8 and LetterIndex, and a failure in either gives nullopt,
 * which the list loaders skip. Past that point the code works on indices below kAlphabetSize:
 * ScoreGuess uses them as array subscripts and Key packs them into bits. Load and FromTexts both
 * build through the Lexicon constructor, which removes duplicates.
 */
#include "game/Words.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace wrs {
namespace {

// A letter's position here is its index in a Word, from 0 up to 32, so reordering the table
// changes the meaning of existing indices.
constexpr char32_t kAlphabet[kAlphabetSize] = {U'ا', U'ب', U'پ', U'ت', U'ث', U'ج', U'چ', U'ح', U'خ', U'د', U'ذ',
                                               U'ر', U'ز', U'ژ', U'س', U'ش', U'ص', U'ض', U'ط', U'ظ', U'ع', U'غ',
                                               U'ف', U'ق', U'ک', U'گ', U'ل', U'م', U'ن', U'و', U'ه', U'ی', U'آ'};

// The lead byte carries the top bits and each later byte six more: U+0628 becomes D8 A8.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes strict UTF-8 (no overlong forms, no surrogates); nullopt on any fault.
std::optional<std::u32string> DecodeUtf8(std::string_view s) {
  std::u32string out;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t c = 0;
    if (b0 < 0x80) {
      c = b0;
    } else if ((b0 & 0xE0) == 0xC0) {
      extra = 1;
      c = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
      extra = 2;
      c = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
      extra = 3;
      c = b0 & 0x07;
    } else {
      return std::nullopt;
    }
    // The last continuation byte must lie inside the text; a lone D8 at the end fails here, before
    // the loop below would read past it.
    if (i + static_cast<std::size_t>(extra) >= s.size() && extra > 0) return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
      const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((b & 0xC0) != 0x80) return std::nullopt;
      c = (c << 6) | (b & 0x3F);
    }
    // Smallest code point allowed for each count of extra bytes. C0 80 decodes to 0, which is
    // below 0x80, so it is refused as overlong.
    static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    if (c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    out += c;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

}  // namespace

std::string LetterText(std::uint8_t letter) {
  std::string out;
  if (letter < kAlphabetSize) AppendUtf8(out, kAlphabet[letter]);
  return out;
}

std::optional<std::uint8_t> LetterIndex(char32_t c) {
  if (c == U'ي' || c == U'ى') c = U'ی';
  if (c == U'ك') c = U'ک';
  for (int i = 0; i < kAlphabetSize; ++i)
    if (kAlphabet[i] == c) return static_cast<std::uint8_t>(i);
  return std::nullopt;
}

std::optional<Word> ParseWord(std::string_view utf8) {
  // Five code points take at most 20 bytes, so longer input is refused without decoding it.
  if (utf8.size() > 4 * kWordLength) return std::nullopt;
  const auto cps = DecodeUtf8(utf8);
  if (!cps || cps->size() != kWordLength) return std::nullopt;
  Word w{};
  for (int i = 0; i < kWordLength; ++i) {
    const auto idx = LetterIndex((*cps)[static_cast<std::size_t>(i)]);
    if (!idx) return std::nullopt;
    w[static_cast<std::size_t>(i)] = *idx;
  }
  return w;
}

std::string WordText(const Word& word) {
  std::string out;
  for (auto l : word) out += LetterText(l);
  return out;
}

Score ScoreGuess(const Word& guess, const Word& answer) {
  Score s{};
  // Counts the answer's letters outside the exact matches. The first pass must finish before the
  // second spends these counts. Guess {0,0,1,2,3} against answer {1,0,4,5,6} leaves no 0 to spend,
  // so the first 0 scores 0, the second 2 and the 1 scores 1.
  int unmatched[kAlphabetSize] = {};
  for (std::size_t i = 0; i < kWordLength; ++i) {
    if (guess[i] == answer[i])
      s[i] = 2;
    else
      ++unmatched[answer[i]];
  }
  for (std::size_t i = 0; i < kWordLength; ++i) {
    if (s[i] == 2) continue;
    if (unmatched[guess[i]] > 0) {
      s[i] = 1;
      --unmatched[guess[i]];
    }
  }
  return s;
}

int ScoreCode(const Score& score) {
  int code = 0;
  // Runs from the last position down so that position 0 ends as the ones digit: {0,2,1,0,0} gives
  // 0 + 2*3 + 1*9 = 15.
  for (int i = kWordLength - 1; i >= 0; --i) code = code * 3 + score[static_cast<std::size_t>(i)];
  return code;
}

std::uint32_t Lexicon::Key(const Word& word) {
  std::uint32_t k = 0;
  // Indices up to 32 fit in 6 bits and five of them in 30, so different words never share a key.
  for (auto l : word) k = (k << 6) | l;
  return k;
}

Lexicon::Lexicon(std::vector<Word> dictionary, std::vector<Word> answers) {
  for (const auto& w : dictionary)
    if (keys_.insert(Key(w)).second) dictionary_.push_back(w);
  std::unordered_set<std::uint32_t> seen;
  // keys_ must already hold the whole dictionary here. A repeated answer is kept once, at its
  // first place.
  for (const auto& w : answers)
    if (keys_.count(Key(w)) && seen.insert(Key(w)).second) answers_.push_back(w);
}

bool Lexicon::Contains(const Word& word) const { return keys_.count(Key(word)) > 0; }

namespace {
std::vector<Word> ReadWords(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read word list " + path);
  std::vector<Word> out;
  std::string line;
  while (std::getline(in, line)) {
    // Binary mode can leave the carriage return of a CRLF line, which would count as a sixth code
    // point and lose the word.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (auto w = ParseWord(line)) out.push_back(*w);
  }
  return out;
}
}  // namespace

Lexicon Lexicon::Load(const std::string& dictionaryPath, const std::string& answersPath) {
  Lexicon lex(ReadWords(dictionaryPath), ReadWords(answersPath));
  if (lex.answers_.empty()) throw std::runtime_error("no answer word is in the dictionary");
  return lex;
}

Lexicon Lexicon::FromTexts(const std::vector<std::string>& dictionary, const std::vector<std::string>& answers) {
  std::vector<Word> d, a;
  for (const auto& t : dictionary)
    if (auto w = ParseWord(t)) d.push_back(*w);
  for (const auto& t : answers)
    if (auto w = ParseWord(t)) a.push_back(*w);
  return Lexicon(std::move(d), std::move(a));
}

}  // namespace wrs
