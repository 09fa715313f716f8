// soundfx: one Ogg Vorbis file of the asset tree, decoded whole into PCM of the audio device's
// format (audiodevice::rate, format and channels). Exists only fully loaded.
#pragma once

#include "platform/audiodevice.hpp"

#include <memory>
#include <string>
#include <vector>

class soundfx {
public:
  // Throws std::runtime_error naming the file when it cannot be opened or decoded, or when it asks
  // for a format, a length or a number of links no sound has.
  soundfx(std::shared_ptr<audiodevice> device, const std::string& filename);

  // Cuts off whatever the device still plays and queues this sound whole.
  void play() const;

  const std::vector<unsigned char>& pcm() const { return pcm_; }

private:
  std::vector<unsigned char> pcm_;
  std::shared_ptr<audiodevice> device_;
};
