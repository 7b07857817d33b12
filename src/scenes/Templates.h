#pragma once
// The object templates of the long-lived objects.
//
//   "Gamemanager": NetHandler (added disabled: the watchdog enables it when the network
//                  is reachable), userInfo, leaderboards, HistoryLists, News,
//                  AvatarsStatus, CheckInternetConnection
//   "socket":      SocketHandler and its dispatcher WebsocktResposeAction

#include "scenes/Scenes.h"

namespace wr::scenes {

void RegisterTemplates(platform::Engine& engine, const SceneContext& context);

}  // namespace wr::scenes
