// Music on damage after valid headers: the input's bytes become the audio packets of a stream whose
// three headers come from one of the committed tone fixtures, framed into pages with good
// checksums, so that the fuzzer's effort reaches the decoder and the converter rather than
// libogg's checksum. The file is streamed and looped through `music`, mixed under the same file
// loaded as a sound. A load or a decode may only finish or throw std::runtime_error.
//
// Input: one byte choosing the headers (and, in its high bit, a second link with the next
// headers), then records of a 16-bit little-endian length, a granule step and that many bytes of
// packet; the last record ends the stream.
#include "playthrough.hpp"
#include "scratch.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <ogg/ogg.h>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef LUNETTE_FUZZ_FIXTURES
#error "LUNETTE_FUZZ_FIXTURES must name the folder of the sound fixtures"
#endif

namespace {
using packet = std::vector<unsigned char>;

// The three header packets of a committed fixture.
std::array<packet, 3> headers_of(const char* name) {
  const std::string path = std::string(LUNETTE_FUZZ_FIXTURES) + "/" + name;
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
  std::copy(bytes.begin(), bytes.end(), buffer);
  ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
  ogg_stream_state stream;
  bool started = false;
  std::array<packet, 3> found;
  size_t count = 0;
  ogg_page page;
  while (count < 3 && ogg_sync_pageout(&sync, &page) == 1) {
    if (!started) {
      ogg_stream_init(&stream, ogg_page_serialno(&page));
      started = true;
    }
    ogg_stream_pagein(&stream, &page);
    ogg_packet p;
    while (count < 3 && ogg_stream_packetout(&stream, &p) == 1) {
      found[count++].assign(p.packet, p.packet + p.bytes);
    }
  }
  if (started) {
    ogg_stream_clear(&stream);
  }
  ogg_sync_clear(&sync);
  if (count < 3) {
    std::fprintf(stderr, "no headers in %s\n", path.c_str());
    std::abort();
  }
  return found;
}

const std::array<std::array<packet, 3>, 3>& all_headers() {
  static const std::array<std::array<packet, 3>, 3> all{headers_of("tone_stereo_44k.ogg"),
                                                        headers_of("tone_mono_22k.ogg"),
                                                        headers_of("tone_stereo_48k.ogg")};
  return all;
}

// One link: the headers, then the input's packets, pages flushed as libogg chooses.
class writer {
public:
  writer(const std::array<packet, 3>& headers, int serial, std::vector<unsigned char>& out)
      : out_(out) {
    ogg_stream_init(&stream_, serial);
    for (size_t i = 0; i < headers.size(); ++i) {
      put(headers[i].data(), headers[i].size(), 0, i == 0, false);
    }
    // Headers on pages of their own, as encoders write them.
    flush();
  }
  ~writer() { ogg_stream_clear(&stream_); }
  writer(const writer&) = delete;
  writer& operator=(const writer&) = delete;

  void put(const unsigned char* data, size_t size, ogg_int64_t granule, bool first, bool last) {
    ogg_packet p{};
    p.packet = const_cast<unsigned char*>(data);
    p.bytes = static_cast<long>(size);
    p.b_o_s = first ? 1 : 0;
    p.e_o_s = last ? 1 : 0;
    p.granulepos = granule;
    p.packetno = packets_++;
    ogg_stream_packetin(&stream_, &p);
    ogg_page page;
    while (ogg_stream_pageout(&stream_, &page) != 0) {
      write(page);
    }
  }

  void flush() {
    ogg_page page;
    while (ogg_stream_flush(&stream_, &page) != 0) {
      write(page);
    }
  }

private:
  void write(const ogg_page& page) {
    out_.insert(out_.end(), page.header, page.header + page.header_len);
    out_.insert(out_.end(), page.body, page.body + page.body_len);
  }

  ogg_stream_state stream_;
  std::vector<unsigned char>& out_;
  ogg_int64_t packets_ = 0;
};

// The input's records from `at` to `end` as packets of one link.
void packets(writer& into, const uint8_t* data, size_t at, size_t end) {
  ogg_int64_t granule = 0;
  while (at + 3 <= end) {
    const size_t length = std::min<size_t>(data[at] | size_t{data[at + 1]} << 8, end - at - 3);
    granule += data[at + 2] * 16;
    const size_t body = at + 3;
    at = body + length;
    into.put(data + body, length, granule, false, at + 3 > end);
  }
  into.flush();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const scratch tree;
  if (size < 1) {
    return 0;
  }
  const auto& headers = all_headers();
  const size_t choice = data[0] % headers.size();
  const bool chained = (data[0] & 0x80) != 0;
  std::vector<unsigned char> file;
  if (chained) {
    // The input's packets split between two links of their own formats.
    const size_t middle = 1 + (size - 1) / 2;
    writer first(headers[choice], 1, file);
    packets(first, data, 1, middle);
    writer second(headers[(choice + 1) % headers.size()], 2, file);
    packets(second, data, middle, size);
  } else {
    writer only(headers[choice], 1, file);
    packets(only, data, 1, size);
  }
  tree.put("input.ogg", file.data(), file.size());

  playthrough::run("input.ogg");
  return 0;
}
