#include "menu/ConnectionError.h"

#include "names/Names.h"
#include "platform/Engine.h"

namespace wr::menu {

void ConnectionError::OkBtn() {
  platform::Engine& e = engine();
  // Destroying "socket" closes the match link and joins its threads.
  for (const char* name :
       {names::object::AdAdmin, names::object::Gamemanager, names::object::BannerManager, names::object::socket})
    while (platform::GameObject* o = e.Find(name)) e.Destroy(o);
  e.LoadSceneAsync(names::scene::Start);
}

}  // namespace wr::menu
