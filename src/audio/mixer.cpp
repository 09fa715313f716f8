#include "audio/mixer.hpp"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>

namespace {
constexpr size_t channels = audiodevice::channels;
constexpr size_t frame_bytes = channels * sizeof(int16_t);

class device_output final : public mixer::output {
public:
  explicit device_output(std::shared_ptr<audiodevice> device) : device_(std::move(device)) {}
  void lock() override { SDL_LockAudioDevice(device_->id()); }
  void unlock() override { SDL_UnlockAudioDevice(device_->id()); }
  size_t queued() override { return SDL_GetQueuedAudioSize(device_->id()); }
  void clear() override { SDL_ClearQueuedAudio(device_->id()); }
  void queue(const void* data, size_t bytes) override {
    SDL_QueueAudio(device_->id(), data, static_cast<Uint32>(bytes));
  }
  void start() override { SDL_PauseAudioDevice(device_->id(), 0); }
  size_t buffer() override { return audiodevice::buffer; }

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
  return static_cast<int16_t>(static_cast<uint16_t>(pcm[2 * i] | pcm[2 * i + 1] << 8));
}

size_t frames_of(const soundfx& sound) {
  return sound.pcm().size() / frame_bytes;
}
} // namespace

double mixer::output::now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

mixer::mixer(std::shared_ptr<audiodevice> device)
    : mixer(std::make_unique<device_output>(std::move(device))) {}

mixer::mixer(std::unique_ptr<output> out) : out_(std::move(out)) {}

int32_t mixer::gain(double volume) {
  if (!(volume > 0.0)) {
    return 0;
  }
  if (volume >= 1.0) {
    return unity;
  }
  return static_cast<int32_t>(std::lround(volume * unity));
}

void mixer::mix(std::shared_ptr<const soundfx> sound, double volume) {
  if (frames_of(*sound) == 0) {
    return;
  }
  if (!mixing_) {
    mixing_ = out_->now();
  }
  voices_.push_back({std::move(sound), 0, gain(volume), true, mixing_, 0});
  if (voices_.size() > max_voices) {
    voices_.erase(voices_.begin());
  }
}

void mixer::played(std::shared_ptr<const soundfx> sound) {
  voices_.clear();
  music_.reset();
  music_fresh_ = false;
  effects_.clear();
  tune_.clear();
  front_ = 0;
  dirty_ = false;
  keep_ = false;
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
  mixing_.reset();
  const bool playing = !voices_.empty() || music_;
  if (!playing && window() == 0 && !dirty_ && !keep_) {
    return;
  }
  keep_ = keep_ || out_->buffer() > 0;
  const locked guard(*out_);
  const double now = out_->now();
  const size_t queued = out_->queued() / frame_bytes;
  if (played_) {
    blind_ = now;
    adopt(queued);
  } else {
    heard(queued, now);
  }

  // What starts now goes in where it keeps its time from its mix, into what is still queued or
  // after it.
  const size_t start = window();
  for (voice& v : voices_) {
    if (v.fresh) {
      v.delay = delay(v.mixed, now);
      if (v.delay < start) {
        dirty_ = true;
      }
      add(v, 0, start);
      v.fresh = false;
    }
  }
  looked_ = now;
  // A damaged stream stops the music; the effects are queued all the same.
  std::exception_ptr failure;
  try {
    if (music_fresh_) {
      music_fresh_ = false;
      dirty_ = true;
      fill_music(0, start);
    }
    if ((!voices_.empty() || music_ || keep_) && start < lead) {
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

void mixer::heard(size_t queued, double now) {
  const size_t pending = window();
  const size_t buffer = out_->buffer();
  if (queued < pending && buffer > 0) {
    took(now, buffer);
  }
  // Takes from an empty queue, or one that is not the mixer's, are not seen.
  if (pending == 0 || queued == 0 || queued > pending) {
    blind_ = now;
  }
  if (queued > pending) {
    // Something the mixer did not queue: start again after clearing it.
    effects_.clear();
    tune_.clear();
    front_ = 0;
    dirty_ = true;
    return;
  }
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
  if (left > 0) {
    // The oldest voice: the first to go when too many are started.
    voices_.insert(voices_.begin(),
                   {std::move(played_), total - left, unity, true, std::nullopt, 0});
    if (voices_.size() > max_voices) {
      voices_.erase(voices_.begin());
    }
  }
  played_.reset();
  dirty_ = true;
}

void mixer::took(double now, size_t buffer) {
  const double nominal = static_cast<double>(buffer) / audiodevice::rate;
  if (period_ == 0) {
    period_ = nominal;
  }
  if (!took_ || !looked_ || (blind_ && *blind_ >= *took_)) {
    // The first take after takes went unseen: the middle of the span between the looks.
    took_ = looked_ ? (*looked_ + now) / 2 : now;
    return;
  }
  // Of the takes predicted from the last one known, the nearest to the span between the looks,
  // kept within it.
  const double n = std::max(1.0, std::round(((*looked_ + now) / 2 - *took_) / period_));
  const double predicted = *took_ + n * period_;
  took_ = std::clamp(predicted, *looked_, now);
  // A take outside the prediction says the device runs faster or slower than thought: the period
  // follows a 32nd of the difference, within 5% of the buffer's length at the nominal rate.
  period_ = std::clamp(period_ + (*took_ - predicted) / n / 32, 0.95 * nominal, 1.05 * nominal);
}

size_t mixer::delay(const std::optional<double>& mixed, double now) const {
  const size_t buffer = out_->buffer();
  if (!mixed || !took_ || buffer == 0 || (blind_ && *blind_ >= *took_)) {
    return 0;
  }
  // The front of the queue is heard from the device's next take; one that is due and not seen
  // yet is at hand. The sound is heard one buffer after it was mixed.
  const double next = std::max(*took_ + period_, now);
  const double frames =
      std::round((*mixed + period_ - next) / period_ * static_cast<double>(buffer));
  return static_cast<size_t>(std::clamp(frames, 0.0, static_cast<double>(buffer)));
}

void mixer::add(voice& v, size_t from, size_t frames) {
  const size_t skip = std::min(frames, v.delay);
  v.delay -= skip;
  from += skip;
  frames -= skip;
  const size_t n = std::min(frames, frames_of(*v.sound) - v.at);
  const unsigned char* pcm = v.sound->pcm().data() + v.at * frame_bytes;
  int32_t* sum = effects_.data() + front_ + from * channels;
  if (v.gain == unity) {
    for (size_t i = 0; i < n * channels; ++i) {
      sum[i] += sample(pcm, i);
    }
  } else {
    for (size_t i = 0; i < n * channels; ++i) {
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
  std::fill(out + got * channels, out + frames * channels, int16_t{0});
  if (got < frames) {
    // Nothing to hear in the whole piece.
    music_.reset();
  }
}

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
    const int32_t sum = effects_[first + i] + ((tune_[first + i] * music_gain_) >> 16);
    clipped_[i] = static_cast<int16_t>(std::clamp(sum, int32_t{-32768}, int32_t{32767}));
  }
  out_->queue(clipped_.data(), count * sizeof(int16_t));
  out_->start();
}
