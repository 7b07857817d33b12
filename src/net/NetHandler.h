#pragma once
// The HTTP API client of the game server on "Gamemanager": the start-up handshake, every
// endpoint, and the routing of failed answers to the active scene's error panel. Every
// answer handler runs on the main thread, in the after-frame phase.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "match/MatchSeams.h"
#include "names/Names.h"
#include "net/HttpClient.h"
#include "net/NetOptions.h"
#include "platform/Clock.h"
#include "platform/Component.h"
#include "platform/Json.h"

namespace wr::net {

class userInfo;

class NetHandler : public platform::Component, public match::MatchApi {
public:
  explicit NetHandler(NetOptions options);
  ~NetHandler() override;

  platform::Json response;   // the parsed body of the latest answer
  platform::Json response1;  // a JSON value parsed out of a text inside `response`
  std::string ServerAddress;
  std::optional<HttpHeaders> header;  // absent until a token is stored
  std::shared_ptr<HttpClient> client;
  std::string sceneName;
  platform::WallTime ReqTime{};
  platform::WallTime ResTime{};

  // Start-up and the client.
  void SetHttpeClient();
  void launch();
  int getBundelInt() const;
  int getSDKInt() const;
  void OpenErrorconnection() override;
  platform::Sequence ChangeScene(std::string sceneName);

  // Account.
  void RegisterGuest();
  void GetUserInfo() override;
  void SetUserDisplayName(const std::string& DisplayName);
  void SetRegisterGmail(const std::string& authCode);

  // Settings.
  void SetLeaugeInfo();

  // Records.
  void GetOtheruserProfile(const std::string& id);
  void Bestuserweekly();
  void BestAllUser();
  void History();
  void NotifHistory();
  void ClearNotifHistory();
  void GetNews();

  // Avatars.
  void AvatarList();
  void ChangeAvatar(int id);
  void UnlockAvatar(int id);

  // Answer handlers, each called with the status and body of its request's answer.
  void LaunchAnswer(const HttpResponse& answer);
  void RegisterAnswer(const HttpResponse& answer);
  void UserInfoAnswer(const HttpResponse& answer);
  void DisplayNameAnswer(const HttpResponse& answer, const std::string& requestedName);
  void GmailAnswer(const HttpResponse& answer);
  void SettingsAnswer(const HttpResponse& answer);
  void OtherProfileAnswer(const HttpResponse& answer);
  void WeeklyAnswer(const HttpResponse& answer);
  void AllTimeAnswer(const HttpResponse& answer);
  void HistoryAnswer(const HttpResponse& answer);
  void NotifAnswer(const HttpResponse& answer);
  void ClearNotifAnswer(const HttpResponse& answer);
  void NewsAnswer(const HttpResponse& answer);
  void AvatarListAnswer(const HttpResponse& answer);
  void ChangeAvatarAnswer(const HttpResponse& answer, int id);
  void UnlockAvatarAnswer(const HttpResponse& answer, int id);

  // Requests go to `sink` instead of the HTTP client (tests, fuzzing, benchmarks).
  using RequestSink = std::function<void(const HttpRequest&, HttpCompletion)>;
  void SetRequestSink(RequestSink sink) { sink_ = std::move(sink); }

  // Runs the queued completions of every client, the current one last.
  void DrainCompletions();
  // Clients replaced by SetHttpeClient whose requests have not all been handled yet.
  std::size_t RetiredClients() const { return retired_.size(); }

  int AfterFrameOrder() const override { return names::afterFrame::HttpAnswers; }

protected:
  void OnCreate() override;
  void OnFirstShow() override;
  void OnAfterFrame() override;
  // Answers come with a wake of the frame loop: no frames of its own.
  double SecondsUntilFrameWork() const override { return kNoFrameWork; }

private:
  void Send(std::string method, std::string path, std::string body, std::string contentType, HttpCompletion done);
  void Send(std::string method, std::string path, std::string body, std::string contentType,
            void (NetHandler::*handler)(const HttpResponse&));
  void ParseResponse(const std::string& body);
  void LeaderboardAnswer(const HttpResponse& answer, bool weekly);
  userInfo& Profile() const;
  template <class T>
  T* Screen(const char* objectName) const;

  NetOptions options_;
  RequestSink sink_;
  std::shared_ptr<ConnectionPool> connections_;  // shared by every client of this handler
  std::vector<std::shared_ptr<HttpClient>> retired_;
  std::set<int> unlocking_;  // avatars whose purchase is on its way
};

// The user id as one path segment: everything but letters, digits, "-", "_" and "~" is
// percent-encoded, so an id cannot change the path or add a query.
std::string EncodePathSegment(const std::string& text);

}  // namespace wr::net
