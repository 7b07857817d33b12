/*
 * Keeps the single live profile, loads its stored name and token, and animates changes of gold.
 * addGold starts CountGold as a sequence on this object; each step changes Gold and then has the
 * view of the starting scene redraw. Counts may overlap, because each step adds its own share to
 * the current Gold.
 */
#include "net/userInfo.h"

#include <algorithm>
#include <limits>

#include "names/Names.h"
#include "names/PrefKeys.h"
#include "net/NetSeams.h"
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"

namespace wr::net {

userInfo* userInfo::instace = nullptr;

void userInfo::OnCreate() {
  if (instace == nullptr) {
    instace = this;
  } else if (instace != this) {
    // A second profile takes its whole object down with it, and the first one stays in place.
    engine().Destroy(&gameObject());
    return;
  }
  if (!gameObject().parent()) engine().DontDestroyOnLoad(gameObject());
}

void userInfo::OnFirstShow() {
  auto& prefs = engine().preferences();
  Displayname = prefs.GetString(names::pref::DisplayName);
  Token = prefs.GetString(names::pref::Token);
}

void userInfo::OnDestroy() {
  // A duplicate destroyed by OnCreate also comes through here and must not clear the pointer to
  // the live profile.
  if (instace == this) instace = nullptr;
}

void userInfo::addGold(int number) { StartSequence(CountGold(number)); }

platform::Sequence userInfo::CountGold(int num) {
  sceneName = engine().ActiveSceneName();
  const std::string scene = sceneName;  // the scene the count started in, for every step
  // A step is a hundredth of the count, but at least 1 either way: 205 gives 102 steps of 2 and a
  // last one of 1, while 50 gives 50 steps of 1.
  std::int32_t temp = num / 100;
  if (num == 0) co_return;
  if (num > 0) {
    if (temp == 0) temp = 1;
  } else {
    if (temp == 0) temp = -1;
    playGoldSound();
  }
  do {
    co_await platform::WaitRealSeconds(0.001);
    std::int32_t delta;
    if (num > 0)
      delta = num >= temp ? temp : num;
    else
      delta = num <= temp ? temp : num;
    // num falls by the full step even where the clamp holds Gold at a limit, so the loop still
    // ends.
    num -= delta;
    // Widened and clamped: a huge count must not overflow the gold.
    const std::int64_t sum = std::int64_t{Gold} + delta;
    Gold = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
    RefreshGold(scene);
  } while (num != 0);
}

void userInfo::RefreshGold(const std::string& scene) {
  if (scene == names::scene::MainMenu) {
    if (auto* header = engine().FindComponent<HeaderView>(names::object::UI_Header)) header->setTextsValue();
  } else if (scene == names::scene::Singleplayer) {
    if (auto* gold = engine().FindComponent<GoldView>(names::object::UI_Header_Singleplayer)) gold->setGoldNum();
  }
}

void userInfo::playGoldSound() {
  engine().audio().Play("gold", GoldLessSound);
  // The sound object lives 2 seconds under the profile's object, then goes.
  auto& sound = engine().Instantiate([](platform::GameObject&) {}, names::object::GoldLessSound, &gameObject());
  platform::GameObject* soundObject = &sound;
  Invoke("DestroyGoldLessSound", 2.0, [this, soundObject] {
    // The sound object may be gone by now, so its pointer is matched against the current children
    // before it is dereferenced.
    for (auto& child : gameObject().children())
      if (child.get() == soundObject && !soundObject->Destroyed()) engine().Destroy(soundObject);
  });
}

}  // namespace wr::net
