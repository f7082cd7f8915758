#pragma once
// The scene renderer with the fire-fighting game's looks: its character
// models and the pictures its UI names.

#include <filesystem>
#include <memory>

#include "platform/render/model.h"
#include "platform/render/scene_renderer.h"

namespace fc {

// The models must outlive the renderer.
std::unique_ptr<SceneRenderer> MakeFirefightingRenderer(RenderDevice& device, const ModelLibrary& models,
                                                        const std::filesystem::path& font);

}  // namespace fc
