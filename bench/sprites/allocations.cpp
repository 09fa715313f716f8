// Replaces the global operator new and delete of a benchmark program, to count every C++ heap
// allocation the timed frames make.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
namespace {
// Starts at zero before any dynamic initialisation, so allocations made by constructors of globals
// are counted too. It is never reset: measure() reads it before and after a frame and adds up the
// differences.
std::atomic<unsigned long long> allocations{0};

void* allocate(std::size_t size) {
  // Counted before malloc runs, so a failed request counts as well. Relaxed order is enough
  // because the counter publishes no other data.
  allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which operator new would take for exhaustion and throw; one byte
  // avoids that.
  return std::malloc(size != 0 ? size : 1);
}

void* allocate(std::size_t size, std::align_val_t alignment) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  void* block = nullptr;
  // posix_memalign rejects alignments below the size of a pointer: with 8-byte pointers, a request
  // for 4 becomes 8.
  const std::size_t align = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
  return posix_memalign(&block, align, size != 0 ? size : 1) == 0 ? block : nullptr;
}
} // namespace

unsigned long long cxx_allocations() {
  return allocations.load(std::memory_order_relaxed);
}
} // namespace bench

void* operator new(std::size_t size) {
  if (void* block = bench::allocate(size)) {
    return block;
  }
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  // Counted once, inside the scalar form; counting here too would double every array allocation.
  return ::operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return bench::allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return bench::allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  if (void* block = bench::allocate(size, alignment)) {
    return block;
  }
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return ::operator new(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return bench::allocate(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return bench::allocate(size, alignment);
}

// Both malloc and posix_memalign blocks go back through free, so every delete form can ignore size
// and alignment. Null is a no-op.
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete[](void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
  std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
  std::free(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
  std::free(block);
}
// A placement form like this runs when a constructor throws inside the matching nothrow new
// expression.
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(block);
}
