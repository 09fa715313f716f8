// noncopyable: base for owners of process-wide or shared state that must never be duplicated.
#pragma once

class noncopyable {
public:
  noncopyable() = default;
  noncopyable(const noncopyable&) = delete;
  noncopyable& operator=(const noncopyable&) = delete;

protected:
  ~noncopyable() = default;
};
