#pragma once
// `firecrew balance --seeds A..B --seconds S [--out DIR] [--jobs N]`: runs
// the autoplay for every seed, several at once, each headless and
// deterministic as `sim` is, and writes the report: balance.json (every
// figure, per stage and per seed), balance.md (the table) and three PNG
// charts. Progress goes to err, one line per run started and finished, and,
// on a terminal, a line of the whole study's progress rewritten in place.

#include <ostream>

#include "app/cli/console.h"
#include "app/cli/options.h"
#include "app/data/firefighting_assets.h"

namespace fc {

int RunBalance(const Options& options, const FirefightingAssets& assets, std::ostream& out, std::ostream& err,
               const Console& console);

}  // namespace fc
