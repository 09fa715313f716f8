#include "platform/quadbatch.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {
// Quads a draw call: the driver sends a call whole through its slow clipping path when one of
// its triangles crosses the window's edge, so smaller calls cost less there.
constexpr size_t quads_a_call = 128;
// Runs shorter than this go through SDL's queue.
constexpr size_t few_quads = 32;

template <typename F> bool look_up(F& into, const char* name) {
  into = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
  return into != nullptr;
}
} // namespace

quadbatch::quadbatch(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info{};
  if (renderer_ == nullptr || SDL_GetRendererInfo(renderer_, &info) != 0 ||
      std::strcmp(info.name, "opengl") != 0 || SDL_GL_GetCurrentContext() == nullptr) {
    return;
  }
  const bool found =
      look_up(gl_.GenBuffers, "glGenBuffers") && look_up(gl_.DeleteBuffers, "glDeleteBuffers") &&
      look_up(gl_.BindBuffer, "glBindBuffer") && look_up(gl_.BufferData, "glBufferData") &&
      look_up(gl_.EnableClientState, "glEnableClientState") &&
      look_up(gl_.DisableClientState, "glDisableClientState") &&
      look_up(gl_.VertexPointer, "glVertexPointer") &&
      look_up(gl_.ColorPointer, "glColorPointer") &&
      look_up(gl_.TexCoordPointer, "glTexCoordPointer") &&
      look_up(gl_.DrawRangeElements, "glDrawRangeElements");
  if (!found) {
    return;
  }
  // SDL scales texture coordinates by a texture's share of its GL texture, which is whole
  // unless the driver lacks textures of any size: then SDL's own copies are left to it.
  const std::unique_ptr<SDL_Texture, decltype(&SDL_DestroyTexture)> probe(
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 3, 3),
      SDL_DestroyTexture);
  float share_w = 0;
  float share_h = 0;
  if (!probe || SDL_GL_BindTexture(probe.get(), &share_w, &share_h) != 0) {
    return;
  }
  SDL_GL_UnbindTexture(probe.get());
  if (share_w != 1.0f || share_h != 1.0f) {
    return;
  }
  // The same two triangles for every quad of a call.
  std::vector<GLushort> indices(quads_a_call * 6);
  quad_indices(indices.data(), 0, quads_a_call);
  few_indices_.resize(few_quads * 6);
  quad_indices(few_indices_.data(), 0, few_quads);
  gl_.GenBuffers(1, &vertex_buffer_);
  gl_.GenBuffers(1, &index_buffer_);
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_);
  gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  usable_ = vertex_buffer_ != 0 && index_buffer_ != 0;
  on_ = usable_;
}

quadbatch::~quadbatch() {
  if (vertex_buffer_ != 0 || index_buffer_ != 0) {
    const GLuint buffers[2] = {vertex_buffer_, index_buffer_};
    gl_.DeleteBuffers(2, buffers);
  }
}

void quadbatch::begin(SDL_Texture* texture) {
  flush();
  texture_ = texture;
  SDL_Rect view{};
  SDL_RenderGetViewport(renderer_, &view);
  view_w_ = static_cast<float>(view.w) + 1;
  view_h_ = static_cast<float>(view.h) + 1;
}

void quadbatch::copy(SDL_Texture* texture, int texture_w, int texture_h, const SDL_Rect& part,
                     const SDL_FRect& onto, double angle, const SDL_FPoint* centre,
                     SDL_Color colour) {
  SDL_Vertex* v = reserve(texture, 1);
  // SDL's own arithmetic, step by step in its types, so that each vertex is the one it makes.
  const float minu = static_cast<float>(part.x) / static_cast<float>(texture_w);
  const float minv = static_cast<float>(part.y) / static_cast<float>(texture_h);
  const float maxu = static_cast<float>(part.x + part.w) / static_cast<float>(texture_w);
  const float maxv = static_cast<float>(part.y + part.h) / static_cast<float>(texture_h);
  const float minx = onto.x;
  const float miny = onto.y;
  const float maxx = onto.x + onto.w;
  const float maxy = onto.y + onto.h;
  SDL_FPoint xy[4];
  // Whole turns take SDL's unturned path, which draws nothing for an empty destination; an
  // integer conversion out of range gives the lowest int on the machines SDL is built for.
  const double turns = angle / 360;
  const bool whole =
      std::abs(turns) < 2147483648.0 ? static_cast<int>(turns) == turns : turns == -2147483648.0;
  if (whole) {
    if (onto.w <= 0 || onto.h <= 0) {
      return;
    }
    xy[0] = {minx, miny};
    xy[1] = {maxx, miny};
    xy[2] = {maxx, maxy};
    xy[3] = {minx, maxy};
  } else {
    const SDL_FPoint pivot = centre != nullptr ? *centre : SDL_FPoint{onto.w / 2.0f, onto.h / 2.0f};
    const auto radians = static_cast<float>((M_PI * angle) / 180.0);
    const float s = sinf(radians);
    const float c = cosf(radians);
    const float cx = pivot.x + onto.x;
    const float cy = pivot.y + onto.y;
    const float s_minx = s * (minx - cx);
    const float s_miny = s * (miny - cy);
    const float s_maxx = s * (maxx - cx);
    const float s_maxy = s * (maxy - cy);
    const float c_minx = c * (minx - cx);
    const float c_miny = c * (miny - cy);
    const float c_maxx = c * (maxx - cx);
    const float c_maxy = c * (maxy - cy);
    xy[0] = {(c_minx - s_miny) + cx, (s_minx + c_miny) + cy};
    xy[1] = {(c_maxx - s_miny) + cx, (s_maxx + c_miny) + cy};
    xy[2] = {(c_maxx - s_maxy) + cx, (s_maxx + c_maxy) + cy};
    xy[3] = {(c_minx - s_maxy) + cx, (s_minx + c_maxy) + cy};
  }
  // Wholly beyond one side of the viewport: no pixel. A number that is none is never beyond.
  const auto beyond = [](float a, float b, float c, float d, float end) {
    return (a <= 0 && b <= 0 && c <= 0 && d <= 0) || (a >= end && b >= end && c >= end && d >= end);
  };
  if (beyond(xy[0].x, xy[1].x, xy[2].x, xy[3].x, view_w_) ||
      beyond(xy[0].y, xy[1].y, xy[2].y, xy[3].y, view_h_)) {
    return;
  }
  v[0] = {xy[0], colour, {minu, minv}};
  v[1] = {xy[1], colour, {maxu, minv}};
  v[2] = {xy[2], colour, {maxu, maxv}};
  v[3] = {xy[3], colour, {minu, maxv}};
  commit(1);
}

void quadbatch::send() {
  const size_t quads = held_;
  held_ = 0;
  // A short run costs less in SDL's own queue, which joins it to its neighbours of the same
  // texture, than the round of state a call below the queue takes.
  if (quads < few_quads) {
    SDL_RenderGeometry(renderer_, texture_, room_.data(), static_cast<int>(quads * 4),
                       few_indices_.data(), static_cast<int>(quads * 6));
    return;
  }
  // A triangle with no area has SDL draw all it queued before, then set its own state for this
  // texture: viewport and projection, clipping, shader, blend mode and the texture bound.
  // Where SDL refuses the texture, it would have drawn none of its copies either.
  const SDL_Vertex none[3]{};
  if (SDL_RenderGeometry(renderer_, texture_, none, 3, nullptr, 0) != 0) {
    return;
  }
  SDL_RenderFlush(renderer_);
  // SDL multiplies positions by its scale as it queues them.
  float sx = 1;
  float sy = 1;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  if (sx != 1.0f || sy != 1.0f) {
    for (size_t i = 0; i < quads * 4; ++i) {
      room_[i].position.x *= sx;
      room_[i].position.y *= sy;
    }
  }
  gl_.BindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
  gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads * 4 * sizeof(SDL_Vertex)),
                 room_.data(), GL_STREAM_DRAW);
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_);
  gl_.EnableClientState(GL_VERTEX_ARRAY);
  gl_.EnableClientState(GL_COLOR_ARRAY);
  gl_.EnableClientState(GL_TEXTURE_COORD_ARRAY);
  constexpr auto stride = static_cast<GLsizei>(sizeof(SDL_Vertex));
  for (size_t at = 0; at < quads; at += quads_a_call) {
    const size_t n = std::min(quads_a_call, quads - at);
    const uintptr_t base = at * 4 * sizeof(SDL_Vertex);
    gl_.VertexPointer(2, GL_FLOAT, stride,
                      reinterpret_cast<const void*>(base + offsetof(SDL_Vertex, position)));
    gl_.ColorPointer(4, GL_UNSIGNED_BYTE, stride,
                     reinterpret_cast<const void*>(base + offsetof(SDL_Vertex, color)));
    gl_.TexCoordPointer(2, GL_FLOAT, stride,
                        reinterpret_cast<const void*>(base + offsetof(SDL_Vertex, tex_coord)));
    gl_.DrawRangeElements(GL_TRIANGLES, 0, static_cast<GLuint>(n * 4 - 1),
                          static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, nullptr);
  }
  gl_.DisableClientState(GL_TEXTURE_COORD_ARRAY);
  gl_.DisableClientState(GL_COLOR_ARRAY);
  gl_.DisableClientState(GL_VERTEX_ARRAY);
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  gl_.BindBuffer(GL_ARRAY_BUFFER, 0);
  // A colour array leaves GL's current colour undefined, which SDL reads only for points and
  // lines, never drawn here. Putting it back cost most of what a driver running GL on a thread
  // of its own saves (measured).
}
