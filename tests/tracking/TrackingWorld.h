#pragma once
// The HTTP client's test world (requests kept, answered by the test) with the desktop
// push and analytics services recording into a JSON-lines file of a temporary folder.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "net/NetFixture.h"
#include "platform/Json.h"
#include "platform/JsonText.h"
#include "support/TempDir.h"
#include "tracking/CallRecorder.h"
#include "tracking/Chabok.h"
#include "tracking/DesktopAnalytics.h"
#include "tracking/DesktopPush.h"
#include "names/Names.h"

namespace wr::tracking::testing {

class TrackingWorld {
public:
  TrackingWorld() : file(dir.path() / "tracking.jsonl"), recorder(std::make_shared<CallRecorder>(file)) {
    platform::Engine& e = w.h.engine();
    e.DontDestroyOnLoad(e.Instantiate(
        [&](platform::GameObject& o) {
          o.AddComponent<DesktopPush>(recorder, "app-1");
          o.AddComponent<DesktopAnalytics>(recorder, "game-key", "");
        },
        names::object::TrackingServices));
  }

  // A game manager as the loading scene makes it, with the push wrapper; started.
  Chabok& MakeGameManager() {
    w.MakeGameManager();
    Chabok& chabok = w.gm()->AddComponent<Chabok>();
    w.h.Frame();
    return chabok;
  }
  void ProfileAnswer(const std::string& id) {
    w.net().GetUserInfo();
    w.Answer("GET api/account", 200,
             R"({"id":")" + id + R"(","name":"Sara","gold":1,"tag":7,"level":1,"mwin":0,"mloss":0})");
  }
  // Every record written so far.
  std::vector<platform::Json> Records() {
    recorder->Flush();
    std::vector<platform::Json> records;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
      auto parsed = platform::ParseJson(line);
      records.push_back(parsed ? *parsed : platform::Json("not JSON: " + line));
    }
    return records;
  }
  // "service call value" of each record, for comparisons.
  std::vector<std::string> Calls() {
    std::vector<std::string> calls;
    for (auto& r : Records()) {
      std::string line = r.value("service", "") + " " + r.value("call", "");
      for (const char* key : {"userId", "tag", "name", "eventId"})
        if (r.contains(key)) line += " " + r[key].get<std::string>();
      if (r.contains("value")) line += " " + r["value"].dump();
      calls.push_back(line);
    }
    return calls;
  }

  nettest::NetWorld w;
  wr::testing::TempDir dir{"wr-tracking"};
  std::filesystem::path file;
  std::shared_ptr<CallRecorder> recorder;
};

}  // namespace wr::tracking::testing
