/*
 * Turns the text values of the ad settings into checked values and gives outcomes their names
 * back. Both outcome functions read one table, so parsing and printing use the same names. The key
 * and zone checks look at length and letters only, not at whether the network knows the value.
 */
#include "ads/AdSettings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace wr::ads {

namespace {

constexpr std::array<std::pair<AdOutcome, std::string_view>, 5> kOutcomes = {{
    {AdOutcome::Fill, "fill"},
    {AdOutcome::NoFill, "nofill"},
    {AdOutcome::Error, "error"},
    {AdOutcome::ClosedEarly, "closed"},
    {AdOutcome::Rewarded, "rewarded"},
}};

// Text that is all spaces becomes an empty view; the casts keep std::isspace defined for bytes
// above 127.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool AllOf(std::string_view text, std::size_t length, bool (*ok)(char)) {
  return text.size() == length && std::all_of(text.begin(), text.end(), ok);
}

}  // namespace

std::optional<AdOutcome> ParseAdOutcome(std::string_view text) {
  text = Trim(text);
  for (auto& [outcome, name] : kOutcomes) {
    if (text.size() != name.size()) continue;
    bool same = true;
    // Only the input is lowercased, so the names in the table must stay lowercase to match.
    for (std::size_t i = 0; i < name.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(text[i])) == name[i];
    if (same) return outcome;
  }
  return std::nullopt;
}

std::string_view AdOutcomeName(AdOutcome outcome) {
  for (auto& [o, name] : kOutcomes)
    if (o == outcome) return name;
  return "fill";
}

// Names are case-sensitive and repeats are kept: "Tapsell, Adivery" gives two entries in that
// order, while "Adivery," leaves an empty second name and the whole list is refused.
std::optional<std::vector<std::string>> ParseAgency(std::string_view text) {
  std::vector<std::string> agency;
  while (true) {
    const auto comma = text.find(',');
    const std::string_view name = Trim(text.substr(0, comma));
    if (name != kAdivery && name != kTapsell) return std::nullopt;
    agency.emplace_back(name);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return agency;
}

bool IsTapsellAppKey(std::string_view text) {
  return AllOf(text, 70, [](char c) { return c >= 'a' && c <= 'z'; });
}

bool IsTapsellZoneId(std::string_view text) {
  return AllOf(text, 24, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace wr::ads
