#include "platform/nav/nav_mesh_settings.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace fc {

namespace {

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string Rule(const char* field, const std::string& rule, float value) {
  return std::string("nav mesh settings: ") + field + " must be " + rule + " (got " + FormatFloat(value) + ")";
}

std::string Rule(const char* field, const std::string& rule, int value) {
  return std::string("nav mesh settings: ") + field + " must be " + rule + " (got " + FormatInt(value) + ")";
}

}  // namespace

float NavMeshCoordinateLimit(const NavMeshSettings& settings) { return settings.cellSize * 524288.0f; }

std::string NavMeshSettingsError(const NavMeshSettings& s) {
  // Written so that NaN fails every check.
  if (!Finite(s.center)) return "nav mesh settings: center must be finite";
  if (!(s.size.x > 0.0f) || !std::isfinite(s.size.x)) return Rule("size.x", "above 0 and finite", s.size.x);
  if (!(s.size.y > 0.0f) || !std::isfinite(s.size.y)) return Rule("size.y", "above 0 and finite", s.size.y);
  if (!(s.agentRadius >= 0.0f && s.agentRadius < 100.0f)) return Rule("agentRadius", "in 0..100", s.agentRadius);
  if (!(s.agentHeight > 0.0f && s.agentHeight < 100.0f))
    return Rule("agentHeight", "above 0 and below 100", s.agentHeight);
  if (!(s.agentMaxClimb >= 0.0f && s.agentMaxClimb < 100.0f))
    return Rule("agentMaxClimb", "in 0..100", s.agentMaxClimb);
  if (!(s.agentMaxSlope >= 0.0f && s.agentMaxSlope < 90.0f))
    return Rule("agentMaxSlope", "in 0..90 (degrees, 90 excluded)", s.agentMaxSlope);
  if (!(s.cellSize >= 0.01f && s.cellSize <= 10.0f)) return Rule("cellSize", "in 0.01..10", s.cellSize);
  if (!(s.cellHeight >= 0.01f && s.cellHeight <= 10.0f)) return Rule("cellHeight", "in 0.01..10", s.cellHeight);
  if (s.tileSize < 8 || s.tileSize > 1024) return Rule("tileSize", "in 8..1024", s.tileSize);
  if (s.maxAgents < 1 || s.maxAgents > 4096) return Rule("maxAgents", "in 1..4096", s.maxAgents);
  if (!(s.maxAgentRadius > 0.0f && s.maxAgentRadius < 100.0f))
    return Rule("maxAgentRadius", "above 0 and below 100", s.maxAgentRadius);
  if (!(s.searchDistance >= 0.0f) || !std::isfinite(s.searchDistance))
    return Rule("searchDistance", "0 or above and finite", s.searchDistance);
  // Recast rasterizes in float world coordinates. Far from the origin the
  // spacing of floats grows towards the cell size, its clipping of triangles
  // at cell edges then makes more vertices than its buffers hold, and the
  // stack is overwritten. Every coordinate a build touches (the floor, the
  // tiles rounding it up, their borders) stays where floats are finer than a
  // sixteenth of a cell.
  const float limit = NavMeshCoordinateLimit(s);
  const float reach =
      static_cast<float>(s.tileSize) * s.cellSize + (std::ceil(s.agentRadius / s.cellSize) + 3.0f) * s.cellSize;
  const float extentX = std::fabs(s.center.x) + s.size.x * 0.5f + reach;
  const float extentZ = std::fabs(s.center.z) + s.size.y * 0.5f + reach;
  if (!(extentX <= limit && extentZ <= limit && std::fabs(s.center.y) <= limit)) {
    return "nav mesh settings: the floor must lie within " + FormatFloat(limit) +
           " of the origin on every axis with its tiles (cellSize x 2^19); it reaches " +
           FormatFloat(std::max({extentX, extentZ, std::fabs(s.center.y)}));
  }
  return {};
}

}  // namespace fc
