#pragma once
// The commit the program was built from, found by the build itself (see
// cmake/BuildCommit.cmake), and the version line that reports it.

#include <string>

namespace fc {

// The abbreviated commit hash, or "unknown" when the sources are not a git
// checkout (or git is missing).
const char* BuildCommit();
// True when tracked files differed from that commit at build time.
bool BuiltWithUncommittedChanges();

// "firecrew 0.1.0 (commit 73093f6a1b2c)", with ", with uncommitted changes"
// before the parenthesis closes when the tree was modified.
std::string VersionText();

}  // namespace fc
