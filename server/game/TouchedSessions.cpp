/*
 * Keeps each session once, by a linear search that compares pointers, and flushes them when the
 * list is destroyed.
 */
#include "game/TouchedSessions.h"

#include <algorithm>

#include "game/PlayerSession.h"

namespace wrs {

TouchedSessions::~TouchedSessions() {
  for (auto& s : list_) s->Flush();
}

void TouchedSessions::Add(const std::shared_ptr<PlayerSession>& session) {
  if (std::find(list_.begin(), list_.end(), session) == list_.end()) list_.push_back(session);
}

}  // namespace wrs
