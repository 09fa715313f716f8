// quadbatch: textured quads for SDL's OpenGL renderer, held back while they share a texture and
// then drawn from one vertex buffer as indexed triangles, in the very state SDL draws its own
// copies in. SDL's queue writes six vertices a quad, converted one by one, and hands the driver
// arrays it copies again: here a quad is four vertices written once. The vertices are the ones
// SDL would make, so the pixels are the same. Off on every other renderer.
#pragma once

#include "platform/noncopyable.hpp"

#include <SDL.h>
#include <SDL_opengl.h>
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

// The indices of quads `first` to `first + count` of four vertices each, drawn as the triangles
// 0 1 2 and 0 2 3 as SDL orders a copy's, into `out`.
template <typename T> void quad_indices(T* out, size_t first, size_t count) {
  for (size_t q = first; q < first + count; ++q) {
    const auto v = static_cast<T>(q * 4);
    const T quad[6] = {v, static_cast<T>(v + 1), static_cast<T>(v + 2),
                       v, static_cast<T>(v + 2), static_cast<T>(v + 3)};
    std::copy(std::begin(quad), std::end(quad), out + (q - first) * 6);
  }
}

class quadbatch : noncopyable {
public:
  // On when `renderer` is SDL's OpenGL one, its context is current, and it has what is needed.
  explicit quadbatch(SDL_Renderer* renderer);
  ~quadbatch();

  bool on() const { return on_; }
  // Off: every draw goes through SDL (tests compare the two). On again only where it can be.
  void set_on(bool wanted) {
    flush();
    on_ = wanted && usable_;
  }

  // What SDL_RenderCopyExF(renderer, texture, &part, &onto, angle, centre, SDL_FLIP_NONE) draws,
  // with `colour` as the texture's modulation; `texture_w` x `texture_h` is the whole texture's
  // size. Held after all held; a copy wholly out of the viewport is left out. Only while on.
  void copy(SDL_Texture* texture, int texture_w, int texture_h, const SDL_Rect& part,
            const SDL_FRect& onto, double angle, const SDL_FPoint* centre, SDL_Color colour);
  // Room for `quads` more quads over `texture`, drawn after all held: four vertices each, corners
  // in order round the quad (the triangles 0 1 2 and 0 2 3), positions in the renderer's logical
  // pixels. Only while on; commit says how many were written. Valid until the next call.
  SDL_Vertex* reserve(SDL_Texture* texture, size_t quads) {
    if (texture != texture_ || held_ == 0) {
      begin(texture);
    }
    if ((held_ + quads) * 4 > room_.size()) {
      room_.resize(std::max((held_ + quads) * 4, room_.size() * 2));
    }
    return &room_[held_ * 4];
  }
  // The first `quads` of the room last reserved are held.
  void commit(size_t quads) { held_ += quads; }

  // Draws what is held. Before anything else reaches the renderer, or changes or destroys a
  // texture held.
  void flush() {
    if (held_ != 0) {
      send();
    }
  }

private:
  // Starts holding quads of `texture`, and takes the viewport's logical size, rounded up: no
  // quad wholly beyond it shows a pixel.
  void begin(SDL_Texture* texture);
  void send();

  SDL_Renderer* renderer_;
  bool usable_ = false;
  bool on_ = false;
  SDL_Texture* texture_ = nullptr;
  // The quads held are the first held_ of room_, which never shrinks.
  std::vector<SDL_Vertex> room_;
  size_t held_ = 0;
  float view_w_ = 0;
  float view_h_ = 0;
  // The index buffer's first indices, for SDL's queue.
  std::vector<int> few_indices_;
  GLuint vertex_buffer_ = 0;
  GLuint index_buffer_ = 0;

  // The GL entry points, looked up through SDL (no link to a GL library of its own).
  struct gl {
    void(APIENTRY* GenBuffers)(GLsizei, GLuint*) = nullptr;
    void(APIENTRY* DeleteBuffers)(GLsizei, const GLuint*) = nullptr;
    void(APIENTRY* BindBuffer)(GLenum, GLuint) = nullptr;
    void(APIENTRY* BufferData)(GLenum, GLsizeiptr, const void*, GLenum) = nullptr;
    void(APIENTRY* EnableClientState)(GLenum) = nullptr;
    void(APIENTRY* DisableClientState)(GLenum) = nullptr;
    void(APIENTRY* VertexPointer)(GLint, GLenum, GLsizei, const void*) = nullptr;
    void(APIENTRY* ColorPointer)(GLint, GLenum, GLsizei, const void*) = nullptr;
    void(APIENTRY* TexCoordPointer)(GLint, GLenum, GLsizei, const void*) = nullptr;
    void(APIENTRY* DrawRangeElements)(GLenum, GLuint, GLuint, GLsizei, GLenum,
                                      const void*) = nullptr;
  } gl_;
};
