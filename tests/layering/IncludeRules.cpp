/*
 * Decides from paths alone whether one file may include another, and gathers the includes to be
 * judged. SourceFiles lists the files, IncludesOf reads one line by line and resolves each quoted
 * name to a repository path, and Refusal applies the rules for the side of the tree the including
 * file is in. Refusal never opens a file, so it can be tried on invented paths; what it needs to
 * know about a target's content comes in the targetStandalone flag. An empty string means
 * "allowed" throughout.
 */
#include "IncludeRules.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string_view>

namespace wr::layering {
namespace {

namespace fs = std::filesystem;

// The client folders and what each may include besides itself: names at the bottom, then
// platform, the match link, the HTTP API, the screen folders, the scene builders, the front
// end, and the program on top. Among the screen folders, menu is lowest (it holds the seams
// the others implement), avatars serve the board, and tracking builds on ads.
const std::map<std::string, std::set<std::string, std::less<>>, std::less<>>& ClientFolders() {
  // Each row must spell out every permitted folder, because nothing is inherited from the folders
  // it names: render may include platform but not match. A new folder needs its own row and an
  // entry in each row allowed to use it. The std::less<> comparator lets a string_view be looked
  // up without making a string.
  static const std::map<std::string, std::set<std::string, std::less<>>, std::less<>> folders = {
      {"names", {}},
      {"platform", {"names"}},
      {"match", {"names", "platform"}},
      {"net", {"names", "platform", "match"}},
      {"menu", {"names", "platform", "match", "net"}},
      {"avatars", {"names", "platform", "match", "net", "menu"}},
      {"board", {"names", "platform", "match", "net", "menu", "avatars"}},
      {"tutorial", {"names", "platform", "match", "net", "menu", "avatars", "board"}},
      {"ads", {"names", "platform", "match", "net", "menu"}},
      {"tracking", {"names", "platform", "match", "net", "menu", "ads"}},
      {"scenes",
       {"names", "platform", "match", "net", "menu", "avatars", "board", "tutorial", "ads", "tracking"}},
      {"render", {"names", "platform"}},
      {"app",
       {"names", "platform", "match", "net", "menu", "avatars", "board", "tutorial", "ads", "tracking", "scenes",
        "render"}},
  };
  return folders;
}

// The server's match side knows nothing of sockets and storage; its core sees the match
// side only through the port interfaces.
constexpr std::string_view kServerPorts = "server/game/GamePorts.h";

// The returned views point into the argument, which must outlive them. For "src/net/A.h" the parts
// start at 0, 4 and 8; the next start, 12, is past the size of 11 and ends the loop. An empty path
// gives one empty part, so the result is never empty.
std::vector<std::string_view> Parts(std::string_view path) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

// The slash after the folder name is required, so "server-core/A.h" is not under "server", and
// neither is "server" itself.
bool Under(std::string_view path, std::string_view folder) {
  return path.size() > folder.size() && path.substr(0, folder.size()) == folder && path[folder.size()] == '/';
}

// tests/server-core, bench/server, fuzz/server-http, ...: the server's side of the tree.
bool ServerSideHelper(std::string_view path) {
  const auto parts = Parts(path);
  // More than two parts means the second one is a folder; a file lying directly in tests/ does not
  // count, even if its name starts with "server".
  return parts.size() > 2 && parts[1].substr(0, 6) == "server";
}

std::string SrcRefusal(const Include& in) {
  // Index 1 exists because Refusal sends only paths beginning with "src/" here. For a file
  // directly in src/ this is the file name, which the table lacks, so the include is refused.
  const std::string_view from = Parts(in.from)[1];
  const auto& folders = ClientFolders();
  const auto own = folders.find(from);
  if (own == folders.end()) return "src/" + std::string(from) + " is not in the table of client folders";
  if (Under(in.target, "server")) return "src/ may not include server/";
  if (!Under(in.target, "src")) return "src/ may include only src/";
  const auto parts = Parts(in.target);
  // A target directly in src/ belongs to no folder. The empty name skips the table message and is
  // refused by the row check below.
  const std::string_view to = parts.size() > 2 ? parts[1] : std::string_view{};
  // Must come before the row check, since no row lists its own folder.
  if (to == from) return {};
  if (!to.empty() && !folders.contains(to)) return "src/" + std::string(to) + " is not in the table of client folders";
  if (!own->second.contains(to)) return std::string(from) + " may not include " + std::string(to) + " (not below it)";
  return {};
}

std::string ServerRefusal(const Include& in) {
  if (Under(in.target, "src")) return "server/ may not include src/";
  if (!Under(in.target, "server")) return "server/ may include only server/";
  // These two folders are kept apart in both directions, with the port header as the one exception
  // from core to game. Includes involving other folders of server/ pass.
  if (Under(in.from, "server/game") && Under(in.target, "server/core")) return "game may not include core";
  if (Under(in.from, "server/core") && Under(in.target, "server/game") && in.target != kServerPorts)
    return "core may include of game only " + std::string(kServerPorts);
  return {};
}

std::string HelperRefusal(const Include& in) {
  if (!ServerSideHelper(in.from)) return Under(in.target, "server") ? "client tests may not include server/" : "";
  if (Under(in.target, "src")) return "server tests may not include src/";
  // A shared support header is acceptable only if it includes no repository header itself;
  // otherwise client code could reach a server test through it.
  const bool sharedStandalone = Under(in.target, "tests/support") && in.targetStandalone;
  if (Under(in.target, "tests") && !ServerSideHelper(in.target) && !sharedStandalone)
    return "server tests may include of the client's tests only standalone headers of tests/support";
  return {};
}

}  // namespace

std::string Refusal(const Include& in) {
  // Tested first because an empty target lies under no folder and would otherwise get a misleading
  // reason, or none at all.
  if (in.target.empty()) return "resolves to no file of the repository";
  if (Under(in.from, "src")) return SrcRefusal(in);
  if (Under(in.from, "server")) return ServerRefusal(in);
  if (Under(in.from, "tests") || Under(in.from, "bench") || Under(in.from, "fuzz")) return HelperRefusal(in);
  return {};
}

namespace {

// The quoted name of an `#include "..."` line, or empty.
std::string QuotedInclude(std::string_view line) {
  // Captures the view by reference, so each call shortens the line being parsed. Blanks are
  // skipped before and after '#' and after the keyword, which accepts forms such as `#  include
  // "a.h"`.
  auto skipBlanks = [&line] {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  };
  skipBlanks();
  if (line.empty() || line.front() != '#') return {};
  line.remove_prefix(1);
  skipBlanks();
  if (line.substr(0, 7) != "include") return {};
  line.remove_prefix(7);
  skipBlanks();
  if (line.empty() || line.front() != '"') return {};
  // For `"a/B.h"` the closing quote is at 6, so five characters from position 1 are returned.
  // Without a closing quote the line counts as no include.
  const std::size_t close = line.find('"', 1);
  return close == std::string_view::npos ? std::string() : std::string(line.substr(1, close - 1));
}

std::string Relative(const fs::path& root, const fs::path& file) {
  // Both paths are made canonical first, so a name that climbs with ".." is judged by the folder
  // it really reaches: "tests/app/../support/A.h" becomes "tests/support/A.h".
  return fs::relative(fs::weakly_canonical(file), fs::weakly_canonical(root)).generic_string();
}

std::vector<std::string> QuotedIncludes(const fs::path& file) {
  std::vector<std::string> names;
  std::ifstream in(file);
  // Lines without a quoted include add an empty string, so that index plus one remains the line
  // number.
  for (std::string line; std::getline(in, line);) names.push_back(QuotedInclude(line));
  return names;
}

}  // namespace

std::vector<Include> IncludesOf(const fs::path& root, const std::string& file) {
  const fs::path path = root / file;
  // The first match wins, so this order decides which file is meant when two folders hold the same
  // relative name.
  const fs::path searched[] = {path.parent_path(), root / "src", root / "server", root / "tests"};
  std::vector<Include> found;
  const auto names = QuotedIncludes(path);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i].empty()) continue;
    Include in{file, static_cast<int>(i + 1), names[i]};
    for (const fs::path& dir : searched) {
      const fs::path candidate = dir / names[i];
      if (!fs::is_regular_file(candidate)) continue;
      in.target = Relative(root, candidate);
      const auto own = QuotedIncludes(candidate);
      // True when no line holds a quoted include, so an empty file is standalone too. One quoted
      // include is enough to make it false, whether or not it resolves.
      in.targetStandalone = std::all_of(own.begin(), own.end(), [](const std::string& n) { return n.empty(); });
      break;
    }
    // Kept even when nothing matched; the empty target is how Refusal learns that the name did not
    // resolve.
    found.push_back(std::move(in));
  }
  return found;
}

std::vector<std::string> SourceFiles(const fs::path& root) {
  std::vector<std::string> files;
  for (const char* top : {"src", "server", "tests", "bench", "fuzz"}) {
    // A missing folder is skipped, because iterating over it would throw.
    if (!fs::is_directory(root / top)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      const std::string ext = entry.path().extension().string();
      if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(Relative(root, entry.path()));
    }
  }
  // Directory iteration has no specified order; sorting keeps the report the same from run to run.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace wr::layering
