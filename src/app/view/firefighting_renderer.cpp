/*
 * Builds a scene renderer and, before handing it over, registers the sprites as plain pictures and
 * the floor patterns as tiled ones, each under the name its own table gives.
 */
#include "app/view/firefighting_renderer.h"

#include "app/looks/firefighting_sprites.h"
#include "app/looks/floor_patterns.h"

namespace fc {

std::unique_ptr<SceneRenderer> MakeFirefightingRenderer(RenderDevice& device, const ModelLibrary& models,
                                                        const std::filesystem::path& font) {
  auto renderer = std::make_unique<SceneRenderer>(device, models, font);
  for (const auto& [name, picture] : FirefightingSprites()) renderer->AddPicture(name, picture);
  for (const auto& [name, picture] : FloorPatterns()) renderer->AddTiledPicture(name, picture);
  return renderer;
}

}  // namespace fc
