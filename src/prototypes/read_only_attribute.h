#pragma once
// A tag for fields that tools show but do not let a person edit. It carries
// nothing; the game never reads it.

namespace fc {

struct ReadOnlyAttribute {};

}  // namespace fc
