#pragma once
// A nearest-neighbour index over positioned items, in 3-D (x, y, z) or, for
// items on the floor, in 2-D (x, z). Items are held by pointer and never
// moved, activated or freed by the tree.
//
// Each item is placed by its position at the time it is inserted: the split
// value at depth L is x, z, x, z, ... in 2-D and x, y, z, x, ... in 3-D, and
// a node's smaller split values go left, equal or greater ones right. The
// tree is not balanced: its shape is the order of insertion. Items move, so
// `UpdatePositions` rebuilds the shape from their current positions (at most
// `rate` times a second in the timed form). Between rebuilds a moved item
// keeps its old place while distances and split values read its current
// position, so a search may then miss it.
//
// Besides the tree links every node sits on a chain in insertion order
// (`next`), which gives enumeration, the indexer and the predicate searches
// in that order. Rebuilds and removals keep that order.
//
// The nearest search walks the tree breadth first from the root through a
// first-in first-out frontier: each visited node queues its nearer child,
// then its farther child only while the splitting plane is nearer (squared)
// than the best distance found so far. The frontier buffer is kept between
// searches, so a search allocates nothing. All distances are squared.

#include <cstdint>
#include <iterator>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/vec.h"

namespace fc {

// The default position of an item: the world position of its scene object.
struct WorldPosition {
  template <typename Item>
  Vec3 operator()(const Item& item) const {
    return item.transform().position();
  }
};

template <typename T, typename Position = WorldPosition>
class KdTree {
 public:
  // No node: an empty link.
  static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

  // One item of the tree. Nodes live in one vector in insertion order and
  // link to each other by index, so the whole tree is one block of memory,
  // a link costs four bytes and a node fits a 32-byte half cache line.
  struct alignas(32) KdNode {
    T* component = nullptr;
    std::int32_t level = 0;  // depth in the tree; the root has 0
    // [0] left: the subtree of smaller split values; [1] right: the subtree
    // of equal or greater ones.
    std::uint32_t children[2] = {kNone, kNone};
    std::uint32_t next = kNone;     // next node in insertion order
    std::uint32_t _oldRef = kNone;  // insertion-order link saved while rebuilding
    std::uint8_t axis = 0;          // coordinate split on at this depth: 0 x, 1 y, 2 z
  };

  explicit KdTree(bool just2D, Position position = {}) : _just2D(just2D), position_(std::move(position)) {}

  int Count() const { return _count; }
  bool IsReadOnly() const { return false; }
  bool Just2D() const { return _just2D; }

  // The item at position `key` of the insertion order; keys outside
  // 0..Count-1 throw std::out_of_range.
  T* operator[](int key) const { return nodes_[Slot(key, "KdTree index")].component; }

  // Inserts one item at its current position.
  void Add(T* item) {
    nodes_.push_back(KdNode{.component = item});
    Insert(static_cast<std::uint32_t>(nodes_.size() - 1));
  }

  void AddAll(std::span<T* const> items) {
    for (T* item : items) Add(item);
  }

  // First item in insertion order for which match(item) holds, or null.
  template <typename Match>
  T* Find(Match&& match) const {
    for (T* item : *this)
      if (match(item)) return item;
    return nullptr;
  }

  // A new tree of the same kind holding the matching items, added in
  // insertion order.
  template <typename Match>
  KdTree FindAll(Match&& match) const {
    KdTree found(_just2D, position_);
    for (T* item : *this)
      if (match(item)) found.Add(item);
    return found;
  }

  template <typename Match>
  int CountAll(Match&& match) const {
    int matching = 0;
    for (T* item : *this)
      if (match(item)) ++matching;
    return matching;
  }

  // Removes the item at position i of the insertion order (outside
  // 0..Count-1 throws std::out_of_range) and rebuilds from current positions.
  void RemoveAt(int i) {
    const std::uint32_t slot = Slot(i, "KdTree::RemoveAt");
    std::uint32_t place = 0;
    RemoveAndRebuild([&](const KdNode&) { return place++ == slot; });
  }

  // Removes every item for which match(item) holds and rebuilds from current
  // positions (also when nothing matched).
  template <typename Match>
  void RemoveAll(Match&& match) {
    RemoveAndRebuild([&](const KdNode& node) { return match(node.component); });
  }

  // Empties the tree; the items themselves are untouched.
  void Clear() {
    nodes_.clear();
    ForgetShape();
  }

  // Rebuilds from current positions when at least 1 / rate seconds of scene
  // time (the clock's scaled time, so a paused game does not rebuild) have
  // passed since the last timed rebuild; before the first one, the last
  // counts as at -1 s (so at rates of 1 or more the first call rebuilds).
  void UpdatePositions(float rate, const Time& clock) {
    const float now = static_cast<float>(clock.time());
    if (now - _lastUpdate < 1.0f / rate) return;
    _lastUpdate = now;
    UpdatePositions();
  }

  // Rebuilds from current positions now, keeping the insertion order.
  void UpdatePositions() {
    for (std::uint32_t n = _root; n != kNone; n = nodes_[n].next) nodes_[n]._oldRef = nodes_[n].next;
    const std::uint32_t oldRoot = _root;
    ForgetShape();
    for (std::uint32_t n = oldRoot; n != kNone;) {
      const std::uint32_t following = nodes_[n]._oldRef;
      Insert(n);
      n = following;
    }
  }

  // Enumeration in insertion order, along the chain.
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T*;
    using difference_type = std::ptrdiff_t;
    using pointer = T* const*;
    using reference = T*;

    Iterator() = default;
    T* operator*() const { return (*nodes_)[node_].component; }
    Iterator& operator++() {
      node_ = (*nodes_)[node_].next;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const Iterator& other) const { return node_ == other.node_; }

   private:
    friend class KdTree;
    Iterator(const std::vector<KdNode>* nodes, std::uint32_t node) : nodes_(nodes), node_(node) {}
    const std::vector<KdNode>* nodes_ = nullptr;
    std::uint32_t node_ = kNone;
  };
  Iterator begin() const { return Iterator(&nodes_, _root); }
  Iterator end() const { return Iterator(&nodes_, kNone); }

  std::vector<T*> ToList() const { return std::vector<T*>(begin(), end()); }

  // The item nearest to `position`, or null for an empty tree. At equal
  // distances the node visited first wins.
  T* FindClosest(Vec3 position) {
    const std::uint32_t best = Search(position, [](const T*) {});
    return best == kNone ? nullptr : nodes_[best].component;
  }

  // The items the nearest search for `position` visits, in visiting order.
  std::vector<T*> FindClose(Vec3 position) {
    std::vector<T*> visited;
    Search(position, [&](T* item) { visited.push_back(item); });
    return visited;
  }

  // Running averages over the searches (each search moves them one
  // hundredth of the way): nodes visited, and the depth of the node found.
  float AverageSearchLength() const { return _averageSearchLength; }
  float AverageSearchDeep() const { return _averageSearchDeep; }

  // Read-only view of the shape, for inspection. The pointers stay valid
  // until the next Add, RemoveAt, RemoveAll or Clear.
  const KdNode* Root() const { return NodeOrNull(_root); }
  const KdNode* LeftOf(const KdNode& node) const { return NodeOrNull(node.children[0]); }
  const KdNode* RightOf(const KdNode& node) const { return NodeOrNull(node.children[1]); }

 protected:
  float _averageSearchLength = 0.0f;
  float _averageSearchDeep = 0.0f;

 private:
  // Nodes are appended in insertion order and rebuilds and removals keep
  // it, so a node's slot is its place on the chain and the root, the first
  // inserted node, is slot 0.
  std::uint32_t Slot(int key, const char* what) const {
    if (key < 0 || key >= _count)
      throw std::out_of_range(std::string(what) + ": " + std::to_string(key) + " is outside 0.." +
                              std::to_string(_count - 1));
    return static_cast<std::uint32_t>(key);
  }

  const KdNode* NodeOrNull(std::uint32_t n) const { return n == kNone ? nullptr : &nodes_[n]; }

  std::uint8_t AxisAt(std::int32_t level) const {
    if (_just2D) return (level & 1) == 0 ? 0 : 2;
    return static_cast<std::uint8_t>(level % 3);
  }

  static float Coordinate(Vec3 p, std::uint8_t axis) { return axis == 0 ? p.x : (axis == 1 ? p.y : p.z); }

  template <bool kJust2D>
  static float SquaredDistance(Vec3 a, Vec3 b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    if constexpr (kJust2D) {
      return dx * dx + dz * dz;
    } else {
      const float dy = a.y - b.y;
      return dx * dx + dy * dy + dz * dz;
    }
  }

  // Empties the shape and the chain but keeps the nodes, which a rebuild
  // inserts again.
  void ForgetShape() {
    _root = kNone;
    _last = kNone;
    _count = 0;
  }

  // Puts the node at slot n into the tree below the parent its item's
  // current position leads to, and at the tail of the chain.
  void Insert(std::uint32_t n) {
    ++_count;
    KdNode& node = nodes_[n];
    node.level = 0;
    node.children[0] = kNone;
    node.children[1] = kNone;
    const Vec3 at = position_(*node.component);
    std::uint32_t parent = kNone;
    bool goesLeft = false;
    for (std::uint32_t walk = _root; walk != kNone;) {
      const KdNode& step = nodes_[walk];
      parent = walk;
      goesLeft = Coordinate(at, step.axis) < Coordinate(position_(*step.component), step.axis);
      walk = step.children[goesLeft ? 0 : 1];
    }
    if (_last != kNone) nodes_[_last].next = n;
    _last = n;
    if (parent == kNone) {
      _root = n;
    } else {
      node.level = nodes_[parent].level + 1;
      nodes_[parent].children[goesLeft ? 0 : 1] = n;
    }
    node.axis = AxisAt(node.level);
  }

  // Drops the nodes `remove` picks, in chain order, and inserts the rest
  // again in their order from their current positions.
  template <typename Remove>
  void RemoveAndRebuild(Remove&& remove) {
    std::vector<KdNode> kept;
    kept.reserve(nodes_.size());
    for (std::uint32_t n = _root; n != kNone; n = nodes_[n].next)
      if (!remove(nodes_[n])) kept.push_back(KdNode{.component = nodes_[n].component});
    nodes_ = std::move(kept);
    ForgetShape();
    for (std::uint32_t n = 0; n < nodes_.size(); ++n) Insert(n);
  }

  // The nearest search; `visit` sees each visited item in order. Returns
  // the best node's slot, or kNone for an empty tree.
  template <typename Visit>
  std::uint32_t Search(Vec3 position, Visit&& visit) {
    if (_root == kNone) return kNone;
    // Every node enters the frontier at most once, so Count entries always
    // suffice; one more lets the search append without a branch. Entries
    // from the write index on are never read, so the buffer needs no
    // clearing between searches.
    if (_open.size() < static_cast<size_t>(_count) + 1) _open.resize(static_cast<size_t>(_count) + 1);
    const auto [best, visited] = _just2D ? SearchIn<true>(position, visit) : SearchIn<false>(position, visit);
    _averageSearchLength = (static_cast<float>(visited) + 99.0f * _averageSearchLength) / 100.0f;
    // No node is found only when no distance is below the largest float
    // (positions at infinity or not a number); there is no depth to count.
    if (best != kNone)
      _averageSearchDeep = (static_cast<float>(nodes_[best].level) + 99.0f * _averageSearchDeep) / 100.0f;
    return best;
  }

  // Returns the best node's slot and the number of nodes visited. The
  // frontier holds the nodes to visit several steps ahead, so their nodes
  // and items are fetched from memory before they are needed. The appends
  // always write and advance the write index by a test, because which side
  // is nearer and whether the far one is queued cannot be predicted.
  template <bool kJust2D, typename Visit>
  std::pair<std::uint32_t, std::uint32_t> SearchIn(Vec3 position, Visit& visit) {
    std::uint32_t* const open = _open.data();
    const KdNode* const nodes = nodes_.data();
    open[0] = _root;
    std::uint32_t read = 0;
    std::uint32_t write = 1;
    std::uint32_t best = kNone;
    float bestDist = std::numeric_limits<float>::max();
    while (read < write) {
      if (read + kNodeLookahead < write) __builtin_prefetch(&nodes[open[read + kNodeLookahead]]);
      if (read + kItemLookahead < write) __builtin_prefetch(nodes[open[read + kItemLookahead]].component);
      const std::uint32_t n = open[read++];
      const KdNode& node = nodes[n];
      visit(node.component);
      const Vec3 at = position_(*node.component);
      const float dist = SquaredDistance<kJust2D>(position, at);
      const bool better = dist < bestDist;  // strictly: the first one visited wins a tie
      best = better ? n : best;
      bestDist = better ? dist : bestDist;
      const float split = Coordinate(at, node.axis);
      const float query = Coordinate(position, node.axis);
      const unsigned nearIsRight = !(query < split);
      const std::uint32_t nearSide = node.children[nearIsRight];
      const std::uint32_t farSide = node.children[nearIsRight ^ 1u];
      open[write] = nearSide;
      write += nearSide != kNone;
      open[write] = farSide;
      write += ((split - query) * (split - query) < bestDist) & (farSide != kNone);
    }
    return {best, read};
  }

  // How far ahead in the frontier a node, and then its item, is fetched.
  static constexpr std::uint32_t kNodeLookahead = 8;
  static constexpr std::uint32_t kItemLookahead = 4;

  std::uint32_t _root = kNone;
  std::uint32_t _last = kNone;
  int _count = 0;
  bool _just2D;
  float _lastUpdate = -1.0f;  // scene time of the last timed rebuild
  std::vector<std::uint32_t> _open;
  std::vector<KdNode> nodes_;
  [[no_unique_address]] Position position_;
};

}  // namespace fc
