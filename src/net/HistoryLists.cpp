/*
 * Builds a history entry from six strings and adds it at the end of the list; entries already
 * there stay.
 */
#include "net/HistoryLists.h"

namespace wr::net {

void HistoryLists::SetList(const std::string& OpponentUserId, const std::string& OpponentName,
                           const std::string& OpponentAvatar, const std::string& level, const std::string& matchAnswer,
                           const std::string& matchStatus) {
  // Filled by name: the parameters put level before matchAnswer, while History declares it last.
  History h;
  h.OpponentUserId = OpponentUserId;
  h.OpponentName = OpponentName;
  h.OpponentAvatar = OpponentAvatar;
  h.level = level;
  h.matchAnswer = matchAnswer;
  h.matchStatus = matchStatus;
  histories.push_back(std::move(h));
}

}  // namespace wr::net
