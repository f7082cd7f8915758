/*
 * Giving an object back switches it off; nothing is freed here.
 */
#include "prototypes/pool_object.h"

#include "platform/core/game_object.h"

namespace fc {

void PoolObject::Destroy() { gameObject().SetActive(false); }

}  // namespace fc
