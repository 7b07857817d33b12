#include "match/StompMessage.h"

namespace wr::match {

namespace {
const std::string kEmpty;
}

const StompHeaders::Entry* StompHeaders::FindEntry(std::string_view name) const {
  for (const Entry& e : entries_)
    if (e.first == name) return &e;
  return nullptr;
}

const std::string& StompHeaders::Get(std::string_view name) const {
  const Entry* e = FindEntry(name);
  return e ? e->second : kEmpty;
}

void StompHeaders::Set(std::string_view name, std::string value) {
  for (Entry& e : entries_) {
    if (e.first == name) {
      e.second = std::move(value);
      return;
    }
  }
  entries_.emplace_back(std::string(name), std::move(value));
}

StompMessage::StompMessage(std::string command) : Command(std::move(command)) {}

StompMessage::StompMessage(std::string command, std::string body)
    : Command(std::move(command)), Body(std::move(body)) {}

StompMessage::StompMessage(std::string command, std::string body, StompHeaders&& headers)
    : Command(std::move(command)), Body(std::move(body)), Headers(std::move(headers)) {}

}  // namespace wr::match
