#include "player/node_grid_index.h"

#include <algorithm>
#include <cmath>

namespace fc {

std::uint64_t NodeGridIndex::Key(long long x, long long z) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(z);
}

long long NodeGridIndex::Bucket(float coordinate) const {
  return static_cast<long long>(std::floor(coordinate / bucketSize_));
}

void NodeGridIndex::Clear() {
  buckets_.clear();
  nodes_ = nullptr;
  count_ = 0;
}

void NodeGridIndex::Build(std::deque<NodeObject>& nodes) {
  Clear();
  nodes_ = &nodes;
  count_ = nodes.size();
  float largest = 0.0f;
  for (const NodeObject& node : nodes) {
    largest = std::max({largest, node.nodeBounds.size.x, node.nodeBounds.size.z});
  }
  // Buckets as wide as the largest cell: a point's cells then lie in the
  // buckets within half a cell of it.
  bucketSize_ = largest > 0.0f ? largest : 1.0f;
  reach_ = largest * 0.5f;
  buckets_.reserve(nodes.size());
  for (std::uint32_t i = 0; i < nodes.size(); ++i) {
    const Vec3 c = nodes[i].nodeBounds.center;
    buckets_[Key(Bucket(c.x), Bucket(c.z))].push_back(i);
  }
}

void NodeGridIndex::CellsContaining(Vec3 point, std::vector<NodeObject*>& out) const {
  if (nodes_ == nullptr || count_ == 0) return;
  scratch_.clear();
  for (long long bx = Bucket(point.x - reach_); bx <= Bucket(point.x + reach_); ++bx) {
    for (long long bz = Bucket(point.z - reach_); bz <= Bucket(point.z + reach_); ++bz) {
      auto it = buckets_.find(Key(bx, bz));
      if (it == buckets_.end()) continue;
      for (std::uint32_t index : it->second) {
        if ((*nodes_)[index].nodeBounds.Contains(point)) scratch_.push_back(index);
      }
    }
  }
  // Each cell sits in one bucket, so there are no repeats; the list order
  // is restored by sorting the indices.
  std::sort(scratch_.begin(), scratch_.end());
  for (std::uint32_t index : scratch_) out.push_back(&(*nodes_)[index]);
}

void NodeGridIndex::ScanCellsContaining(std::deque<NodeObject>& nodes, Vec3 point, std::vector<NodeObject*>& out) {
  for (NodeObject& node : nodes) {
    if (node.nodeBounds.Contains(point)) out.push_back(&node);
  }
}

}  // namespace fc
