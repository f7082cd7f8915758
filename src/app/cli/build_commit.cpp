/*
 * Builds the version line, closing the parenthesis last so that the uncommitted-changes note still
 * fits inside it.
 */
#include "app/cli/build_commit.h"

namespace fc {

std::string VersionText() {
  std::string text = "firecrew ";
  text.append(FIRECREW_VERSION).append(" (commit ").append(BuildCommit());
  if (BuiltWithUncommittedChanges()) text.append(", with uncommitted changes");
  return text.append(")");
}

}  // namespace fc
