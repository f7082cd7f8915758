#include "platform/nav/floor_nav_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "platform/core/log.h"

namespace fc::nav_internal {

namespace {

// Area and flag of every walkable polygon: the query filters accept any
// polygon whose flags are not zero.
constexpr unsigned short kWalkableFlag = 1;
// The heightfield of each tile starts this many cells below the floor, so the
// floor's top lands on a whole cell and the mesh height is exactly center.y.
constexpr int kCellsBelowFloor = 4;
// Detour refers to a polygon by 32 bits: tile index, polygon index and a
// salt of at least 10 bits.
constexpr int kTileAndPolyBits = 22;
constexpr int kMaxTileBits = 14;

struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};

int CeilLog2(unsigned int value) {
  int bits = 0;
  while ((1u << bits) < value) ++bits;
  return bits;
}

// Everything one tile build needs that is the same for every tile.
struct TileBuildInput {
  rcConfig config{};  // width, height, bmin and bmax are set per tile
  float floorVerts[12] = {};
  int floorTris[6] = {0, 1, 2, 0, 2, 3};
  float floorMin[3] = {};  // corner of the tile grid: the floor's min corner
  float tileWorldSize = 0.0f;
};

TileBuildInput MakeInput(const NavMeshSettings& s) {
  TileBuildInput in;
  rcConfig& c = in.config;
  c.cs = s.cellSize;
  c.ch = s.cellHeight;
  c.walkableSlopeAngle = s.agentMaxSlope;
  c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch));
  c.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / c.ch));
  c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
  c.maxEdgeLen = static_cast<int>(12.0f / c.cs);
  c.maxSimplificationError = 1.3f;
  c.minRegionArea = 8 * 8;
  c.mergeRegionArea = 20 * 20;
  c.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  c.tileSize = s.tileSize;
  // Cells outside the tile that the tile's build still sees, so that erosion
  // and region growth near its edges match those of its neighbours.
  c.borderSize = c.walkableRadius + 3;
  c.width = c.tileSize + 2 * c.borderSize;
  c.height = c.width;

  const float floorY = s.center.y;
  in.floorMin[0] = s.center.x - s.size.x * 0.5f;
  in.floorMin[1] = floorY - static_cast<float>(kCellsBelowFloor) * c.ch;
  in.floorMin[2] = s.center.z - s.size.y * 0.5f;
  const float x0 = in.floorMin[0];
  const float z0 = in.floorMin[2];
  const float x1 = s.center.x + s.size.x * 0.5f;
  const float z1 = s.center.z + s.size.y * 0.5f;
  // The triangles go to the rasterizer a quarter cell low: a span's top is
  // rounded up to the next cell boundary, which is then exactly the floor
  // whatever the rounding of floorY - floorMin[1].
  const float y = floorY - 0.25f * c.ch;
  // Counter-clockwise seen from above, so the normals point up.
  const float verts[12] = {x0, y, z0, x0, y, z1, x1, y, z1, x1, y, z0};
  std::copy(std::begin(verts), std::end(verts), in.floorVerts);
  in.tileWorldSize = static_cast<float>(c.tileSize) * c.cs;
  return in;
}

using PolyMeshPtr = std::unique_ptr<rcPolyMesh, PolyMeshDeleter>;

// The heightfield box of a tile: the tile plus the border on every side.
void TileBox(const TileBuildInput& in, int tx, int tz, float* bmin, float* bmax) {
  const rcConfig& c = in.config;
  const float border = static_cast<float>(c.borderSize) * c.cs;
  bmin[0] = in.floorMin[0] + static_cast<float>(tx) * in.tileWorldSize - border;
  bmin[1] = in.floorMin[1];
  bmin[2] = in.floorMin[2] + static_cast<float>(tz) * in.tileWorldSize - border;
  bmax[0] = bmin[0] + in.tileWorldSize + 2.0f * border;
  bmax[1] = in.floorMin[1] + static_cast<float>(kCellsBelowFloor + c.walkableHeight + 1) * c.ch;
  bmax[2] = bmin[2] + in.tileWorldSize + 2.0f * border;
}

// Recast's polygons of one tile, in cells from the tile's corner. Null when
// Recast fails; a mesh with no polygon when the tile holds no walkable cell
// (the floor's last row and column of tiles may not).
PolyMeshPtr BuildTilePolygons(rcContext& ctx, const TileBuildInput& in, int tx, int tz) {
  rcConfig cfg = in.config;
  TileBox(in, tx, tz, cfg.bmin, cfg.bmax);

  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    return nullptr;
  }
  unsigned char areas[2] = {0, 0};
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, in.floorVerts, 4, in.floorTris, 2, areas);
  if (!rcRasterizeTriangles(&ctx, in.floorVerts, 4, in.floorTris, areas, 2, *solid, cfg.walkableClimb)) return nullptr;
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> compact(rcAllocCompactHeightfield());
  if (!compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact)) {
    return nullptr;
  }
  solid.reset();
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact)) return nullptr;
  // Monotone partitioning: the fastest, and on open flat ground its long
  // regions give the same few polygons as the watershed.
  if (!rcBuildRegionsMonotone(&ctx, *compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;

  std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    return nullptr;
  }
  PolyMeshPtr poly(rcAllocPolyMesh());
  if (!poly) return nullptr;
  if (contours->nconts > 0 && !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) return nullptr;
  for (int i = 0; i < poly->npolys; ++i) {
    if (poly->areas[i] == RC_WALKABLE_AREA) poly->flags[i] = kWalkableFlag;
  }
  return poly;
}

// Detour's data for tile (tx, tz) from polygons built for that tile or for
// one with the same floor coverage: the polygons are in cells from the tile
// corner, so only the corner differs.
bool MakeTileData(const TileBuildInput& in, const rcPolyMesh& poly, int tx, int tz, unsigned char*& data,
                  int& dataSize) {
  const rcConfig& cfg = in.config;
  float boxMin[3];
  float boxMax[3];
  TileBox(in, tx, tz, boxMin, boxMax);
  const float pad = static_cast<float>(cfg.borderSize) * cfg.cs;

  // No detail mesh: the floor is flat, so the polygons are exact and Detour
  // triangulates them itself.
  dtNavMeshCreateParams params{};
  params.verts = poly.verts;
  params.vertCount = poly.nverts;
  params.polys = poly.polys;
  params.polyAreas = poly.areas;
  params.polyFlags = poly.flags;
  params.polyCount = poly.npolys;
  params.nvp = poly.nvp;
  params.walkableHeight = static_cast<float>(cfg.walkableHeight) * cfg.ch;
  params.walkableRadius = static_cast<float>(cfg.walkableRadius) * cfg.cs;
  params.walkableClimb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
  params.tileX = tx;
  params.tileY = tz;
  params.tileLayer = 0;
  // The same bounds Recast gives a tile it built itself.
  params.bmin[0] = boxMin[0] + pad;
  params.bmin[1] = poly.bmin[1];
  params.bmin[2] = boxMin[2] + pad;
  params.bmax[0] = boxMax[0] - pad;
  params.bmax[1] = poly.bmax[1];
  params.bmax[2] = boxMax[2] - pad;
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  return dtCreateNavMeshData(&params, &data, &dataSize);
}

// Along one axis, a tile whose box (border included) lies wholly on the
// floor sees no floor edge; every such tile on that axis rasterizes alike.
// Tiles that see an edge are told apart by their index.
int CoverageKey(float boxMin, float boxMax, float floorMin, float floorMax, int index) {
  return boxMin >= floorMin && boxMax <= floorMax ? -1 : index;
}

}  // namespace

void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

NavMeshPtr BuildFloorNavMesh(const NavMeshSettings& settings, std::string& error) {
  const TileBuildInput in = MakeInput(settings);
  const double tilesX = std::ceil(static_cast<double>(settings.size.x) / static_cast<double>(in.tileWorldSize));
  const double tilesZ = std::ceil(static_cast<double>(settings.size.y) / static_cast<double>(in.tileWorldSize));
  const double tileCount = tilesX * tilesZ;
  if (tileCount > static_cast<double>(1u << kMaxTileBits)) {
    error = "nav mesh: the floor needs " + FormatFloat(tileCount) + " tiles, more than " +
            FormatInt(1 << kMaxTileBits) + "; raise tileSize or cellSize";
    return nullptr;
  }
  const int tileCountX = static_cast<int>(tilesX);
  const int tileCountZ = static_cast<int>(tilesZ);
  const int tileBits = CeilLog2(static_cast<unsigned int>(tileCountX * tileCountZ));

  dtNavMeshParams meshParams{};
  rcVcopy(meshParams.orig, in.floorMin);
  meshParams.tileWidth = in.tileWorldSize;
  meshParams.tileHeight = in.tileWorldSize;
  meshParams.maxTiles = tileCountX * tileCountZ;
  meshParams.maxPolys = 1 << (kTileAndPolyBits - tileBits);

  NavMeshPtr mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(&meshParams))) {
    error = "nav mesh: Detour could not set up a mesh of " + FormatInt(meshParams.maxTiles) + " tiles";
    return nullptr;
  }

  // Tiles with the same floor coverage have the same polygons: Recast runs
  // once per kind (nine kinds for a large floor: the corners, the edges and
  // the inside) and each tile gets its own copy placed at its corner.
  const float floorMaxX = settings.center.x + settings.size.x * 0.5f;
  const float floorMaxZ = settings.center.z + settings.size.y * 0.5f;
  std::map<std::pair<int, int>, PolyMeshPtr> polygonsByCoverage;
  rcContext ctx(false);
  for (int tz = 0; tz < tileCountZ; ++tz) {
    for (int tx = 0; tx < tileCountX; ++tx) {
      float boxMin[3];
      float boxMax[3];
      TileBox(in, tx, tz, boxMin, boxMax);
      const std::pair<int, int> key{CoverageKey(boxMin[0], boxMax[0], in.floorMin[0], floorMaxX, tx),
                                    CoverageKey(boxMin[2], boxMax[2], in.floorMin[2], floorMaxZ, tz)};
      PolyMeshPtr& poly = polygonsByCoverage[key];
      if (!poly) poly = BuildTilePolygons(ctx, in, tx, tz);
      if (!poly) {
        error = "nav mesh: Recast could not build tile (" + FormatInt(tx) + ", " + FormatInt(tz) + ")";
        return nullptr;
      }
      if (poly->npolys == 0) continue;
      unsigned char* data = nullptr;
      int dataSize = 0;
      if (!MakeTileData(in, *poly, tx, tz, data, dataSize) ||
          dtStatusFailed(mesh->addTile(data, dataSize, DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(data);
        error = "nav mesh: Detour rejected tile (" + FormatInt(tx) + ", " + FormatInt(tz) + ")";
        return nullptr;
      }
    }
  }
  return mesh;
}

}  // namespace fc::nav_internal
