/*
 * Finds which pairs began or ended by comparing two id-sorted lists. Replace sorts the incoming
 * pairs, so Contains can use a binary search.
 */
#include "platform/physics/contact_set.h"

#include <algorithm>
#include <iterator>

namespace fc {

// first must be the lower id: a swapped pair is not found.
bool ContactSet::Contains(std::uint64_t first, std::uint64_t second) const {
  ContactPair key;
  key.first = first;
  key.second = second;
  return std::binary_search(pairs_.begin(), pairs_.end(), key);
}

const ContactSet::Changes& ContactSet::Replace(std::vector<ContactPair>& touching) {
  std::sort(touching.begin(), touching.end());
  changes_.started.clear();
  changes_.stopped.clear();
  // From {1-2, 1-3} to {1-3, 2-4}, started gets 2-4 and stopped gets 1-2, the latter with its old
  // point and normal.
  std::set_difference(touching.begin(), touching.end(), pairs_.begin(), pairs_.end(),
                      std::back_inserter(changes_.started));
  std::set_difference(pairs_.begin(), pairs_.end(), touching.begin(), touching.end(),
                      std::back_inserter(changes_.stopped));
  pairs_.swap(touching);
  return changes_;
}

void ContactSet::Forget(std::uint64_t id) {
  // Erasing keeps the remaining pairs in order, which the searches need.
  std::erase_if(pairs_, [id](const ContactPair& p) { return p.first == id || p.second == id; });
}

}  // namespace fc
