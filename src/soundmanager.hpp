// soundmanager: the decoded sounds by file name, each decoded for the audio device on its first
// request.
#pragma once

#include "audiodevice.hpp"
#include "pool.hpp"
#include "soundfx.hpp"

#include <memory>

class soundmanager : public pool<soundfx, audiodevice> {
public:
  explicit soundmanager(std::shared_ptr<audiodevice> device)
      : pool("soundmanager", std::move(device)) {}
};
