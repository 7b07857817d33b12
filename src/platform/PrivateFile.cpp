#include "platform/PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

}  // namespace wr::platform
