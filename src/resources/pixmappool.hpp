// pixmappool: the pixmaps by file name, each decoded into a texture of the renderer on its first
// request.
#pragma once

#include "graphics/pixmap.hpp"
#include "platform/fixedtext.hpp"
#include "platform/renderer.hpp"
#include "resources/pool.hpp"

#include <memory>

class pixmappool : public pool<pixmap, renderer> {
public:
  explicit pixmappool(std::shared_ptr<renderer> renderer)
      : pool(fixedtext::pixmappool, std::move(renderer)) {}
};
