#pragma once
// The object templates of the long-lived objects.
//
//   "Gamemanager": NetHandler (added disabled: the watchdog enables it when the network
//                  is reachable), userInfo, leaderboards, HistoryLists, News,
//                  AvatarsStatus, CheckInternetConnection, the ad coordinator AdAdmin
//                  with its adapters AdiveryHandler and TapsellManager, the push
//                  wrapper Chabok
//   "socket":      SocketHandler and its dispatcher WebsocktResposeAction

#include "platform/GameObject.h"
#include "scenes/Scenes.h"

namespace wr::scenes {

void RegisterTemplates(platform::Engine& engine, const SceneContext& context);

// The ad coordinator and its two adapters, set up from the settings, on a game manager.
void AddAdAdapters(platform::GameObject& gm, const ads::AdSettings& settings);

}  // namespace wr::scenes
