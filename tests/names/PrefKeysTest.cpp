#include "names/PrefKeys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace wr::names {
namespace {

// The stored key strings are what earlier runs left in the preference file: a key whose
// string changes (say, "SeverTime" corrected) silently loses that value for every player.
TEST(PrefKeys, StoredStringsStayAsWritten) {
  struct Case {
    const char* key;
    const char* stored;
  };
  const Case cases[] = {
      {pref::TutorialPassed, "TotPas"},
      {pref::Token, "Token"},
      {pref::Username, "Username"},
      {pref::DisplayName, "Displayname"},
      {pref::Gold, "gold"},
      {pref::Tag, "Tag"},
      {pref::ClockOffset, "Teloranc"},
      {pref::ServerTime, "SeverTime"},
      {pref::SinglePlayTry, "SinglePlayTry"},
      {pref::LastEnterSinglePlayTime, "LastEnterSinglePlayTime"},
      {pref::Mute, "Mute"},
      {pref::Rate, "Rate"},
      {pref::LastSeenRatePanel, "LastSeenRatePanel"},
      {pref::NewsLastId, "NewsLastId"},
      {pref::Palette, "Palette"},
      {pref::ReducedMotion, "ReducedMotion"},
      {pref::ScoreMarks, "ScoreMarks"},
  };
  std::set<std::string> seen;
  for (const Case& c : cases) {
    EXPECT_STREQ(c.key, c.stored);
    EXPECT_TRUE(seen.insert(c.key).second) << c.stored << " is used by two keys";
  }
}

}  // namespace
}  // namespace wr::names
