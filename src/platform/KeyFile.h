#pragma once
// The preference key in a file of its own beside the database (mode 0600): 32 bytes and
// nothing else. A file that is not exactly that, or is a symbolic link, is never read as
// a key and never written over: it is set aside under another name when a new key must
// take its place, so that a key file that was only damaged or moved can still be brought
// back.

#include <filesystem>

#include "platform/KeyVault.h"

namespace wr::platform {

class KeyFile {
public:
  explicit KeyFile(std::filesystem::path path) : path_(std::move(path)) {}

  // Found, Missing or Unusable; a key readable by others is restricted to the user first.
  KeyLookup Load() const;
  // Writes `key` atomically (a temporary file, synced, renamed over a missing file).
  // Throws std::system_error when it cannot.
  void Save(const SecretBox::Key& key) const;
  // Renames whatever is there (a link itself, not what it points to) to the first free
  // name of `prefs.key.unusable`, `prefs.key.unusable.1`, ...; true when nothing is left
  // at the path.
  bool SetAside() const;
  // Removes the file once its key is kept elsewhere.
  void Remove() const;

  const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path path_;
};

}  // namespace wr::platform
