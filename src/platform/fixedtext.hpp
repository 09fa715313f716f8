// fixedtext: the engine's oldest messages and output lines, word for word, and the names they
// carry. They are fixed, typos and odd colons included: game scripts match them, the tests and
// tools compare output byte for byte. Change none; a new message goes where it is thrown.
#pragma once

#include <cstddef>

namespace fixedtext {
// The call and the what of a "[call] what..." failure, for failure::error.
struct failure {
  const char* call;
  const char* what;
};

// Start-up: the asset tree, where it is mounted, and the script run from it.
inline constexpr const char* asset_directory = "../assets/sandbox";
inline constexpr const char* mount_point = "/";
inline constexpr const char* entry_script = "scripts/main.lua";
// The what is a format, filled with the directory and the mount point.
inline constexpr failure mount{"PHYSFS_mount", "failed to mount {} to {}. reason"};

// The platform.
inline constexpr failure create_window{"SDL_CreateWindow", "failed to create window"};
inline constexpr failure create_renderer{"SDL_CreateRenderer", "failed to create renderer"};
inline constexpr failure open_audio_device{"SDL_OpenAudioDevice",
                                           "error while opening audio device"};

// Files.
inline constexpr failure open_file{"PHYSFS_openRead", "error while opening file"};

// Images.
inline constexpr failure avif_set_io{"avifDecoderSetIOMemory", "error while setting IO on AVIF"};
inline constexpr failure avif_parse{"avifDecoderParse", "error while parsing AVIF"};
inline constexpr failure avif_next_image{"avifDecoderNextImage", "error while decoding AVIF"};
// Its tail is "name, error reason", without the colon of the others.
inline constexpr failure image_surface{"SDL_CreateRGBSurfaceWithFormat",
                                       "error while creating surface with format"};
inline constexpr const char* image_surface_tail = "{}, error {}";
inline constexpr failure avif_to_rgb{"avifImageYUVToRGB",
                                     "error while converting YUV to RGB on avifImage"};
inline constexpr failure texture_from_surface{"SDL_CreateTextureFromSurface",
                                              "error while creating texture from surface"};

// Sounds, and the texts for the negative results of vorbisfile's calls.
inline constexpr failure open_decoder{"ov_open_callbacks", "error while opening file"};
inline constexpr failure decode{"ov_read", "error while reading file"};
inline constexpr const char* ov_false = "A request for an ov_read() returned 0.";
inline constexpr const char* ov_eof = "End of file reached";
inline constexpr const char* ov_hole = "Missing or corrupt data in the bitstream";
inline constexpr const char* ov_eread = "Read error while fetching compressed data for decode";
inline constexpr const char* ov_efault =
    "Internal inconsistency in encode or decode state. Continuing is likely not possible.";
inline constexpr const char* ov_eimpl = "Feature not implemented";
inline constexpr const char* ov_einval = "Invalid argument was passed to a call";
inline constexpr const char* ov_enotvorbis =
    "The given file was not recognized as Ogg Vorbis data.";
inline constexpr const char* ov_ebadheader =
    "The file is apparently an Ogg Vorbis stream, but contains a corrupted or undecipherable "
    "header.";
inline constexpr const char* ov_eversion =
    "The bitstream format revision of the given file is not supported.";
inline constexpr const char* ov_ebadlink = "The given link exists in the Vorbis data stream, but "
                                           "is not decipherable due to garbage or corruption.";
inline constexpr const char* ov_enoseek = "File is not seekable";
inline constexpr const char* ov_unknown = "Unknown";

// The caches' lines, filled with the owner and the file name, and their owners.
inline constexpr const char* cache_hit = "[{}] cache hit: {}";
inline constexpr const char* cache_miss = "[{}] cache miss: {}";
inline constexpr const char* pixmappool = "pixmappool";
inline constexpr const char* soundmanager = "soundmanager";

// The world: the one id every spawned entity has, and the line its destructor writes before it.
inline constexpr const char* entity_id = "TODO";
inline constexpr const char* entity_destroyed = "entity::~entity(), id: ";

// The frame rate, one line about once a second.
inline constexpr const char* frame_rate = "{:.1f}";

// The script host: the prefix of an error that ends the script, the text for an error value
// that is no text, and the guard's text for a thrown value that is no exception or string.
inline constexpr const char* script_error = "lua: error: ";
inline constexpr const char* panic_without_text =
    "An unexpected error occurred and panic has been invoked";
inline constexpr const char* unknown_exception = "caught (...) exception";
// The main chunk is named after the script's first bytes, this suffix marking a cut.
inline constexpr std::size_t chunk_name_bytes = 508;
inline constexpr const char* chunk_name_cut = "...";

// The script API's own errors, raised with luaL_error.
inline constexpr const char* readonly_property = "sol: cannot write to a readonly property";
inline constexpr const char* writeonly_property = "sol: cannot read from a writeonly property";
inline constexpr const char* no_matching_call =
    "sol: no matching function call takes this number of arguments and the specified types";
inline constexpr const char* no_new_index =
    "sol: cannot set (new_index) into this object: no defined new_index operation on usertype";
inline constexpr const char* enumeration_readonly =
    "sol: cannot modify the elements of an enumeration table";
// A luaL_error format, filled with the class's name.
inline constexpr const char* not_a_container =
    "sol: cannot call '__pairs/pairs' on type 'sol::as_container_t<%s>': it is not recognized as "
    "a container";
} // namespace fixedtext
