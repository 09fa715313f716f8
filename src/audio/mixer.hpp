// mixer: the sounds that play at once on the audio device: effects started over one another,
// each at its own volume, and one piece of music that loops under them, summed with clipping into
// the device's one queue. update(), once a frame, keeps the queue `lead` frames ahead. What is
// queued but not yet heard stays here as well, as sums before clipping, so that a sound started,
// the music stopped or its volume changed is mixed into it and queued again: it is heard after
// only what the device has already taken (its own buffer of 4096 frames, 93 ms).
//
// The device takes its buffer whole, so a sound put at the front of the queue would start at the
// device's next take, anywhere up to 93 ms after it was mixed. Instead each sound goes in as far
// into the queue as keeps the time from its mix to its start at one buffer: the mixer learns when
// the device takes a buffer from the queue's length dropping between two looks, and predicts its
// next takes a learned period apart. Takes are seen only while something is queued, so once it
// has mixed a sound the mixer keeps silence queued when nothing sounds. Until it has seen a take
// (the first sound, the first after a play) a sound starts at the front of the queue.
//
// The core's cut-off plays beside it: soundfx::play clears the queue and queues one sound whole,
// and `played` then tells the mixer, which drops its voices and its music. A sound mixed later
// goes over the rest of the played one. A mixer that is never asked to mix calls nothing.
#pragma once

#include "audio/music.hpp"
#include "audio/soundfx.hpp"
#include "platform/audiodevice.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class mixer {
public:
  // What the mixer needs of the audio device: its queue, and the lock that keeps the device's
  // thread from taking from it between a look at its length and what follows.
  class output {
  public:
    virtual ~output() = default;
    virtual void lock() = 0;
    virtual void unlock() = 0;
    // Bytes still queued.
    virtual size_t queued() = 0;
    virtual void clear() = 0;
    virtual void queue(const void* data, size_t bytes) = 0;
    // Unpauses the device.
    virtual void start() = 0;
    // Frames the device takes off the queue at a time; 0 where not known, and sounds then start
    // at the front of the queue.
    virtual size_t buffer() { return 0; }
    // Seconds on a steady clock: when sounds are mixed and when the device takes a buffer.
    virtual double now();
  };

  // Sounds mixed at once at most; starting one more drops the one started first.
  static constexpr size_t max_voices = 32;
  // Frames kept queued ahead: four of the device's buffers, 372 ms, so that frames of up to
  // about 280 ms pass without a gap.
  static constexpr size_t lead = 16384;
  // The gain of volume 1: a sample times unity, shifted right by 16 bits, is the sample.
  static constexpr int32_t unity = 65536;

  explicit mixer(std::shared_ptr<audiodevice> device);
  explicit mixer(std::unique_ptr<output> out);
  mixer(const mixer&) = delete;
  mixer& operator=(const mixer&) = delete;

  // Starts the sound over whatever plays, at the volume (see gain). Heard one device buffer after
  // the first mix since the last update, with every sound mixed in that time; or from the front
  // of the queue when the device's timing is not known.
  void mix(std::shared_ptr<const soundfx> sound, double volume);
  // Says that soundfx::play has just queued `sound` alone: every voice and the music stop.
  void played(std::shared_ptr<const soundfx> sound);
  // Starts the piece from its start in place of any music, looping until stopped.
  void play_music(std::unique_ptr<music> piece, double volume);
  void stop_music();
  void set_music_volume(double volume);

  // Mixes what the device needs next. When the music's stream turns out damaged, the music
  // stops and its std::runtime_error leaves here; the effects play on.
  void update();

  size_t voices() const { return voices_.size(); }
  bool has_music() const { return music_ != nullptr; }

  // A volume as a 16.16 fixed-point gain: 0 to 1 is 0 to unity, less and NaN are 0, more is unity.
  static int32_t gain(double volume);

private:
  struct voice {
    std::shared_ptr<const soundfx> sound;
    // The next frame of the sound to mix.
    size_t at;
    int32_t gain;
    // Not mixed at all yet.
    bool fresh;
    // When it was mixed; none for the rest of a played sound, which goes on where it is.
    std::optional<double> mixed;
    // Frames of the window still to pass before its first frame.
    size_t delay;
  };

  size_t window() const { return (effects_.size() - front_) / audiodevice::channels; }
  // Takes the frames that the device has taken off the front of the window.
  void heard(size_t queued, double now);
  // Learns when the device took its latest buffer, seen at `now`, and how often it takes one.
  void took(double now, size_t buffer);
  // Frames of the window to pass before a sound mixed at `mixed` starts.
  size_t delay(const std::optional<double>& mixed, double now) const;
  // Turns the played sound that is still queued into the first voice.
  void adopt(size_t queued);
  // Adds what the voice has for `frames` frames of the window from `from` on.
  void add(voice& v, size_t from, size_t frames);
  void fill_music(size_t from, size_t frames);
  void grow(size_t frames);
  // Queues the window from frame `from` on, clipped.
  void emit(size_t from);

  std::unique_ptr<output> out_;
  std::vector<voice> voices_;
  std::shared_ptr<const soundfx> played_;
  std::unique_ptr<music> music_;
  int32_t music_gain_ = unity;
  bool music_fresh_ = false;
  // The window no longer matches the queue: clear it and queue the window again.
  bool dirty_ = false;
  // The window: queued frames not yet taken by the device, from front_ on, two samples a frame.
  // The effects' sum, and the music at full volume, so that its volume can change.
  std::vector<int32_t> effects_;
  std::vector<int16_t> tune_;
  size_t front_ = 0;
  std::vector<int16_t> clipped_;
  // When the first sound since the last update was mixed: a frame's sounds start together.
  std::optional<double> mixing_;
  // When the device took its latest buffer, as far as known, and when the queue was last looked at.
  std::optional<double> took_;
  std::optional<double> looked_;
  // The last look that found nothing of the mixer's queued: takes before it went unseen.
  std::optional<double> blind_;
  // Silence is queued when nothing sounds, on a device whose takes are timed: they are seen only
  // while something is queued. From the first sound mixed until a play.
  bool keep_ = false;
  // Seconds from one of the device's takes to the next, as learned from them.
  double period_ = 0;
};
