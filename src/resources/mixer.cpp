/*
 * Mixes voices and music into two parallel buffers that mirror the device's queue. The starting,
 * stopping and volume calls never touch the device; update does, under its lock and in a fixed
 * order. It drops the frames already taken, mixes new sounds over those still waiting, extends the
 * window to `lead` frames, then queues the new tail or, when dirty_ is set, the whole window
 * again.
 */
#include "resources/mixer.hpp"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <exception>

namespace {
constexpr size_t channels = audiodevice::channels;
constexpr size_t frame_bytes = channels * sizeof(int16_t);

class device_output final : public mixer::output {
public:
  explicit device_output(std::shared_ptr<audiodevice> device) : device_(std::move(device)) {}
  // SDL's queue calls lock the device themselves; its lock may be nested on one thread.
  void lock() override { SDL_LockAudioDevice(device_->id()); }
  void unlock() override { SDL_UnlockAudioDevice(device_->id()); }
  size_t queued() override { return SDL_GetQueuedAudioSize(device_->id()); }
  void clear() override { SDL_ClearQueuedAudio(device_->id()); }
  void queue(const void* data, size_t bytes) override {
    SDL_QueueAudio(device_->id(), data, static_cast<Uint32>(bytes));
  }
  void start() override { SDL_PauseAudioDevice(device_->id(), 0); }

private:
  std::shared_ptr<audiodevice> device_;
};

class locked {
public:
  explicit locked(mixer::output& out) : out_(out) { out_.lock(); }
  ~locked() { out_.unlock(); }
  locked(const locked&) = delete;
  locked& operator=(const locked&) = delete;

private:
  mixer::output& out_;
};

// Sample `i` of a sound's little-endian PCM.
int32_t sample(const unsigned char* pcm, size_t i) {
  // Joined unsigned, then reinterpreted: bytes 0xFF 0xFF give 65535, which becomes -1.
  return static_cast<int16_t>(static_cast<uint16_t>(pcm[2 * i] | pcm[2 * i + 1] << 8));
}

size_t frames_of(const soundfx& sound) {
  return sound.pcm().size() / frame_bytes;
}
} // namespace

mixer::mixer(std::shared_ptr<audiodevice> device)
    : mixer(std::make_unique<device_output>(std::move(device))) {}

mixer::mixer(std::unique_ptr<output> out) : out_(std::move(out)) {}

int32_t mixer::gain(double volume) {
  // Negated because every comparison with NaN is false, so NaN lands here too.
  if (!(volume > 0.0)) {
    return 0;
  }
  if (volume >= 1.0) {
    return unity;
  }
  return static_cast<int32_t>(std::lround(volume * unity));
}

void mixer::mix(std::shared_ptr<const soundfx> sound, double volume) {
  // An empty sound must not push out a voice that is still playing.
  if (frames_of(*sound) == 0) {
    return;
  }
  voices_.push_back({std::move(sound), 0, gain(volume), true});
  if (voices_.size() > max_voices) {
    voices_.erase(voices_.begin());
  }
}

// Leaves the device's queue alone: with no voices, no music, an empty window and dirty_ false,
// update returns early until something is mixed or music starts.
void mixer::played(std::shared_ptr<const soundfx> sound) {
  voices_.clear();
  music_.reset();
  music_fresh_ = false;
  effects_.clear();
  tune_.clear();
  front_ = 0;
  dirty_ = false;
  played_ = std::move(sound);
}

void mixer::play_music(std::unique_ptr<music> piece, double volume) {
  music_ = std::move(piece);
  music_gain_ = gain(volume);
  music_fresh_ = true;
}

void mixer::stop_music() {
  if (!music_) {
    return;
  }
  music_.reset();
  music_fresh_ = false;
  // Silences only the waiting music; the effects' sums are separate and stay.
  std::fill(tune_.begin() + static_cast<std::ptrdiff_t>(front_), tune_.end(), int16_t{0});
  dirty_ = true;
}

void mixer::set_music_volume(double volume) {
  const int32_t changed = gain(volume);
  // Set in every frame, as fades do, it costs nothing until it changes.
  if (music_ && changed != music_gain_) {
    dirty_ = true;
  }
  music_gain_ = changed;
}

void mixer::update() {
  // A window that is not empty keeps update running after the last voice ends, until the device
  // has taken it all.
  if (voices_.empty() && !music_ && window() == 0 && !dirty_) {
    return;
  }
  const locked guard(*out_);
  const size_t queued = out_->queued() / frame_bytes;
  if (played_) {
    adopt(queued);
  } else {
    heard(queued);
  }

  // What starts now goes in from the front of what is still queued.
  const size_t start = window();
  for (voice& v : voices_) {
    if (v.fresh) {
      add(v, 0, start);
      v.fresh = false;
      dirty_ = true;
    }
  }
  // A damaged stream stops the music; the effects are queued all the same.
  std::exception_ptr failure;
  try {
    if (music_fresh_) {
      music_fresh_ = false;
      dirty_ = true;
      fill_music(0, start);
    }
    if ((!voices_.empty() || music_) && start < lead) {
      const size_t more = lead - start;
      grow(more);
      for (voice& v : voices_) {
        add(v, start, more);
      }
      fill_music(start, more);
    }
  } catch (...) {
    failure = std::current_exception();
    stop_music();
  }
  // A finished voice can go at once, as its samples are already summed into the window.
  std::erase_if(voices_, [](const voice& v) { return v.at >= frames_of(*v.sound); });

  if (dirty_) {
    out_->clear();
    emit(0);
  } else {
    emit(start);
  }
  dirty_ = false;
  if (failure) {
    std::rethrow_exception(failure);
  }
}

void mixer::heard(size_t queued) {
  const size_t pending = window();
  if (queued > pending) {
    // Something the mixer did not queue: start again after clearing it.
    effects_.clear();
    tune_.clear();
    front_ = 0;
    dirty_ = true;
    return;
  }
  // The drop in queue length is what was taken: 16384 pending and 15384 queued move front_ by 1000
  // frames, or 2000 samples.
  front_ += (pending - queued) * channels;
  // Dropped from the vectors only now and then: the window is small, what went before it not.
  if (front_ >= lead * channels) {
    effects_.erase(effects_.begin(), effects_.begin() + static_cast<std::ptrdiff_t>(front_));
    tune_.erase(tune_.begin(), tune_.begin() + static_cast<std::ptrdiff_t>(front_));
    front_ = 0;
  }
}

void mixer::adopt(size_t queued) {
  effects_.clear();
  tune_.clear();
  front_ = 0;
  const size_t total = frames_of(*played_);
  const size_t left = std::min(queued, total);
  // The voice resumes where the device has got to: 300 frames left of 1000 start it at frame 700.
  if (left > 0) {
    // The oldest voice: the first to go when too many are started.
    voices_.insert(voices_.begin(), {std::move(played_), total - left, unity, true});
    if (voices_.size() > max_voices) {
      voices_.erase(voices_.begin());
    }
  }
  played_.reset();
  dirty_ = true;
}

void mixer::add(voice& v, size_t from, size_t frames) {
  const size_t n = std::min(frames, frames_of(*v.sound) - v.at);
  const unsigned char* pcm = v.sound->pcm().data() + v.at * frame_bytes;
  int32_t* sum = effects_.data() + front_ + from * channels;
  if (v.gain == unity) {
    for (size_t i = 0; i < n * channels; ++i) {
      sum[i] += sample(pcm, i);
    }
  } else {
    for (size_t i = 0; i < n * channels; ++i) {
      // At volume 0.5 the gain is 32768, so a sample of 1000 adds 500. Gains here are below unity,
      // so the product fits 32 bits.
      sum[i] += (sample(pcm, i) * v.gain) >> 16;
    }
  }
  v.at += n;
}

void mixer::fill_music(size_t from, size_t frames) {
  if (!music_ || frames == 0) {
    return;
  }
  int16_t* out = tune_.data() + front_ + from * channels;
  const size_t got = music_->read(out, frames);
  // Overwrites the remainder, which may still hold the piece this one replaced.
  std::fill(out + got * channels, out + frames * channels, int16_t{0});
  if (got < frames) {
    // Nothing to hear in the whole piece.
    music_.reset();
  }
}

// Both buffers grow together because front_ and the frame offsets index them alike; the zeros let
// add sum into new frames.
void mixer::grow(size_t frames) {
  effects_.resize(effects_.size() + frames * channels, 0);
  tune_.resize(tune_.size() + frames * channels, 0);
}

void mixer::emit(size_t from) {
  const size_t first = front_ + from * channels;
  const size_t count = effects_.size() - first;
  if (count == 0) {
    return;
  }
  clipped_.resize(count);
  for (size_t i = 0; i < count; ++i) {
    // Clipping happens only in this copy, so the stored sums stay exact for remixing: 30000 plus
    // 10000 is queued as 32767 but kept as its two parts.
    const int32_t sum = effects_[first + i] + ((tune_[first + i] * music_gain_) >> 16);
    clipped_[i] = static_cast<int16_t>(std::clamp(sum, int32_t{-32768}, int32_t{32767}));
  }
  out_->queue(clipped_.data(), count * sizeof(int16_t));
  out_->start();
}
