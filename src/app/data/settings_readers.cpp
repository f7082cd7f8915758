#include "app/data/settings_readers.h"

#include "platform/render/material.h"

namespace fc {

void ReadFields(JsonObject& object, Material& material) {
  object.Require("name", material.name);
  object.Read("color", material.color);
  object.Read("texture", material.texture);
  object.Read("tiling", material.tiling, Range(0.001, 10000));
  object.Read("lit", material.lit);
  object.Read("transparent", material.transparent);
}

}  // namespace fc
