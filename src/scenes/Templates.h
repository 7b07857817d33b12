#pragma once
// The object templates of the long-lived objects.
//
//   "Gamemanager": NetHandler (added disabled: the watchdog enables it when the network
//                  is reachable), userInfo, leaderboards, HistoryLists, News,
//                  AvatarsStatus, CheckInternetConnection, the ad coordinator AdAdmin
//                  with its adapters AdiveryHandler and TapsellManager, the push
//                  wrapper Chabok
//   "socket":      SocketHandler and its dispatcher WebsocktResposeAction

#include "scenes/Scenes.h"

namespace wr::scenes {

void RegisterTemplates(platform::Engine& engine, const SceneContext& context);

}  // namespace wr::scenes
