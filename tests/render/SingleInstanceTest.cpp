/*
 * Exercises the hand-over of a game link from a second start to the running game, using real Unix
 * sockets in temporary folders. Acquire makes an instance the owner of a socket path, SendLink
 * delivers a link to that path, and the owner collects it with Poll. Links are filtered on both
 * sides, so one test writes to the socket directly to reach the receiver's filter.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "render/SingleInstance.h"
#include "support/TempDir.h"

namespace wr::render {
namespace {

using namespace std::chrono_literals;

TEST(SingleInstance, OnlyGameLinksAreAccepted) {
  struct Case {
    const char* name;
    std::string url;
    bool ok;
  };
  // The refused newline and space cases have the right scheme, so a correct start alone must not
  // be enough.
  const Case cases[] = {
      {"login link", "wordrace://login?code=abc123", true},
      {"other scheme", "https://example.org", false},
      {"scheme must start the text", " wordrace://x", false},
      {"control character", "wordrace://x\ny", false},
      {"space", "wordrace://x y", false},
      {"too long", "wordrace:" + std::string(3000, 'a'), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsGameLink(c.url), c.ok);
  }
}

TEST(SingleInstance, SocketPathComesFromTheRuntimeFolderWhenItFits) {
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  // Copied because the setenv calls below may invalidate the pointer from getenv; afterwards saved
  // only tells whether the variable was set.
  const std::string keep = saved ? saved : "";
  struct Case {
    const char* name;
    std::string runtime;
    bool inRuntime;
  };
  // The last folder is 121 characters long, more than the 108 bytes Linux allows for a socket
  // address. The fallback name carries the user id, so users sharing /tmp get different paths.
  const Case cases[] = {
      {"runtime folder", "/run/user/1000", true},
      {"relative runtime folder is not trusted", "run/user", false},
      {"too long for a socket address", "/" + std::string(120, 'r'), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setenv("XDG_RUNTIME_DIR", c.runtime.c_str(), 1);
    const std::string path = SingleInstance::DefaultSocketPath();
    if (c.inRuntime)
      EXPECT_EQ(path, c.runtime + "/wordrace.sock");
    else
      EXPECT_EQ(path, "/tmp/wordrace-" + std::to_string(getuid()) + ".sock");
  }
  if (saved)
    setenv("XDG_RUNTIME_DIR", keep.c_str(), 1);
  else
    unsetenv("XDG_RUNTIME_DIR");
}

TEST(SingleInstance, SecondStartHandsItsLinkToTheFirst) {
  testing::TempDir dir;
  const std::string path = (dir.path() / "wordrace.sock").string();
  SingleInstance first(path);
  ASSERT_TRUE(first.Acquire());
  struct stat st {};
  // lstat looks at the entry itself, so a symbolic link to a socket would not pass.
  ASSERT_EQ(lstat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  SingleInstance second(path);
  EXPECT_FALSE(second.Acquire());
  EXPECT_TRUE(SingleInstance::SendLink(path, "wordrace://login?code=42", 0ms));
  EXPECT_FALSE(SingleInstance::SendLink(path, "https://example.org", 0ms));
  // Only the accepted link arrives, and the empty second Poll shows that a link is handed out
  // once.
  EXPECT_EQ(first.Poll(), std::vector<std::string>{"wordrace://login?code=42"});
  EXPECT_TRUE(first.Poll().empty());
}

TEST(SingleInstance, ARawMessageThatIsNotAGameLinkIsDropped) {
  testing::TempDir dir;
  const std::string path = (dir.path() / "s.sock").string();
  SingleInstance first(path);
  ASSERT_TRUE(first.Acquire());
  // SendLink would refuse this text itself, so a plain socket is used to get it as far as Poll.
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  const char msg[] = "file:///etc/passwd";
  ASSERT_EQ(write(fd, msg, sizeof msg - 1), static_cast<ssize_t>(sizeof msg - 1));
  // The connection and its bytes stay queued in the kernel after the close, so Poll can still read
  // them and sees the end of the message.
  close(fd);
  EXPECT_TRUE(first.Poll().empty());
}

TEST(SingleInstance, AStaleSocketIsReplacedAndAPlantedFileRefused) {
  testing::TempDir dir;
  const std::string path = (dir.path() / "w.sock").string();
  {
    // Leaving this block must remove the socket file, since the bind below fails if the path still
    // exists.
    SingleInstance crashed(path);
    ASSERT_TRUE(crashed.Acquire());
  }
  // A socket file left behind by a run that ended without cleaning up.
  {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // Closing a bound socket does not delete its file, so the path remains with nobody listening;
    // the next Acquire has to recognise that and take it over.
    close(fd);
  }
  {
    SingleInstance next(path);
    EXPECT_TRUE(next.Acquire());
    EXPECT_TRUE(SingleInstance::SendLink(path, "wordrace://a", 0ms));
    EXPECT_EQ(next.Poll().size(), 1u);
  }
  // A plain file where the socket should be is not ours to remove or to write to.
  std::ofstream(path) << "not a socket";
  // The plain file could be created because next removed its socket on leaving its block.
  SingleInstance planted(path);
  EXPECT_FALSE(planted.Acquire());
  EXPECT_FALSE(SingleInstance::SendLink(path, "wordrace://a", 0ms));
}

}  // namespace
}  // namespace wr::render
