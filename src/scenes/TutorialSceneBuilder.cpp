#include "scenes/TutorialSceneBuilder.h"

#include "menu/TutorialPlaceholder.h"
#include "names/Names.h"
#include "scenes/UiKit.h"

namespace wr::scenes {

using ui::GameObject;
namespace colors = ui::colors;

void BuildTutorialScene(platform::Engine&, std::vector<std::unique_ptr<GameObject>>& roots) {
  GameObject& root = ui::Canvas(roots, names::object::Canvas_Tutorial);
  auto& tutorial = root.AddComponent<menu::TutorialPlaceholder>();
  GameObject& title = ui::RtlText(root, "RtlText_Title", "آموزش بازی", 56);
  title.text->bold = true;
  ui::Place(title, {0.5f, 1}, {0, -120}, {600, 90});
  GameObject& body = ui::RtlText(root, "RtlText_Body",
                                 "یک کلمه پنج حرفی را حدس بزنید.\n"
                                 "سبز: حرف درست در جای درست\n"
                                 "زرد: حرف در کلمه هست ولی جای دیگری\n"
                                 "خاکستری: حرف در کلمه نیست",
                                 34);
  ui::Place(body, {0.5f, 0.5f}, {0, 80}, {620, 420});
  GameObject& start = ui::Button(root, "Button_Start", "شروع بازی", [&tutorial] { tutorial.Finish(); });
  ui::Place(start, {0.5f, 0}, {0, 160}, {460, 120});
}

}  // namespace wr::scenes
