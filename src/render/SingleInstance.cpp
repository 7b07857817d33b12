#include "render/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/Log.h"
#include "platform/ReadableWake.h"

namespace wr::render {

namespace {

constexpr std::size_t kMaxLink = 2048;

// False for an empty path or one without room for its ending zero, which the memset supplies: with
// 108 bytes in sun_path, 107 characters fit and 108 do not.
bool MakeAddress(const std::string& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size());
  return true;
}

// The socket file must be ours: a socket owned by this user, not a link planted by another.
bool OwnedSocket(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return false;
  return S_ISSOCK(st.st_mode) && st.st_uid == getuid();
}

bool SamePeerUser(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == getuid();
}

}  // namespace

bool IsGameLink(const std::string& url) {
  if (url.size() > kMaxLink || url.rfind("wordrace:", 0) != 0) return false;
  for (char c : url)
    if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7E) return false;
  return true;
}

std::string SingleInstance::DefaultSocketPath() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // A socket path has to fit sockaddr_un (108 bytes on Linux).
  if (runtime && runtime[0] == '/' && std::strlen(runtime) + 15 < sizeof(sockaddr_un::sun_path))
    return std::string(runtime) + "/wordrace.sock";
  return "/tmp/wordrace-" + std::to_string(getuid()) + ".sock";
}

SingleInstance::SingleInstance(std::string socketPath) : path_(std::move(socketPath)) {}

SingleInstance::~SingleInstance() {
  wake_.reset();  // its thread watches the listening socket
  for (auto& p : pending_) close(p.fd);
  if (listenFd_ >= 0) {
    close(listenFd_);
    unlink(path_.c_str());
  }
  if (lockFd_ >= 0) close(lockFd_);
}

bool SingleInstance::Acquire() {
  if (listenFd_ >= 0) return true;
  sockaddr_un addr;
  if (!MakeAddress(path_, addr)) return false;
  const std::string lockPath = path_ + ".lock";
  lockFd_ = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lockFd_ < 0) {
    platform::Log::Warn("cannot open the instance lock " + lockPath + ": " + std::strerror(errno));
    return false;
  }
  struct stat st {};
  if (fstat(lockFd_, &st) != 0 || st.st_uid != getuid() || flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    close(lockFd_);
    lockFd_ = -1;
    return false;
  }
  // We hold the lock: whatever socket file is left belongs to a finished run.
  struct stat old {};
  if (lstat(path_.c_str(), &old) == 0) {
    if (!OwnedSocket(path_)) {
      platform::Log::Warn("refusing the instance socket path " + path_ + ": not this user's socket");
      return false;
    }
    unlink(path_.c_str());
  }
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // Created with no access for others, then set to exactly 0600.
  const mode_t oldMask = umask(0177);
  const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  umask(oldMask);
  if (!bound || chmod(path_.c_str(), 0600) != 0 || listen(fd, 8) != 0) {
    platform::Log::Warn("cannot listen on " + path_ + ": " + std::strerror(errno));
    close(fd);
    return false;
  }
  listenFd_ = fd;
  wake_ = std::make_unique<platform::ReadableWake>(listenFd_);
  return true;
}

std::vector<std::string> SingleInstance::Poll() {
  std::vector<std::string> links;
  if (listenFd_ < 0) return links;
  const auto now = std::chrono::steady_clock::now();
  while (true) {
    const int c = accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (c < 0) break;
    if (!SamePeerUser(c)) {
      close(c);
      continue;
    }
    pending_.push_back({c, {}, now});
  }
  if (wake_) wake_->Rearm();
  for (std::size_t i = 0; i < pending_.size();) {
    Pending& p = pending_[i];
    bool done = false, drop = false;
    char buf[512];
    while (true) {
      const ssize_t n = read(p.fd, buf, sizeof buf);
      if (n > 0) {
        p.data.append(buf, static_cast<std::size_t>(n));
        if (p.data.size() > kMaxLink + 1) {
          drop = true;
          break;
        }
        continue;
      }
      if (n == 0)
        done = true;
      else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
        drop = true;
      break;
    }
    if (!done && !drop && now - p.since > std::chrono::seconds(2)) drop = true;
    if (done || drop) {
      if (done) {
        while (!p.data.empty() && (p.data.back() == '\n' || p.data.back() == '\r')) p.data.pop_back();
        if (IsGameLink(p.data))
          links.push_back(p.data);
        else
          platform::Log::Warn("ignored a message on the instance socket that is not a game link");
      }
      close(p.fd);
      pending_.erase(pending_.begin() + static_cast<long>(i));
      continue;
    }
    ++i;
  }
  return links;
}

// True means that the bytes were written, not that the other side took the link. A failed connect
// is retried, a write cut short is not. The deadline is checked after an attempt, so a wait of
// zero still tries once.
bool SingleInstance::SendLink(const std::string& socketPath, const std::string& url, std::chrono::milliseconds wait) {
  if (!IsGameLink(url)) return false;
  sockaddr_un addr;
  if (!MakeAddress(socketPath, addr)) return false;
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (true) {
    if (OwnedSocket(socketPath)) {
      const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (fd < 0) return false;
      if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        std::size_t sent = 0;
        while (sent < url.size()) {
          // Without MSG_NOSIGNAL, a receiver that closed early could end this process with
          // SIGPIPE.
          const ssize_t n = send(fd, url.data() + sent, url.size() - sent, MSG_NOSIGNAL);
          if (n <= 0) break;
          sent += static_cast<std::size_t>(n);
        }
        close(fd);
        return sent == url.size();
      }
      close(fd);
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace wr::render
