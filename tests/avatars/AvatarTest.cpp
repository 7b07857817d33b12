/*
 * Checks which picture and which frames an avatar shows, first with a catalogue of pictures in the
 * engine and then with none. The fixture builds both objects, each test drives the avatar through
 * its setters, and the results are read back from the image and from the active flags of the frame
 * objects.
 */
#include "avatars/Avatar.h"

#include <gtest/gtest.h>

#include <string>

#include "net/AvatarsStatus.h"
#include "support/EngineHarness.h"

namespace wr::avatars {
namespace {

using platform::GameObject;

// A catalogue of three entries with pictures of their own, and one avatar with all six
// frames, only the plain one showing.
class AvatarPicture : public ::testing::Test {
protected:
  void SetUp() override {
    platform::Engine& e = h.engine();
    e.Instantiate(
        [](GameObject& g) {
          auto& catalogue = g.AddComponent<net::AvatarsStatus>(3);
          // Names unlike the built-in "avatar_N" ones, so a match proves that the picture came
          // from the catalogue.
          for (auto& entry : catalogue.avatars) entry.avatarsprite = "pic" + std::to_string(entry.Id);
        },
        "Gamemanager");
    GameObject& root = e.Instantiate([](GameObject&) {}, "Avatar");
    avatar = &root.AddComponent<Avatar>();
    auto frame = [&](const char* name, bool shown) {
      GameObject& f = root.AddChild(name);
      f.SetActive(shown);
      return &f;
    };
    avatar->ImageFrame1st = frame("1st", false);
    avatar->ImageFrame2st = frame("2st", false);
    avatar->ImageFrame3st = frame("3st", false);
    avatar->ImageFrameWin = frame("Win", false);
    avatar->ImageFrameLose = frame("Lose", false);
    avatar->ImageFrameGeneral = frame("General", true);
    avatar->ImageAvatar = &root.AddChild("Picture");
  }
  // Gives an empty string while no image has been set, so a test fails on the comparison instead
  // of reading an empty optional.
  std::string Picture() const { return avatar->ImageAvatar->image ? avatar->ImageAvatar->image->picture : ""; }
  // The frames showing, in the order 1st 2st 3st Win Lose General, as a string of 0 and 1.
  std::string Frames() const {
    std::string s;
    for (GameObject* f : {avatar->ImageFrame1st, avatar->ImageFrame2st, avatar->ImageFrame3st, avatar->ImageFrameWin,
                          avatar->ImageFrameLose, avatar->ImageFrameGeneral})
      s += f->activeSelf() ? '1' : '0';
    return s;
  }

  wr::testing::EngineHarness h;
  Avatar* avatar = nullptr;
};

TEST_F(AvatarPicture, ShowsTheCatalogueEntryAndEntryZeroForAnIdOutsideIt) {
  struct Case {
    int id;
    const char* picture;
  };
  // Ids 0 to 2 exist; 3 is the first past the end and -1 the last before the start. The closing 1
  // shows that a fallback does not stick.
  for (const Case& c : {Case{2, "pic2"}, Case{0, "pic0"}, Case{3, "pic0"}, Case{-1, "pic0"}, Case{1, "pic1"}}) {
    avatar->SetAvatar(c.id);
    EXPECT_EQ(Picture(), c.picture) << c.id;
  }
  EXPECT_EQ(Frames(), "000001") << "SetAvatar leaves the frames alone";
}

TEST_F(AvatarPicture, ResultFramesReplaceEachOtherAndThePlainFrame) {
  avatar->setwin(1);
  EXPECT_EQ(Picture(), "pic1");
  EXPECT_EQ(Frames(), "000100");
  avatar->setLose(2);
  EXPECT_EQ(Picture(), "pic2");
  EXPECT_EQ(Frames(), "000010");
  // A plain picture change must not take away the result frame set just before.
  avatar->SetAvatar(0);
  EXPECT_EQ(Frames(), "000010");
}

TEST_F(AvatarPicture, RankFramesAddUpUntilAnotherRankClearsThem) {
  struct Step {
    int rank;
    const char* frames;
  };
  // Ranks 1 to 3 each switch on their own frame and hide the plain one, but leave lower ranks
  // showing. Ranks 0 and 4 clear all three and bring the plain frame back, which is why the second
  // 3 gives "001000" and not "111000".
  const Step steps[] = {{1, "100000"}, {2, "110000"}, {3, "111000"}, {0, "000001"}, {3, "001000"}, {4, "000001"}};
  for (const Step& s : steps) {
    avatar->SetBag(s.rank);
    EXPECT_EQ(Frames(), s.frames) << "after SetBag(" << s.rank << ")";
  }
}

TEST(AvatarWithoutCatalogue, ShowsTheBuiltInPictureOfTheIdOnItsOwnObject) {
  wr::testing::EngineHarness h;
  GameObject& o = h.engine().Instantiate([](GameObject&) {}, "Avatar");
  auto& avatar = o.AddComponent<Avatar>();
  avatar.setwin(7);  // no frames set: skipped
  ASSERT_TRUE(o.image.has_value());
  EXPECT_EQ(o.image->picture, "avatar_7");
  // With no catalogue there is no upper bound, so 7 was kept, but a negative id still becomes 0.
  avatar.SetAvatar(-4);
  EXPECT_EQ(o.image->picture, "avatar_0");
}

}  // namespace
}  // namespace wr::avatars
