// application: the guard of the process-wide libraries (libcurl, SDL, PhysFS). It lives on the
// stack of main for the whole run and shuts the libraries down in reverse order.
#pragma once

#include "platform/noncopyable.hpp"

class application : private noncopyable {
public:
  application(int argc, char** argv);
  virtual ~application();
};
