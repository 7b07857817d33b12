#pragma once
// The received frames the decode benchmarks read: a MESSAGE frame with the headers the
// server sends, carrying a "submitted" row (own and rival) or a "provideMatch" of a match
// some rows in on both sides (ten by default).

#include <string>

namespace wr::bench {

inline const std::string kUser = "5f0c2a9e-61d4-4c1b-9a7e-3b2d8c4e1f70";

inline std::string MessageFrame(const std::string& body) {
  using namespace std::string_literals;
  return "MESSAGE\ndestination:/user/" + kUser +
         "/queue/match\nsubscription:8d1e4f3a-0b6c-4d2e-9f7a-1c3b5e7d9f20\nmessage-id:t1c2d3-17\n"
         "content-type:application/json\n\n" +
         body + "\0"s;
}

inline std::string OwnSubmitted() { return MessageFrame(R"({"event":"submitted","me":true,"entity":[2,1,0,0,2]})"); }
inline std::string RivalSubmitted() { return MessageFrame(R"({"event":"submitted","me":false,"entity":[0,1,2,1,0]})"); }

inline std::string ProvideMatch(int rows = 10) {
  std::string matrix = "[";
  for (int r = 0; r < rows; ++r) matrix += std::string(r ? "," : "") + "[0,1,2,1,0]";
  matrix += "]";
  return MessageFrame(
      R"({"event":"provideMatch","match":{"id":"0a7d3c1e-5b2f-4e8a-9c6d-1f3e5a7b9c2d","matchType":1,)"
      R"("createdDate":"2024-05-07T10:00:00.1234567+03:30","players":[)"
      R"({"user":{"id":")" +
      kUser +
      R"(","name":"بازیکن یک","tag":"3kq9z1","level":12,)"
      R"("loss":40,"win":61,"avatar":7},"matrix":)" +
      matrix +
      R"(},{"user":{"id":"9b8a7c6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d","name":"رقیب","tag":"1x2y3z","level":"9",)"
      R"("loss":"12","win":"30","avatar":"3"},"matrix":)" +
      matrix + "}]}}");
}

}  // namespace wr::bench
