/*
 * Mutes standard output by setting std::cout's badbit; from_environment can only switch this on,
 * since it never calls set(false).
 */
#include "platform/quiet.hpp"

#include <cstdlib>
#include <iostream>
#include <string_view>

void quiet::set(bool quiet) {
  if (quiet) {
    std::cout.setstate(std::ios_base::badbit);
  } else {
    // Drops every error bit, including one left by a real output failure.
    std::cout.clear();
  }
}

bool quiet::on() {
  return std::cout.bad();
}

void quiet::from_environment() {
  const char* value = std::getenv("LUNETTE_QUIET");
  if (value != nullptr && std::string_view(value) != "" && std::string_view(value) != "0") {
    set(true);
  }
}
