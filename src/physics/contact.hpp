// contact: what touched in a step, as a script is told after it.
#pragma once

#include <memory>
#include <string>

class body;

struct contact {
  // Began touching, or stopped.
  bool begins;
  std::shared_ptr<::body> a;
  std::shared_ptr<::body> b;
  // The tags of the two shapes that touch; empty for an untagged shape.
  std::string tag_a;
  std::string tag_b;
  // From a to b, a unit vector; 0, 0 for sensors and for contacts that end.
  double normal_x = 0;
  double normal_y = 0;
};

// Told of every contact after the step that made it; may destroy bodies, joints and the world.
class contactobserver {
public:
  virtual ~contactobserver() = default;
  virtual void on_contact(const contact& c) = 0;
};
