// loopable: something told the duration of every frame, at the frame's end.
#pragma once

class loopable {
public:
  virtual ~loopable() = default;
  // `delta` is the frame's duration in milliseconds.
  virtual void loop(unsigned int delta) = 0;
};
