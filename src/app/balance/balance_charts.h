#pragma once
// The pictures of a balance report: the stage each run had reached over
// time (one line per seed), the median time to clear each stage, and the
// game overs on each stage.

#include <vector>

#include "app/balance/balance_report.h"
#include "app/balance/chart.h"

namespace fc {

class FontAtlas;

inline constexpr Vec2 kBalanceChartSize{1200.0f, 700.0f};

Chart StageOverTimeChart(const std::vector<SeedRun>& runs, const FontAtlas* font);
Chart StageTimesChart(const BalanceReport& report, const FontAtlas* font);
Chart GameOversChart(const BalanceReport& report, const FontAtlas* font);

}  // namespace fc
