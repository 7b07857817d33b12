#pragma once
// Every scene and object template of the game, registered with an engine.

#include <filesystem>
#include <functional>
#include <string>

#include "ads/AdSettings.h"
#include "match/LinkTransport.h"
#include "net/HttpRequest.h"
#include "tracking/TrackingSettings.h"

namespace wr::platform {
class Engine;
}

namespace wr::scenes {

// What the scenes and templates need from the program's settings.
struct SceneContext {
  std::string serverAddress;  // the HTTP API base address, ending in "/"
  std::string host;           // "host:port" of the match link
  std::string caFile;         // PEM file of the CA to trust; empty: the system store
  std::string storeWebHost;   // the store's web host for the update page
  int avatarCount = 24;       // entries of the avatar catalogue
  int httpWorkers = 3;        // worker threads of the HTTP client
  ads::AdSettings ads;        // the ad networks and their desktop stand-ins
  tracking::TrackingSettings tracking;
  std::filesystem::path trackingFile;  // JSON lines of the push and analytics calls; empty: none
  // Tests that script the server: the HTTP requests answered in-process instead of sent,
  // and the match link's transports. Unset: the network.
  std::function<void(const net::HttpRequest&, net::HttpCompletion)> requestSink;
  match::TransportFactory linkTransports;
};

// Seconds of every panel and scene transition of the menus (the screens' AnimTime).
inline constexpr float kAnimTime = 0.3f;

// Registers the templates ("Gamemanager", "socket") and every scene.
void RegisterAll(platform::Engine& engine, const SceneContext& context);

}  // namespace wr::scenes
