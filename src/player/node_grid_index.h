#pragma once
// A uniform grid over the cells, keyed by the cell a centre falls in, so
// that "which cells contain this point" looks at a few buckets instead of
// every cell. Answers keep the cells' list order, exactly as a scan of the
// whole list would give them.

#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "player/node_object.h"

namespace fc {

class NodeGridIndex {
 public:
  // Indexes every cell of nodes (their order is the list order). The cells
  // must stay where they are (a deque only appends) while the index is used.
  void Build(std::deque<NodeObject>& nodes);
  void Clear();

  // Appends to out every cell whose box contains point (bounds inclusive),
  // in list order.
  void CellsContaining(Vec3 point, std::vector<NodeObject*>& out) const;

  size_t size() const { return count_; }

  // The same answer by testing every cell: the reference the index must
  // match, and what it is measured against.
  static void ScanCellsContaining(std::deque<NodeObject>& nodes, Vec3 point, std::vector<NodeObject*>& out);

 private:
  static std::uint64_t Key(long long x, long long z);
  long long Bucket(float coordinate) const;

  float bucketSize_ = 1.0f;
  float reach_ = 0.0f;  // the largest half-size of a cell
  size_t count_ = 0;
  std::deque<NodeObject>* nodes_ = nullptr;
  std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> buckets_;  // list indices, ascending
  mutable std::vector<std::uint32_t> scratch_;
};

}  // namespace fc
