/*
 * Finds the entities that overlap a point, an area, a segment or one another, taking each as a
 * turned, scaled box or as a circle. A query narrows the members down through hashed grids, one
 * per group, and then runs an exact test on the shapes. The grids are a snapshot made by
 * refresh(), which prepare() runs before a query when the snapshot is out of date. Members are
 * named by slot, their index in members_; slots_, stamps_, pending_ and the grids all depend on
 * that numbering, so only refresh() removes members and it rebuilds the rest with them. Results
 * are ordered by serial.
 */
#include "world/overlap.hpp"

#include "world/entity.hpp"

#include <algorithm>
#include <cmath>

namespace {
constexpr double pi = 3.14159265358979323846;
// A box that spans more cells than this is tested by every query of its grid instead.
constexpr int64_t max_cells = 16;
// How far the motion since the last refresh widens a box, at most.
constexpr double max_widening = 256.0;

double clamp_to(double v, double low, double high) {
  return std::min(std::max(v, low), high);
}

// Edges that only touch count as meeting. A point query passes a box of no width or height, and
// this test only picks candidates for the stricter ones.
bool meets(const hitarea::bounds& a, const hitarea::bounds& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The centre of `a`, and the point (x, y), in the frame of `a`'s box.
std::pair<double, double> local(const hitarea& a, double x, double y) {
  // Turns the offset from the centre back by the box's angle. With cosine 0 and sine 1, an offset
  // of (0, 5) becomes (5, 0).
  const double dx = x - a.cx;
  const double dy = y - a.cy;
  return {dx * a.cosine + dy * a.sine, -dx * a.sine + dy * a.cosine};
}

bool boxes_overlap(const hitarea& a, const hitarea& b) {
  const double dx = b.cx - a.cx;
  const double dy = b.cy - a.cy;
  // The four axes of the two boxes; separated along one of them means apart.
  const double axes[4][2] = {
      {a.cosine, a.sine}, {-a.sine, a.cosine}, {b.cosine, b.sine}, {-b.sine, b.cosine}};
  for (const auto& axis : axes) {
    const double distance = std::abs(dx * axis[0] + dy * axis[1]);
    // The half-length of each box's shadow on the axis. Two unturned boxes with rx 5 and centres
    // 10 apart along x give 10 >= 5 + 5, so boxes that merely touch are apart.
    const double ra = a.rx * std::abs(a.cosine * axis[0] + a.sine * axis[1]) +
                      a.ry * std::abs(-a.sine * axis[0] + a.cosine * axis[1]);
    const double rb = b.rx * std::abs(b.cosine * axis[0] + b.sine * axis[1]) +
                      b.ry * std::abs(-b.sine * axis[0] + b.cosine * axis[1]);
    if (distance >= ra + rb) {
      return false;
    }
  }
  return true;
}

bool box_meets_circle(const hitarea& box, const hitarea& circle) {
  const auto [lx, ly] = local(box, circle.cx, circle.cy);
  // What is left after clamping is the distance from the box to the circle's centre on this axis,
  // 0 when the centre lies within the box's span. With box.rx 10 and lx 13 it is 3, so a circle of
  // radius 3 level with the box only touches and does not meet it.
  const double nx = lx - clamp_to(lx, -box.rx, box.rx);
  const double ny = ly - clamp_to(ly, -box.ry, box.ry);
  return nx * nx + ny * ny < circle.rx * circle.rx;
}

uint64_t hash_cell(int64_t cx, int64_t cy) {
  // Unsigned arithmetic, so that negative cells and overflow wrap in a defined way. bucket() keeps
  // only the low bits, hence the shift below, which folds higher bits into them.
  const uint64_t h = static_cast<uint64_t>(cx) * 0x9E3779B97F4A7C15ULL ^
                     static_cast<uint64_t>(cy) * 0xC2B2AE3D27D4EB4FULL;
  return h ^ (h >> 29);
}
} // namespace

hitarea hitarea::of(const entity& e, std::optional<double> radius) {
  hitarea a;
  const ::size shown = e.shown_size();
  const double scale = e.get_scale();
  // A line going left or up has its box away from (x, y), as it is drawn.
  const SDL_FPoint corner = e.shown_corner();
  // The centre comes from the unscaled size, so scale grows the area evenly about it. With x 100,
  // no corner offset, width 10 and scale 2, cx is 105 and the box spans 95 to 115.
  a.cx = e.get_x() + corner.x + shown.width() / 2.0;
  a.cy = e.get_y() + corner.y + shown.height() / 2.0;
  if (radius) {
    a.rx = a.ry = *radius * scale;
    a.is = a.rx > 0 ? kind::circle : kind::none;
    return a;
  }
  a.rx = shown.width() * scale / 2.0;
  a.ry = shown.height() * scale / 2.0;
  // Written as a negation so that a NaN size returns here too, along with zero and negative ones.
  if (!(a.rx > 0 && a.ry > 0)) {
    return a;
  }
  a.is = kind::box;
  // An angle that is no finite number is taken as no turn at all.
  const double angle = std::isfinite(e.get_angle()) ? std::fmod(e.get_angle(), 360.0) : 0.0;
  // Whole turns such as 720 have become 0 by now and skip the trigonometry, leaving cosine and
  // sine as they were initialised.
  if (angle != 0.0) {
    a.cosine = std::cos(angle * pi / 180.0);
    a.sine = std::sin(angle * pi / 180.0);
  }
  return a;
}

hitarea hitarea::rectangle(double x, double y, double width, double height) {
  hitarea a;
  a.cx = x + width / 2.0;
  a.cy = y + height / 2.0;
  a.rx = width / 2.0;
  a.ry = height / 2.0;
  a.is = a.rx > 0 && a.ry > 0 ? kind::box : kind::none;
  return a;
}

// The upright box around the area. A box with rx 10 and ry 2 turned by 90 degrees gives ex 2 and
// ey 10; a circle needs no turning.
hitarea::bounds hitarea::extent() const {
  double ex = rx;
  double ey = ry;
  if (is == kind::box) {
    ex = std::abs(cosine) * rx + std::abs(sine) * ry;
    ey = std::abs(sine) * rx + std::abs(cosine) * ry;
  }
  return {cx - ex, cy - ey, cx + ex, cy + ey};
}

// Each of the three tests is strict, so shapes that only touch do not overlap: circles of radius 3
// and 4 with centres 7 apart compare 49 < 49.
bool overlap(const hitarea& a, const hitarea& b) {
  using kind = hitarea::kind;
  if (a.is == kind::none || b.is == kind::none) {
    return false;
  }
  if (a.is == kind::circle && b.is == kind::circle) {
    const double dx = b.cx - a.cx;
    const double dy = b.cy - a.cy;
    const double r = a.rx + b.rx;
    return dx * dx + dy * dy < r * r;
  }
  if (a.is == kind::circle) {
    return box_meets_circle(b, a);
  }
  if (b.is == kind::circle) {
    return box_meets_circle(a, b);
  }
  return boxes_overlap(a, b);
}

bool contains(const hitarea& a, double x, double y) {
  switch (a.is) {
  case hitarea::kind::none:
    return false;
  case hitarea::kind::circle: {
    const double dx = x - a.cx;
    const double dy = y - a.cy;
    return dx * dx + dy * dy < a.rx * a.rx;
  }
  case hitarea::kind::box:
    break;
  }
  const auto [lx, ly] = local(a, x, y);
  // Half-open, so a point on the shared edge of two unturned boxes side by side belongs to just
  // one of them, the one on the right.
  return lx >= -a.rx && lx < a.rx && ly >= -a.ry && ly < a.ry;
}

// Touching counts here, unlike in overlap(): a segment that grazes a circle or runs along a box's
// edge crosses it.
bool crosses(const hitarea& a, double x1, double y1, double x2, double y2) {
  switch (a.is) {
  case hitarea::kind::none:
    return false;
  case hitarea::kind::circle: {
    // The point of the segment nearest the centre.
    const double sx = x2 - x1;
    const double sy = y2 - y1;
    const double length = sx * sx + sy * sy;
    // A segment of no length is tested as the point (x1, y1), which also avoids dividing by zero.
    const double t =
        length > 0 ? clamp_to(((a.cx - x1) * sx + (a.cy - y1) * sy) / length, 0.0, 1.0) : 0.0;
    const double dx = x1 + t * sx - a.cx;
    const double dy = y1 + t * sy - a.cy;
    return dx * dx + dy * dy <= a.rx * a.rx;
  }
  case hitarea::kind::box:
    break;
  }
  // Clipped against the box's slabs in its own frame.
  const auto [ax, ay] = local(a, x1, y1);
  const auto [bx, by] = local(a, x2, y2);
  double low = 0.0;
  double high = 1.0;
  const double starts[2] = {ax, ay};
  const double steps[2] = {bx - ax, by - ay};
  const double halves[2] = {a.rx, a.ry};
  for (int i = 0; i < 2; ++i) {
    // Parallel to this pair of sides: the segment lies between them along its whole length or not
    // at all, and a division by the step would fail.
    if (steps[i] == 0.0) {
      if (std::abs(starts[i]) > halves[i]) {
        return false;
      }
      continue;
    }
    double t1 = (-halves[i] - starts[i]) / steps[i];
    double t2 = (halves[i] - starts[i]) / steps[i];
    if (t1 > t2) {
      std::swap(t1, t2);
    }
    // [low, high] is the part of the segment inside all slabs so far, as fractions of its length.
    // With half-size 5, start -10 and step 20, t runs from 0.25 to 0.75; once the range is empty
    // the segment misses the box.
    low = std::max(low, t1);
    high = std::min(high, t2);
    if (low > high) {
      return false;
    }
  }
  return true;
}

// One group's members, hashed by the cells of a square grid that their boxes cover.
struct overlapindex::grid {
  int32_t group = 0;
  double cell = 64.0;
  hitarea::bounds bounds{};
  // Bucket b holds items[heads[b]] to items[heads[b + 1]].
  std::vector<uint32_t> heads;
  // With their boxes, so that a query reads each bucket as one run of memory.
  struct item {
    hitarea::bounds box;
    uint32_t slot;
  };
  std::vector<item> items;
  // Every member, and those too large to hash.
  std::vector<uint32_t> all;
  std::vector<uint32_t> large;

  // Rounds down rather than towards zero, so cells left of or above the origin keep full size:
  // with cell 64, -1 falls in cell -1, not 0.
  int64_t cell_of(double v) const { return static_cast<int64_t>(std::floor(v / cell)); }
  // heads has two entries more than there are buckets, so size - 3 is the bucket count less one:
  // 18 entries give the mask 15. This works only while the bucket count is a power of two.
  size_t bucket(int64_t cx, int64_t cy) const { return hash_cell(cx, cy) & (heads.size() - 3); }
  bool is_large(const hitarea::bounds& b) const {
    // With cell 64, a box from 0 to 300 both ways covers cells 0 to 4 on each axis, 25 in all, and
    // is large.
    return (cell_of(b.right) - cell_of(b.left) + 1) * (cell_of(b.bottom) - cell_of(b.top) + 1) >
           max_cells;
  }
};

// Defaulted here, as the destructor is, because grid is only declared in the class and owning it
// through a unique_ptr needs the complete type.
overlapindex::overlapindex() = default;

overlapindex::~overlapindex() = default;

const overlapindex::member* overlapindex::find(const entity& e) const {
  const auto it = slots_.find(&e);
  if (it == slots_.end()) {
    return nullptr;
  }
  const member& m = members_[it->second];
  // slots_ is keyed by address and may still name an entity that has gone, so the member is
  // checked before a newcomer at that address could inherit its group or radius.
  return alive(m) && m.e == &e ? &m : nullptr;
}

overlapindex::member& overlapindex::find_or_add(const std::shared_ptr<entity>& e) {
  if (find(*e) != nullptr) {
    return members_[slots_[e.get()]];
  }
  // One that lived at the same address has gone.
  if (const auto it = slots_.find(e.get()); it != slots_.end()) {
    // Blanked in place, not erased, since erasing would shift the slots that the grids and
    // pending_ refer to. With no group and no radius left, the next refresh() drops it.
    members_[it->second] = member{};
  }
  slots_[e.get()] = static_cast<uint32_t>(members_.size());
  member& added = members_.emplace_back();
  added.e = e.get();
  added.weak = e;
  // stamps_ runs parallel to members_ and has to grow with it.
  stamps_.push_back(0);
  return added;
}

void overlapindex::set_group(const std::shared_ptr<entity>& e, int32_t group) {
  if (group == 0 && find(*e) == nullptr) {
    return;
  }
  member& m = find_or_add(e);
  if (group == m.group) {
    return;
  }
  // The serial is given on entering from no group. Moving from one group straight to another keeps
  // it, while leaving for group 0 and coming back puts the entity last in the order.
  if (m.group == 0) {
    m.serial = ++serial_;
  }
  m.group = group;
  if (group != 0) {
    pending_.push_back(slots_[e.get()]);
  }
  // Past a few, one by one costs more than a refresh.
  if (pending_.size() > 32 + members_.size() / 8) {
    fresh_ = false;
  }
}

int32_t overlapindex::group_of(const entity& e) const {
  const member* m = find(e);
  return m != nullptr ? m->group : 0;
}

void overlapindex::set_radius(const std::shared_ptr<entity>& e, std::optional<double> radius) {
  if (!radius && find(*e) == nullptr) {
    return;
  }
  find_or_add(e).radius = radius;
}

std::optional<double> overlapindex::radius_of(const entity& e) const {
  const member* m = find(e);
  return m != nullptr ? m->radius : std::nullopt;
}

hitarea overlapindex::area_of(const entity& e) const {
  return hitarea::of(e, radius_of(e));
}

void overlapindex::prepare() {
  // While frame_ is unset every query refreshes; otherwise the first one in each frame does, and
  // later ones reuse the grids.
  if (!fresh_ || !frame_ || frame_ != refreshed_) {
    refresh();
  }
}

overlapindex::grid* overlapindex::grid_of(int32_t group) {
  for (auto& g : grids_) {
    if (g->group == group) {
      return g.get();
    }
  }
  return nullptr;
}

void overlapindex::refresh() {
  // Gone, or holding nothing that matters any longer.
  if (std::erase_if(members_, [&](const member& m) {
        return !alive(m) || (m.group == 0 && !m.radius);
      }) != 0) {
    // Erasing has shifted the slots, so the map is rebuilt and the stamps start over. Stamp 0
    // matches no query, as next_stamp() counts up before use.
    slots_.clear();
    for (size_t i = 0; i < members_.size(); ++i) {
      slots_[members_[i].e] = static_cast<uint32_t>(i);
    }
    stamps_.assign(members_.size(), 0);
    stamp_ = 0;
  }
  pending_.clear();
  for (auto& g : grids_) {
    g->all.clear();
  }
  // Boxes, and who is in which group.
  for (size_t i = 0; i < members_.size(); ++i) {
    member& m = members_[i];
    m.indexed = m.group;
    m.area = hitarea::of(*m.e, m.radius);
    if (m.group == 0 || m.area.is == hitarea::kind::none || !m.e->listed()) {
      m.indexed = 0;
      // Forgets the old position, so that a member that returns to the index is not widened by the
      // jump from where it was last.
      m.placed = false;
      continue;
    }
    hitarea::bounds box = m.area.extent();
    if (m.placed) {
      // Where it went since the last refresh, it may go again before the next.
      const double dx = clamp_to(double(m.e->get_x()) - m.x, -max_widening, max_widening);
      const double dy = clamp_to(double(m.e->get_y()) - m.y, -max_widening, max_widening);
      box.left += std::min(dx, 0.0);
      box.right += std::max(dx, 0.0);
      box.top += std::min(dy, 0.0);
      box.bottom += std::max(dy, 0.0);
    }
    m.box = box;
    m.x = m.e->get_x();
    m.y = m.e->get_y();
    m.placed = true;
    grid* g = grid_of(m.indexed);
    if (g == nullptr) {
      grids_.push_back(std::make_unique<grid>());
      g = grids_.back().get();
      g->group = m.indexed;
    }
    g->all.push_back(static_cast<uint32_t>(i));
  }
  // Has to come before the loop below, which reads the first member of each grid and divides by
  // their number.
  std::erase_if(grids_, [](const auto& g) { return g->all.empty(); });
  for (auto& owned : grids_) {
    grid& g = *owned;
    const auto by_serial = [&](uint32_t a, uint32_t b) {
      return members_[a].serial < members_[b].serial;
    };
    // pairs() walks this list and returns its pairs in that order.
    if (!std::is_sorted(g.all.begin(), g.all.end(), by_serial)) {
      std::sort(g.all.begin(), g.all.end(), by_serial);
    }
    // Cells of the members' mean size, up to a power of two: most boxes cover one to four.
    double sum = 0;
    g.bounds = members_[g.all.front()].box;
    for (const uint32_t slot : g.all) {
      const hitarea::bounds& b = members_[slot].box;
      sum += std::max(b.right - b.left, b.bottom - b.top);
      g.bounds = {std::min(g.bounds.left, b.left), std::min(g.bounds.top, b.top),
                  std::max(g.bounds.right, b.right), std::max(g.bounds.bottom, b.bottom)};
    }
    // A mean size of 40 gives cells of 64. The lower limit of 1 keeps the logarithm from running
    // to minus infinity when all boxes have no size.
    g.cell =
        clamp_to(std::exp2(std::ceil(std::log2(std::max(sum / g.all.size(), 1.0)))), 8.0, 8192.0);
    g.large.clear();
    size_t buckets = 16;
    // At least two buckets per member, and a power of two as bucket() requires: 100 members get
    // 256.
    while (buckets < 2 * g.all.size()) {
      buckets *= 2;
    }
    g.heads.assign(buckets + 2, 0);
    // Counted, then placed: each bucket's items lie together.
    auto each_cell = [&](const hitarea::bounds& b, auto&& f) {
      for (int64_t cy = g.cell_of(b.top); cy <= g.cell_of(b.bottom); ++cy) {
        for (int64_t cx = g.cell_of(b.left); cx <= g.cell_of(b.right); ++cx) {
          f(g.bucket(cx, cy));
        }
      }
    };
    for (const uint32_t slot : g.all) {
      if (g.is_large(members_[slot].box)) {
        g.large.push_back(slot);
      } else {
        // Counting two places ahead leaves room for the next two steps. If buckets 0 and 1 get 2
        // and 3 items, the sums make heads[1] 0 and heads[2] 2, where each begins; placing the
        // items then moves these on to 2 and 5, where each ends.
        each_cell(members_[slot].box, [&](size_t b) { ++g.heads[b + 2]; });
      }
    }
    for (size_t b = 2; b < g.heads.size(); ++b) {
      g.heads[b] += g.heads[b - 1];
    }
    g.items.resize(g.heads.back());
    for (const uint32_t slot : g.all) {
      if (!g.is_large(members_[slot].box)) {
        each_cell(members_[slot].box, [&](size_t b) {
          g.items[g.heads[b + 1]++] = {members_[slot].box, slot};
        });
      }
    }
    // heads[b + 1] now ends bucket b, and heads[b] begins it.
  }
  refreshed_ = frame_;
  fresh_ = true;
}

template <typename F>
void overlapindex::candidates(grid& g, const hitarea::bounds& box, F&& visit) {
  // A box lies in several buckets, and perhaps twice in one when two of its cells hash alike, so
  // the stamp lets a slot through once. The caller must have called next_stamp() for this search.
  // The box test also drops members of unrelated cells that share the bucket.
  auto once = [&](const hitarea::bounds& b, uint32_t slot) {
    if (meets(b, box) && stamps_[slot] != stamp_) {
      stamps_[slot] = stamp_;
      visit(slot);
    }
  };
  for (const uint32_t slot : g.large) {
    once(members_[slot].box, slot);
  }
  // Cells beyond the members' common bounds hold nothing, so a huge query area does not walk them.
  const hitarea::bounds clipped{std::max(box.left, g.bounds.left), std::max(box.top, g.bounds.top),
                                std::min(box.right, g.bounds.right),
                                std::min(box.bottom, g.bounds.bottom)};
  // Also true when a coordinate of the query is NaN, which must not reach the conversion to
  // integer in cell_of().
  if (!(clipped.left <= clipped.right && clipped.top <= clipped.bottom)) {
    return;
  }
  const int64_t x0 = g.cell_of(clipped.left);
  const int64_t x1 = g.cell_of(clipped.right);
  const int64_t y0 = g.cell_of(clipped.top);
  const int64_t y1 = g.cell_of(clipped.bottom);
  // When the query covers more cells than there are members, testing each member is less work: 40
  // by 30 cells against 500 members, say. Large ones come up again here, and their stamps stop a
  // second visit.
  if ((x1 - x0 + 1) * (y1 - y0 + 1) > static_cast<int64_t>(g.all.size())) {
    for (const uint32_t slot : g.all) {
      once(members_[slot].box, slot);
    }
    return;
  }
  for (int64_t cy = y0; cy <= y1; ++cy) {
    for (int64_t cx = x0; cx <= x1; ++cx) {
      const size_t b = g.bucket(cx, cy);
      for (uint32_t i = g.heads[b]; i < g.heads[b + 1]; ++i) {
        once(g.items[i].box, g.items[i].slot);
      }
    }
  }
}

template <typename F>
void overlapindex::each_candidate(int32_t group, const hitarea::bounds& box, F&& visit) {
  next_stamp();
  auto indexed = [&](uint32_t slot) {
    const member& m = members_[slot];
    if (alive(m) && m.group == m.indexed) {
      visit(slot);
    }
  };
  for (auto& g : grids_) {
    if (group == 0 || g->group == group) {
      candidates(*g, box, indexed);
    }
  }
  for (const uint32_t slot : pending_) {
    if (stamps_[slot] != stamp_ && alive(members_[slot])) {
      stamps_[slot] = stamp_;
      visit(slot);
    }
  }
}

void overlapindex::next_stamp() {
  // When the counter wraps to 0, stamps left from long ago could match again, so all are cleared
  // and counting resumes at 1.
  if (++stamp_ == 0) {
    std::fill(stamps_.begin(), stamps_.end(), 0);
    stamp_ = 1;
  }
}

// Reads the member as it is now rather than as indexed, so an entity unlisted or regrouped since
// the refresh is judged by its present state. As a filter, group 0 accepts any group, but a member
// in group 0 is never eligible.
bool overlapindex::eligible(uint32_t slot, int32_t group) const {
  const member& m = members_[slot];
  return alive(m) && m.e->listed() && m.group != 0 && (group == 0 || m.group == group);
}

// Sorts the caller's slots in place. The pointers returned own nothing, so they hold only as long
// as the entities live.
std::vector<entity*> overlapindex::collect(std::vector<uint32_t>& slots) {
  std::sort(slots.begin(), slots.end(),
            [&](uint32_t a, uint32_t b) { return members_[a].serial < members_[b].serial; });
  std::vector<entity*> found;
  found.reserve(slots.size());
  for (const uint32_t slot : slots) {
    found.push_back(members_[slot].e);
  }
  return found;
}

std::vector<entity*> overlapindex::at_point(double x, double y, int32_t group) {
  prepare();
  std::vector<uint32_t> slots;
  each_candidate(group, {x, y, x, y}, [&](uint32_t slot) {
    if (eligible(slot, group) &&
        contains(hitarea::of(*members_[slot].e, members_[slot].radius), x, y)) {
      slots.push_back(slot);
    }
  });
  return collect(slots);
}

std::vector<entity*> overlapindex::in_area(const hitarea& area, int32_t group,
                                           const entity* except) {
  if (area.is == hitarea::kind::none) {
    return {};
  }
  prepare();
  std::vector<uint32_t> slots;
  each_candidate(group, area.extent(), [&](uint32_t slot) {
    // `except` is compared by address, for an entity that should not find itself; nullptr leaves
    // nobody out.
    if (members_[slot].e != except && eligible(slot, group) &&
        overlap(hitarea::of(*members_[slot].e, members_[slot].radius), area)) {
      slots.push_back(slot);
    }
  });
  return collect(slots);
}

std::vector<entity*> overlapindex::on_segment(double x1, double y1, double x2, double y2,
                                              int32_t group) {
  prepare();
  std::vector<uint32_t> slots;
  // The ends may come in any order, while a bounds needs its smaller values first. The result
  // follows the serials, not the distance along the segment.
  const hitarea::bounds box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  each_candidate(group, box, [&](uint32_t slot) {
    if (eligible(slot, group) &&
        crosses(hitarea::of(*members_[slot].e, members_[slot].radius), x1, y1, x2, y2)) {
      slots.push_back(slot);
    }
  });
  return collect(slots);
}

std::vector<std::pair<entity*, entity*>> overlapindex::pairs(int32_t first, int32_t second) {
  // Every member of both groups is visited anyway: read them all as they are now.
  refresh();
  std::vector<std::pair<entity*, entity*>> found;
  grid* a = grid_of(first);
  grid* b = grid_of(second);
  // Group 0 never has a grid, so here it yields no pairs instead of standing for every group.
  if (a == nullptr || b == nullptr) {
    return found;
  }
  std::vector<uint32_t> hits;
  for (const uint32_t slot : a->all) {
    entity* e = members_[slot].e;
    // Refreshed just now: the areas are those of this moment.
    const hitarea& area = members_[slot].area;
    hits.clear();
    // A new stamp for each member of the first group; otherwise one of the second group that was
    // visited for an earlier member would be passed over for this one.
    next_stamp();
    candidates(*b, area.extent(), [&](uint32_t other) {
      // Within a single group, taking only later serials reports each pair once and keeps a member
      // from pairing with itself.
      if ((first != second || members_[other].serial > members_[slot].serial) &&
          overlap(members_[other].area, area)) {
        hits.push_back(other);
      }
    });
    std::sort(hits.begin(), hits.end(),
              [&](uint32_t x, uint32_t y) { return members_[x].serial < members_[y].serial; });
    for (const uint32_t other : hits) {
      found.emplace_back(e, members_[other].e);
    }
  }
  return found;
}
