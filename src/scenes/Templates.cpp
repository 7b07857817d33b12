#include "scenes/Templates.h"

#include "ads/AdAdmin.h"
#include "ads/AdiveryHandler.h"
#include "ads/TapsellManager.h"
#include "match/CheckInternetConnection.h"
#include "match/SocketHandler.h"
#include "match/WebsocktResposeAction.h"
#include "names/Names.h"
#include "net/AvatarsStatus.h"
#include "net/HistoryLists.h"
#include "net/NetHandler.h"
#include "net/News.h"
#include "net/leaderboards.h"
#include "net/userInfo.h"
#include "platform/Engine.h"
#include "tracking/Chabok.h"

namespace wr::scenes {

// Adds both adapters whichever agency is set. The ids are written after AddComponent returns, so
// code that runs inside AddComponent doesn't see them yet.
void AddAdAdapters(platform::GameObject& gm, const ads::AdSettings& settings) {
  gm.AddComponent<ads::AdAdmin>().Agency = settings.agency;
  auto& adivery = gm.AddComponent<ads::AdiveryHandler>();
  adivery.AppId = settings.adiveryAppId;
  adivery.Reward = settings.adiveryReward;
  adivery.interstital = settings.adiveryInterstital;
  auto& tapsell = gm.AddComponent<ads::TapsellManager>();
  tapsell.AppKey = settings.tapsellKey;
  tapsell.ShowAppKey = settings.tapsellShowKey;
  tapsell.Reward = settings.tapsellReward;
  tapsell.interstital = settings.tapsellInterstital;
  tapsell.Banner = settings.tapsellBanner;
}

void RegisterTemplates(platform::Engine& engine, const SceneContext& context) {
  engine.RegisterTemplate(names::object::Gamemanager, [context](platform::GameObject& gm) {
    net::NetOptions options;
    options.ServerAddress = context.serverAddress;
    options.caFile = context.caFile;
    options.workers = context.httpWorkers;
    auto& api = gm.AddComponent<net::NetHandler>(options);
    api.SetEnabled(false);
    if (context.requestSink) api.SetRequestSink(context.requestSink);
    gm.AddComponent<net::userInfo>();
    gm.AddComponent<net::leaderboards>();
    gm.AddComponent<net::HistoryLists>();
    gm.AddComponent<net::News>();
    gm.AddComponent<net::AvatarsStatus>(static_cast<std::size_t>(context.avatarCount > 0 ? context.avatarCount : 1));
    gm.AddComponent<match::CheckInternetConnection>();
    AddAdAdapters(gm, context.ads);
    gm.AddComponent<tracking::Chabok>();
  });
  engine.RegisterTemplate(names::object::socket, [context](platform::GameObject& socket) {
    match::LinkOptions options;
    options.host = context.host;
    options.caFile = context.caFile;
    auto& link = context.linkTransports ? socket.AddComponent<match::SocketHandler>(options, context.linkTransports)
                                        : socket.AddComponent<match::SocketHandler>(options);
    auto& dispatcher = socket.AddComponent<match::WebsocktResposeAction>();
    dispatcher.socket = &link;
  });
}

}  // namespace wr::scenes
