// overlap: which entities touch, without physics. An entity's hit shape is what it draws (its
// image, text or rectangle, turned and scaled as drawn) or a circle the game gives it; entities
// given a hit group join an overlapindex, which answers which of them lie at a point, in a
// rectangle, along a segment or over another entity from a broad phase of hashed grids, one per
// group, and tests each candidate exactly. The index keeps what it knows of an entity beside it,
// holding it weakly, so that an entity that takes no part costs nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

class entity;
class overlapindex;

// The exact shape of an entity as it is now: a box (turned) or a circle, about a centre. Empty
// when it has no area: nothing shown, a scale of 0, a radius of 0.
struct hitarea {
  enum class kind : uint8_t { none, box, circle };
  kind is = kind::none;
  double cx = 0, cy = 0;
  // Half the box's sides; the circle's radius is rx.
  double rx = 0, ry = 0;
  double cosine = 1, sine = 0;

  // The drawn box, or the circle of `radius` (unscaled) when there is one.
  static hitarea of(const entity& e, std::optional<double> radius = std::nullopt);
  // An unturned rectangle from its top-left corner.
  static hitarea rectangle(double x, double y, double width, double height);

  // The bounding box: left, top, right, bottom.
  struct bounds {
    double left, top, right, bottom;
  };
  bounds extent() const;
};

// Interiors share area: shapes that only touch along an edge do not overlap.
bool overlap(const hitarea& a, const hitarea& b);
// The point is inside: for an unturned box, within the pixels it covers (its right and bottom
// edges excluded).
bool contains(const hitarea& a, double x, double y);
// The segment meets the shape, its edge included.
bool crosses(const hitarea& a, double x1, double y1, double x2, double y2);

class overlapindex {
public:
  static constexpr double max_radius = 16384.0;

  overlapindex();
  ~overlapindex();
  overlapindex(const overlapindex&) = delete;
  overlapindex& operator=(const overlapindex&) = delete;

  // Puts the entity into `group` (1 and up), or out of every group with 0. Entities are ordered
  // by when they last joined a group from none.
  void set_group(const std::shared_ptr<entity>& e, int32_t group);
  int32_t group_of(const entity& e) const;
  // Gives the entity a hit circle of `radius` (0 to max_radius, unscaled), or none.
  void set_radius(const std::shared_ptr<entity>& e, std::optional<double> radius);
  std::optional<double> radius_of(const entity& e) const;
  // The entity's hit shape as it is now.
  hitarea area_of(const entity& e) const;

  // When the frame being run started, by the engine's clock; none before the first frame. The
  // broad phase is brought up to date at the first query of each frame, and at every query
  // before the first.
  void set_frame(std::optional<double> start) { frame_ = start; }

  // The listed entities of `group` (every group when 0) whose shapes meet the area, in the order
  // they joined.
  std::vector<entity*> at_point(double x, double y, int32_t group);
  std::vector<entity*> in_area(const hitarea& area, int32_t group, const entity* except);
  std::vector<entity*> on_segment(double x1, double y1, double x2, double y2, int32_t group);
  // Every overlapping pair of a listed entity of `first` and one of `second`, ordered by the
  // first's order, then the second's; within one group each pair once. Both groups are read as
  // they are now.
  std::vector<std::pair<entity*, entity*>> pairs(int32_t first, int32_t second);

private:
  struct member {
    // Valid while `weak` has not expired.
    entity* e = nullptr;
    std::weak_ptr<entity> weak;
    std::optional<double> radius;
    int32_t group = 0;
    // When it joined its group, the order of results.
    uint64_t serial = 0;
    // At the last refresh: the group it was indexed in, its box widened by how far it moved
    // since the refresh before, and its position then.
    int32_t indexed = 0;
    hitarea area;
    hitarea::bounds box{};
    int32_t x = 0, y = 0;
    bool placed = false;
  };
  struct grid;

  // The live member of `e`, or nullptr.
  const member* find(const entity& e) const;
  member& find_or_add(const std::shared_ptr<entity>& e);
  bool alive(const member& m) const { return m.e != nullptr && !m.weak.expired(); }
  // Refreshes the broad phase when a frame began since the last refresh, or before any frame.
  void prepare();
  void refresh();
  grid* grid_of(int32_t group);
  // Calls visit(slot) for every member of the grid whose box meets `box`, each once.
  template <typename F> void candidates(grid& g, const hitarea::bounds& box, F&& visit);
  // The same over the grids of `group` (every one when 0), then the members that joined or
  // changed group since the refresh.
  template <typename F> void each_candidate(int32_t group, const hitarea::bounds& box, F&& visit);
  std::vector<entity*> collect(std::vector<uint32_t>& slots);
  bool eligible(uint32_t slot, int32_t group) const;
  void next_stamp();

  std::vector<member> members_;
  std::unordered_map<const entity*, uint32_t> slots_;
  uint64_t serial_ = 0;
  std::vector<std::unique_ptr<grid>> grids_;
  // Slots that joined or changed group since the refresh, tested one by one.
  std::vector<uint32_t> pending_;
  // Per slot, the query that last visited it: each is visited once per query.
  std::vector<uint32_t> stamps_;
  uint32_t stamp_ = 0;
  std::optional<double> frame_;
  std::optional<double> refreshed_;
  bool fresh_ = false;
};
