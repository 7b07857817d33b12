#include "platform/PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace wr::platform {

bool MakeUserOnly(const std::filesystem::path& file, bool create) {
  // Created with the mode itself, so that the file is never visible with wider rights.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | (create ? O_CREAT : 0), 0600);
  if (fd < 0) return !create && errno == ENOENT;
  const bool ok = ::fchmod(fd, 0600) == 0;
  const int error = errno;
  ::close(fd);
  errno = error;
  return ok;
}

bool EnsurePrivateFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  if (folder.has_parent_path()) std::filesystem::create_directories(folder.parent_path(), ec);
  if (ec) {
    errno = ec.value();
    return false;
  }
  // Made with the mode itself (the umask only takes rights away), so never open to others.
  if (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode)) {
      errno = ENOTDIR;
      return false;
    }
    return true;
  }
  return false;
}

bool MakeUserOnlyFolder(const std::filesystem::path& folder) {
  if (!EnsurePrivateFolder(folder)) return false;
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fchmod(fd, 0700) == 0;
  const int error = errno;
  ::close(fd);
  errno = error;
  return ok;
}

}  // namespace wr::platform
