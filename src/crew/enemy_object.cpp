#include "crew/enemy_object.h"

#include <stdexcept>

namespace fc {

Routine EnemyObject::Shoot() { throw std::logic_error("EnemyObject::Shoot is not implemented: civilians do not shoot"); }

}  // namespace fc
