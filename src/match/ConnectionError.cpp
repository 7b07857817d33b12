#include "match/ConnectionError.h"

#include "platform/Engine.h"

namespace wr::match {

void ConnectionError::OkBtn() {
  platform::Engine& e = engine();
  // Destroying "socket" closes the match link and joins its threads.
  for (const char* name : {"AdAdmin", "Gamemanager", "BannerManager", "socket"})
    while (platform::GameObject* o = e.Find(name)) e.Destroy(o);
  e.LoadSceneAsync("01-LoadingScene");
}

}  // namespace wr::match
