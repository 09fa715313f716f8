// soundmanager: the decoded sounds by file name, each decoded for the audio device on its first
// request.
#pragma once

#include "audio/soundfx.hpp"
#include "platform/audiodevice.hpp"
#include "platform/fixedtext.hpp"
#include "resources/pool.hpp"

#include <memory>

class soundmanager : public pool<soundfx, audiodevice> {
public:
  explicit soundmanager(std::shared_ptr<audiodevice> device)
      : pool(fixedtext::soundmanager, std::move(device)) {}
};
