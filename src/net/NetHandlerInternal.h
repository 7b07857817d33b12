#pragma once
// Shared by the NetHandler translation units only.

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "net/NetHandler.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace wr::net {

inline constexpr char kJson[] = "application/json; charset=utf-8";
inline constexpr char kText[] = "text/plain; charset=utf-8";

template <class T>
T* NetHandler::Screen(const char* objectName) const {
  return engine().FindComponent<T>(objectName);
}

// A record store on the game manager's object; its absence is a fault of the object.
template <class T>
T& Store(const platform::GameObject& object) {
  auto* store = object.GetComponent<T>();
  if (!store) throw std::logic_error("a record store is missing on this object");
  return *store;
}

// Runs one answer's reading; a missing key or a value that does not convert (or any
// other surprise in the body) abandons it there: what was done stands, nothing more
// happens, no panel opens. Returns false when abandoned.
template <class F>
bool ReadAnswer(const char* what, F&& read) {
  try {
    std::forward<F>(read)();
    return true;
  } catch (const std::exception& e) {
    platform::Log::Warn(std::string(what) + " answer abandoned: " + e.what());
    return false;
  }
}

}  // namespace wr::net
