#pragma once
// The pairs of colliders that touch after a physics step, known by the ids
// the colliders got when they joined the world, and what changed between one
// step and the next: the source of entry and exit events.

#include <cstdint>
#include <vector>

#include "platform/core/vec.h"

namespace fc {

struct ContactPair {
  std::uint64_t first = 0;   // the lower id
  std::uint64_t second = 0;  // the higher id
  bool trigger = false;      // a trigger is in the pair
  Vec3 point;                // deepest contact point
  Vec3 normal;               // unit normal pointing from second towards first

  bool SameColliders(const ContactPair& other) const { return first == other.first && second == other.second; }
  bool operator<(const ContactPair& other) const {
    return first != other.first ? first < other.first : second < other.second;
  }
};

class ContactSet {
 public:
  struct Changes {
    std::vector<ContactPair> started;  // touching now, not before
    std::vector<ContactPair> stopped;  // touching before, not now
  };

  bool Contains(std::uint64_t first, std::uint64_t second) const;
  // Makes touching (any order, one entry per pair) the current set and
  // hands the previous set back in touching, so that a caller can reuse its
  // storage: a steady step allocates nothing. The changes stay valid until
  // the next call.
  const Changes& Replace(std::vector<ContactPair>& touching);
  // Drops every pair with the collider, without reporting it.
  void Forget(std::uint64_t id);
  std::size_t size() const { return pairs_.size(); }

 private:
  std::vector<ContactPair> pairs_;  // sorted by ids
  Changes changes_;
};

}  // namespace fc
