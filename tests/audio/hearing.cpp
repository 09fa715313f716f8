// hearing: tells whether a capture of lunette's audio output (the raw 44100 Hz 16-bit stereo that
// SDL's disk audio driver writes) is exactly what the named sounds make together.
//   hearing CAPTURE [--mix FILE VOLUME]... [--music FILE VOLUME]... [--play FILE]...
// The capture is walked frame by frame against a model of what plays: sounds mixed over one
// another, each at its volume; music that loops; sounds played alone, which cut off everything
// before them. Where the capture and the model part, something must happen there that makes the
// next frames agree: a sound starts (or two mixed ones at once), the music stops, or it goes on
// at another of the volumes it is named with. Silence where the model has sound counts as
// the device running dry and is skipped. Sums are made as the engine makes them: each sample
// times its 16.16 gain, shifted right by 16, summed, clipped to 16 bits.
// Prints "sounds: N mixed, M music starts, P played, C of them cutting off what sounded; loops:
// L; at once: K; ..." and exits 0, or
// prints where the capture departs from any model and exits 1.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>
#include <vorbis/vorbisfile.h>

namespace {
enum class kind { mix, music, play };

struct source {
  std::string name;
  kind how;
  int32_t gain;
  std::vector<int16_t> pcm; // interleaved stereo
  size_t frames() const { return pcm.size() / 2; }
};

int32_t gain_of(double volume) {
  if (!(volume > 0.0)) {
    return 0;
  }
  return volume >= 1.0 ? 65536 : static_cast<int32_t>(std::lround(volume * 65536));
}

std::vector<int16_t> decode(const std::string& path) {
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) {
    std::fprintf(stderr, "hearing: cannot decode %s\n", path.c_str());
    std::exit(2);
  }
  const vorbis_info* info = ov_info(&vf, -1);
  if (info->channels != 2 || info->rate != 44100) {
    std::fprintf(stderr, "hearing: %s is not 44100 Hz stereo\n", path.c_str());
    std::exit(2);
  }
  std::vector<int16_t> pcm;
  char buffer[8192];
  for (long n; (n = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, nullptr)) > 0;) {
    const auto* s = reinterpret_cast<const int16_t*>(buffer);
    pcm.insert(pcm.end(), s, s + n / 2);
  }
  ov_clear(&vf);
  return pcm;
}

struct voice {
  const source* of;
  size_t at;
};

struct model {
  std::vector<voice> voices;
  const source* music = nullptr;
  size_t music_at = 0;

  int16_t sample(size_t ahead, int channel) const {
    int32_t sum = 0;
    for (const voice& v : voices) {
      const size_t i = v.at + ahead;
      if (i < v.of->frames()) {
        sum += (v.of->pcm[2 * i + channel] * v.of->gain) >> 16;
      }
    }
    if (music != nullptr) {
      const size_t i = (music_at + ahead) % music->frames();
      sum += (music->pcm[2 * i + channel] * music->gain) >> 16;
    }
    return static_cast<int16_t>(std::clamp(sum, -32768, 32767));
  }

  void step(size_t& loops) {
    for (voice& v : voices) {
      ++v.at;
    }
    std::erase_if(voices, [](const voice& v) { return v.at >= v.of->frames(); });
    if (music != nullptr && ++music_at == music->frames()) {
      music_at = 0;
      ++loops;
    }
  }
};

struct tally {
  size_t mixed = 0, musics = 0, played = 0, changes = 0, cut = 0;
  void started(kind how) { ++(how == kind::mix ? mixed : how == kind::music ? musics : played); }
  tally& operator+=(const tally& o) {
    mixed += o.mixed;
    musics += o.musics;
    played += o.played;
    changes += o.changes;
    cut += o.cut;
    return *this;
  }
};

// Frames from the start of a sound that its gain makes silent: it may have started that early.
size_t silent_start(const source& s) {
  size_t n = 0;
  while (n < s.frames() && ((s.pcm[2 * n] * s.gain) >> 16) == 0 &&
         ((s.pcm[2 * n + 1] * s.gain) >> 16) == 0) {
    ++n;
  }
  return n;
}
} // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: hearing CAPTURE [--mix FILE VOLUME]... [--music FILE VOLUME]... "
                         "[--play FILE]...\n");
    return 2;
  }
  std::vector<source> sources;
  for (int i = 2; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--play" && i + 1 < argc) {
      sources.push_back({argv[i + 1], kind::play, 65536, decode(argv[i + 1])});
      i += 1;
    } else if ((flag == "--mix" || flag == "--music") && i + 2 < argc) {
      sources.push_back({argv[i + 1], flag == "--mix" ? kind::mix : kind::music,
                         gain_of(std::atof(argv[i + 2])), decode(argv[i + 1])});
      i += 2;
    } else {
      std::fprintf(stderr, "hearing: unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  std::ifstream file(argv[1], std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(file),
                                std::istreambuf_iterator<char>()};
  std::vector<int16_t> heard(bytes.size() / 2);
  std::copy_n(bytes.data(), heard.size() * 2, reinterpret_cast<char*>(heard.data()));
  const size_t frames = heard.size() / 2;

  constexpr size_t check = 24; // frames that must agree after a start
  auto agrees = [&](const model& m, size_t t) {
    for (size_t k = 0; k < check && t + k < frames; ++k) {
      if (m.sample(k, 0) != heard[2 * (t + k)] || m.sample(k, 1) != heard[2 * (t + k) + 1]) {
        return false;
      }
    }
    return true;
  };
  // The model with `s` started so that its frame `early` is heard at t.
  auto started = [](model m, const source& s, size_t early) {
    if (s.how == kind::play) {
      m.voices.clear();
      m.music = nullptr;
    }
    if (s.how == kind::music) {
      m.music = &s;
      m.music_at = early;
    } else {
      m.voices.push_back({&s, early});
    }
    return m;
  };

  model now;
  tally counts;
  size_t loops = 0, most = 0, gaps = 0;
  for (size_t t = 0; t < frames;) {
    if (now.sample(0, 0) == heard[2 * t] && now.sample(0, 1) == heard[2 * t + 1]) {
      now.step(loops);
      most = std::max(most, now.voices.size() + (now.music != nullptr ? 1 : 0));
      ++t;
      continue;
    }
    // What happened here: the fewest things in the same frame, up to three, that agree.
    int limit = 0;
    std::function<bool(const model&, int, tally)> search = [&](const model& m, int depth,
                                                               tally seen) {
      if (depth == limit) {
        if (agrees(m, t)) {
          now = m;
          counts += seen;
          return true;
        }
        return false;
      }
      for (const source& s : sources) {
        for (size_t early = 0; early <= silent_start(s); ++early) {
          tally next = seen;
          next.started(s.how);
          // A played sound that starts while something sounds cuts it off.
          next.cut += s.how == kind::play && (!m.voices.empty() || m.music != nullptr);
          if (search(started(m, s, early), depth + 1, next)) {
            return true;
          }
        }
      }
      if (m.music != nullptr) {
        tally next = seen;
        ++next.changes;
        model stopped = m;
        stopped.music = nullptr;
        if (search(stopped, depth + 1, next)) {
          return true;
        }
        for (const source& s : sources) {
          // The same music at another volume, from where it is.
          if (s.how == kind::music && s.name == m.music->name && &s != m.music) {
            model louder = m;
            louder.music = &s;
            if (search(louder, depth + 1, next)) {
              return true;
            }
          }
        }
      }
      return false;
    };
    bool found = false;
    for (limit = 1; limit <= 3 && !found; ++limit) {
      found = search(now, 0, {});
    }
    if (found) {
      continue;
    }
    if (heard[2 * t] == 0 && heard[2 * t + 1] == 0) {
      ++gaps;
      ++t;
      continue;
    }
    std::printf("frame %zu (%.3f s): heard %d %d, no start of a named sound makes that (the model "
                "gives %d %d)\n",
                t, static_cast<double>(t) / 44100, heard[2 * t], heard[2 * t + 1], now.sample(0, 0),
                now.sample(0, 1));
    return 1;
  }
  std::printf("sounds: %zu mixed, %zu music starts, %zu played, %zu of them cutting off what "
              "sounded; loops: %zu; at once: %zu; music stops or volume changes: %zu; silent "
              "frames skipped: %zu\n",
              counts.mixed, counts.musics, counts.played, counts.cut, loops, most, counts.changes,
              gaps);
  return 0;
}
