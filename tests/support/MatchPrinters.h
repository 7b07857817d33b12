#pragma once
// How GoogleTest prints the match link's records in a failed comparison. A match state
// shows only the fields that differ from a fresh record, so two states side by side show
// their difference. Found by argument-dependent lookup; include before comparing.

#include <ostream>

#include "match/MatchState.h"
#include "match/OtherPlayerInfo.h"
#include "match/Rows.h"
#include "match/StompMessage.h"

namespace wr::match {

void PrintTo(const Rows& rows, std::ostream* os);
void PrintTo(const OtherPlayerInfo& p, std::ostream* os);
void PrintTo(const MatchState& s, std::ostream* os);
void PrintTo(const StompHeaders& h, std::ostream* os);
void PrintTo(const StompMessage::HeaderRef& h, std::ostream* os);
void PrintTo(const StompMessage& m, std::ostream* os);

}  // namespace wr::match
