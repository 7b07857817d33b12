#pragma once
// The build's own rules on includes. Each client folder under src/ includes only itself
// and the folders below it; nothing in src/ includes server/ and nothing in server/
// includes src/, in tests, benchmarks and fuzz targets too (the two sides meet only on the
// wire). Paths are relative to the repository root, with '/'.

#include <filesystem>
#include <string>
#include <vector>

namespace wr::layering {

struct Include {
  std::string from;     // the including file
  int line = 0;         // 1-based
  std::string written;  // the text between the quotes
  std::string target;   // the file it resolves to; empty when it resolves to none
  // The target includes no header of the repository (standard and system headers only).
  bool targetStandalone = false;
};

// Why the include breaks a rule, or empty when it keeps them all.
std::string Refusal(const Include& include);

// Every `#include "..."` of one file, resolved as the build resolves it: the file's own
// folder first, then src/, server/ and tests/.
std::vector<Include> IncludesOf(const std::filesystem::path& root, const std::string& file);

// The C++ files of the folders the rules cover: src/, server/, tests/, bench/ and fuzz/.
std::vector<std::string> SourceFiles(const std::filesystem::path& root);

}  // namespace wr::layering
