#include "platform/DeviceBridge.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <thread>

#include "platform/Log.h"

extern char** environ;

namespace wr::platform {

void DeviceBridge::DeliverDeepLink(const std::string& url) {
  // Copy first: a listener may register another.
  auto listeners = listeners_;
  // A listener registered during this loop is not in the copy and first hears the next link.
  for (auto& l : listeners) l(url);
}

bool IsWebAddress(const std::string& url) {
  auto starts = [&](std::string_view p) {
    if (url.size() < p.size()) return false;
    for (size_t i = 0; i < p.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
    return true;
  };
  return (starts("http://") || starts("https://")) &&
         url.find_first_of(std::string_view("\0\r\n", 3)) == std::string::npos;
}

DesktopDeviceBridge::DesktopDeviceBridge(int versionCode, std::string startAddress, std::string opener)
    : versionCode_(versionCode), startAddress_(std::move(startAddress)), opener_(std::move(opener)) {}

Reachability DesktopDeviceBridge::NetworkReachability() const {
  // A forced state wins over the real interfaces until it is reset to nullopt.
  if (forced_) return *forced_ ? Reachability::ViaLocalArea : Reachability::NotReachable;
  return interfaces_.AnyUp() ? Reachability::ViaLocalArea : Reachability::NotReachable;
}

bool DesktopDeviceBridge::OpenAddress(const std::string& url) {
  if (!IsWebAddress(url)) {
    Log::Warn("refused to open a non-web address");
    return false;
  }
  // The opener gets the address as one argument; no shell ever sees it.
  std::string program = opener_;
  // argv takes pointers to writable characters, hence the local copies.
  std::string arg = url;
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  // The result is an error number, and 0 only means that the opener started; how it ends is not
  // reported to the caller.
  int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    Log::Warn("could not start the address opener " + program);
    return false;
  }
  // Reap it in the background so no zombie stays behind.
  std::thread([pid] {
    int status = 0;
    // waitpid blocks until the opener exits, so it must not run on the calling thread.
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

bool DesktopDeviceBridge::SendIntent(const Intent& intent) {
  // The desktop has no intents; a view intent with a web address opens it.
  return OpenAddress(intent.data);
}

bool DesktopDeviceBridge::CopyText(const std::string& text) {
  if (clipboard_.copy) return clipboard_.copy(text);
  // This text is not handed over when the window's clipboard takes its place later.
  ownClipboard_ = text;
  return true;
}

std::string DesktopDeviceBridge::ClipboardText() const { return clipboard_.read ? clipboard_.read() : ownClipboard_; }

bool FakeDeviceBridge::CopyText(const std::string& text) {
  if (!clipboardWorks) return false;
  clipboard = text;
  return true;
}

bool FakeDeviceBridge::OpenAddress(const std::string& url) {
  if (!IsWebAddress(url)) return false;
  opened.push_back(url);
  return addressesOpen;
}

bool FakeDeviceBridge::SendIntent(const Intent& intent) {
  // The intent is recorded before the answer, so refused ones show up in tests too.
  intents.push_back(intent);
  return intentsTaken;
}

}  // namespace wr::platform
