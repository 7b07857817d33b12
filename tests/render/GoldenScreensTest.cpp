// Golden screens: every screen of the list in every palette, reached in a scripted world
// and drawn by the software renderer, against its reference in docs/screens. A pixel
// counts as changed when a channel moves by more than kChannelTolerance; a screen passes
// with at most kChangedPixels of them. On a difference the actual frame and a diff (the
// reference faded, changed pixels in magenta) are written beside the reference.
//
// WR_UPDATE_SCREENS=1 writes the references instead (scripts/screenshots does).

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "GoldenScreens.h"
#include "support/TempDir.h"

namespace wr::render::testing {
namespace {

namespace fs = std::filesystem;
using platform::PaletteName;

constexpr int kChannelTolerance = 3;
constexpr int kChangedPixels = 40;

fs::path ScreensDir() {
  const char* src = std::getenv("WR_SOURCE_DIR");
  return fs::path(src ? src : ".") / "docs" / "screens";
}

bool Updating() {
  const char* update = std::getenv("WR_UPDATE_SCREENS");
  return update && std::string(update) == "1";
}

struct Case {
  const GoldenScreen* screen;
  PaletteName palette;
  std::string file() const { return std::string(platform::NameOf(palette)) + "-" + screen->name; }
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.file(); }

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const GoldenScreen& s : GoldenScreens())
    for (PaletteName p : platform::kPaletteNames) cases.push_back({&s, p});
  return cases;
}

bool Moved(platform::Rgba a, platform::Rgba r) {
  return std::abs(a.r - r.r) > kChannelTolerance || std::abs(a.g - r.g) > kChannelTolerance ||
         std::abs(a.b - r.b) > kChannelTolerance;
}

// Two pictures of one size that differ in at most kChangedPixels: the test could not tell
// one from the other.
bool LookAlike(const Image& a, const Image& b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  int changed = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (Moved(a.At(x, y), b.At(x, y)) && ++changed > kChangedPixels) return false;
  return true;
}

// The changed pixels of `actual` against `reference`, drawn into `diff`.
int Compare(const Image& actual, const Image& reference, SDL_Surface& diff) {
  int changed = 0;
  auto* out = static_cast<std::uint32_t*>(diff.pixels);
  for (int y = 0; y < actual.height(); ++y)
    for (int x = 0; x < actual.width(); ++x) {
      const platform::Rgba a = actual.At(x, y), r = reference.At(x, y);
      const bool moved = Moved(a, r);
      changed += moved;
      const auto fade = [](int c) { return static_cast<std::uint32_t>(160 + c / 4); };
      out[y * diff.pitch / 4 + x] =
          moved ? 0xFFFF00FFu : 0xFF000000u | fade(r.r) << 16 | fade(r.g) << 8 | fade(r.b);
    }
  return changed;
}

class GoldenScreensTest : public ::testing::TestWithParam<Case> {};

TEST_P(GoldenScreensTest, MatchesItsReference) {
  if (!DisplayAvailable()) GTEST_SKIP() << "no X display (run through with-xvfb.sh)";
  const Case& c = GetParam();
  GoldenWorld world(c.palette);
  ASSERT_TRUE(world.w.fe->ok());
  c.screen->reach(world);
  if (HasFailure()) return;
  const fs::path reference = ScreensDir() / (c.file() + ".png");
  const fs::path actualFile = ScreensDir() / (c.file() + ".actual.png");
  const fs::path diffFile = ScreensDir() / (c.file() + ".diff.png");
  fs::remove(actualFile);
  fs::remove(diffFile);
  if (Updating()) {
    ASSERT_TRUE(world.w.fe->Screenshot(reference.string())) << reference;
    return;
  }
  wr::testing::TempDir temp("wr-golden");
  const std::string shot = world.w.Shot(temp.path().string(), c.file());
  ASSERT_FALSE(shot.empty());
  const Image actual(shot), expected(reference.string());
  ASSERT_TRUE(actual.ok());
  ASSERT_TRUE(expected.ok()) << reference << " is missing: scripts/screenshots writes it";
  bool same = actual.width() == expected.width() && actual.height() == expected.height();
  int changed = 0;
  if (same) {
    SurfacePtr diff(SDL_CreateRGBSurfaceWithFormat(0, actual.width(), actual.height(), 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(diff);
    changed = Compare(actual, expected, *diff);
    same = changed <= kChangedPixels;
    if (!same) IMG_SavePNG(diff.get(), diffFile.c_str());
  }
  if (!same) {
    fs::copy_file(shot, actualFile, fs::copy_options::overwrite_existing);
    ADD_FAILURE() << c.file() << ": " << changed << " pixels changed (at most " << kChangedPixels
                  << " may); see " << actualFile << " and " << diffFile
                  << ". A change on purpose: scripts/screenshots writes the references.";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, GoldenScreensTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string name = info.param.file();
                           for (char& ch : name)
                             if (ch == '-') ch = '_';
                           return name;
                         });

// Every picture in docs/screens is a screen of the list: none is left over from a screen
// that is gone, and none is made by hand.
TEST(GoldenScreensList, EveryPictureInTheFolderIsAListedScreen) {
  std::set<std::string> listed;
  for (const Case& c : Cases()) listed.insert(c.file() + ".png");
  for (const auto& entry : fs::directory_iterator(ScreensDir())) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".png" || name.ends_with(".actual.png") || name.ends_with(".diff.png")) continue;
    EXPECT_TRUE(listed.count(name)) << name << " is in docs/screens but no screen of the list";
  }
}

// Each screen shows a state of its own: a screen whose steps stop short of it (a panel
// that never opened) draws another screen's picture, and its reference is that picture.
TEST(GoldenScreensList, NoTwoScreensOfAPaletteLookAlike) {
  for (PaletteName palette : platform::kPaletteNames) {
    std::vector<std::pair<std::string, Image>> seen;
    for (const GoldenScreen& s : GoldenScreens()) {
      const std::string file = std::string(platform::NameOf(palette)) + "-" + s.name + ".png";
      Image picture((ScreensDir() / file).string());
      if (!picture.ok()) continue;  // a missing reference fails the screen's own test
      for (const auto& [other, earlier] : seen) EXPECT_FALSE(LookAlike(picture, earlier)) << file << " looks like " << other;
      seen.emplace_back(file, std::move(picture));
    }
  }
}

}  // namespace
}  // namespace wr::render::testing
