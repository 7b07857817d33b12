// A real wordrace booted once to the main menu against the real development server (a
// guest registered), then started again with its prefs.key emptied, cut short, replaced
// by random bytes or by a symbolic link: each time the saved-account panel opens, no new
// guest is registered and the sealed token stays; with the key put back, the panel's
// retry reaches the menu as the same player. A new guest, once chosen, plays on, and the
// old account's token is kept aside in the preferences.

#include <sqlite3.h>

#include <functional>

#include "app/PlayRig.h"

namespace wr::testing {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sealed values the preference store keeps aside.
int SetAside(const fs::path& data) {
  sqlite3* db = nullptr;
  int n = -1;
  if (sqlite3_open_v2((data / "prefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM sealed_aside WHERE key = 'Token'", -1, &q, nullptr) == SQLITE_OK &&
        sqlite3_step(q) == SQLITE_ROW)
      n = sqlite3_column_int(q, 0);
    sqlite3_finalize(q);
  }
  sqlite3_close(db);
  return n;
}

class SavedAccount : public PlayRig {
protected:
  PlayerClient& Again(const std::string& name) {
    PlayerClient& p = *players_.emplace_back(std::make_unique<PlayerClient>(name));
    p.Start(dir_.path() / "p", server_.address());
    return p;
  }
};

TEST_F(SavedAccount, ADamagedKeyKeepsTheAccountUntilItIsBackOrANewGuestIsChosen) {
  StartServer({});
  const fs::path data = dir_.path() / "p" / "data";
  const fs::path key = data / "prefs.key";
  std::string id;
  {
    PlayerClient& first = NewPlayer("p");
    id = first.Pref("Username");
    ASSERT_EQ(first.Quit(), 0);
  }
  const std::string good = ReadAll(key);
  ASSERT_EQ(good.size(), 32u);
  auto putBack = [&] {
    fs::remove(key);
    std::ofstream(key, std::ios::binary) << good;
    fs::permissions(key, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
  };
  const std::string panel = "Canvas-Loading/SafeArea/UI_Panel_SavedAccount";
  struct Case {
    const char* label;
    std::function<void()> damage;
  };
  const Case cases[] = {
      {"emptied", [&] { std::ofstream(key, std::ios::trunc); }},
      {"short", [&] { std::ofstream(key, std::ios::trunc) << good.substr(0, 16); }},
      {"random", [&] { std::ofstream(key, std::ios::trunc) << std::string(32, '\x5a'); }},
      {"a symbolic link",
       [&] {
         fs::remove(key);
         std::ofstream(dir_.path() / "elsewhere.key", std::ios::binary) << good;
         fs::create_symlink(dir_.path() / "elsewhere.key", key);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    c.damage();
    PlayerClient& p = Again(c.label);
    p.WaitActive(panel, 20);
    EXPECT_EQ(ServerRecords(server_.database()).Players(), 1) << "no new guest";
    putBack();
    p.Tap(panel + "/Box/Button_Retry");
    p.WaitScene("MainMenu", 30);
    EXPECT_EQ(p.Pref("Username"), id) << "the same player";
    EXPECT_EQ(p.Quit(), 0);
  }

  std::ofstream(key, std::ios::trunc);
  PlayerClient& p = Again("new guest");
  p.WaitActive(panel, 20);
  p.Tap(panel + "/Box/Button_NewGuest");
  p.WaitScene("MainMenu", 30);
  const std::string guest = p.Pref("Username");
  EXPECT_FALSE(guest.empty());
  EXPECT_NE(guest, id);
  EXPECT_EQ(ServerRecords(server_.database()).Players(), 2);
  EXPECT_EQ(p.Quit(), 0);
  EXPECT_EQ(SetAside(data), 1) << "the old account's sealed token is kept";
}

}  // namespace
}  // namespace wr::testing
