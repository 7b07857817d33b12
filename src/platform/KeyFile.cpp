#include "platform/KeyFile.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/Log.h"

namespace wr::platform {
namespace {

void SyncFolder(const std::filesystem::path& file) {
  const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  ::fsync(dir);
  ::close(dir);
}

}  // namespace

KeyLookup KeyFile::Load() const {
  KeyLookup found;
  struct stat st {};
  if (::lstat(path_.c_str(), &st) != 0) {
    found.state = errno == ENOENT ? KeyLookup::State::Missing : KeyLookup::State::Unusable;
    return found;
  }
  found.state = KeyLookup::State::Unusable;  // until a whole key is read
  if (!S_ISREG(st.st_mode)) return found;    // a link is never followed
  const int fd = ::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return found;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == static_cast<off_t>(found.key.size()) &&
            ::read(fd, found.key.data(), found.key.size()) == static_cast<ssize_t>(found.key.size());
  if (ok && (st.st_mode & 077) != 0) {
    Log::Warn("the preference key file was readable by others; restricting it to the user");
    ok = ::fchmod(fd, 0600) == 0;
  }
  ::close(fd);
  if (!ok) {
    OPENSSL_cleanse(found.key.data(), found.key.size());
    return found;
  }
  found.state = KeyLookup::State::Found;
  return found;
}

void KeyFile::Save(const SecretBox::Key& key) const {
  const std::filesystem::path temp = path_.string() + ".tmp";
  ::unlink(temp.c_str());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "create the key file");
  const bool written = ::fchmod(fd, 0600) == 0 &&
                       ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
  ::close(fd);
  // Renamed only where nothing is: a file that is there (damaged or not) was set aside.
  if (!written || ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path_.c_str(), RENAME_NOREPLACE) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    throw std::system_error(error, std::generic_category(), "write the key file");
  }
  SyncFolder(path_);
}

bool KeyFile::SetAside() const {
  struct stat st {};
  if (::lstat(path_.c_str(), &st) != 0) return errno == ENOENT;
  for (int n = 0; n < 1000; ++n) {
    const std::string aside = path_.string() + ".unusable" + (n == 0 ? std::string() : "." + std::to_string(n));
    if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
      Log::Warn("the unusable preference key file was kept as " + std::filesystem::path(aside).filename().string());
      SyncFolder(path_);
      return true;
    }
    if (errno != EEXIST) break;
  }
  Log::Error("the unusable preference key file could not be set aside");
  return false;
}

void KeyFile::Remove() const {
  if (::unlink(path_.c_str()) == 0) SyncFolder(path_);
}

}  // namespace wr::platform
