// support: what many tests need around the code they check. A capture of standard output, and
// the message of the std::runtime_error a call throws.
#pragma once

#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>
#include <unistd.h>

// Sends file descriptor 1 to a scratch file from construction until take() or destruction, so
// that it catches both what the engine writes to std::cout and what Lua's print and io.write
// write through C stdio. One at a time: captures do not nest. End it before any EXPECT whose
// failure message should be seen, as gtest prints those to standard output too.
class stdout_capture {
public:
  stdout_capture() : file_(std::tmpfile()) {
    if (file_ == nullptr) {
      throw std::runtime_error("tmpfile failed");
    }
    flush();
    saved_ = dup(STDOUT_FILENO);
    if (saved_ < 0 || dup2(fileno(file_), STDOUT_FILENO) < 0) {
      if (saved_ >= 0) {
        close(saved_);
      }
      std::fclose(file_);
      throw std::runtime_error("redirecting standard output failed");
    }
  }
  ~stdout_capture() {
    restore();
    std::fclose(file_);
  }
  stdout_capture(const stdout_capture&) = delete;
  stdout_capture& operator=(const stdout_capture&) = delete;

  // Ends the capture and gives what was written during it.
  std::string take() {
    restore();
    std::string text;
    std::rewind(file_);
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file_)) > 0;) {
      text.append(buffer, got);
    }
    return text;
  }

private:
  static void flush() {
    std::cout.flush();
    std::fflush(stdout);
  }
  void restore() {
    if (saved_ >= 0) {
      flush();
      dup2(saved_, STDOUT_FILENO);
      close(saved_);
      saved_ = -1;
    }
  }

  std::FILE* file_;
  int saved_ = -1;
};

// The message of the std::runtime_error that `call` throws, or "no error".
template <typename Call> std::string message_of(Call&& call) {
  try {
    call();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "no error";
}
