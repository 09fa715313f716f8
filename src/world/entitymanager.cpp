#include "world/entitymanager.hpp"

#include "world/motion.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define POOL_POISON(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define POOL_UNPOISON(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define POOL_POISON(block, size) ((void)(block), (void)(size))
#define POOL_UNPOISON(block, size) ((void)(block), (void)(size))
#endif

namespace {
constexpr size_t line = 64;

constexpr size_t round_up(size_t size, size_t to) {
  return (size + to - 1) / to * to;
}

// Blocks of one size, a whole number of cache lines, handed out from large chunks in address
// order; a freed block is reused first. Each block begins `lead` bytes before a line, so that
// what its owner keeps at that offset starts one. Every entity made from the pool keeps it
// alive, so it outlasts the manager if need be.
class blockpool {
public:
  explicit blockpool(size_t lead) : lead_(lead % line) {}

  void* allocate(size_t size) {
    if (size_ == 0) {
      size_ = round_up(size, line);
    }
    if (size > size_) {
      return ::operator new(size);
    }
    if (free_ != nullptr) {
      void* block = free_;
      POOL_UNPOISON(block, size_);
      free_ = *static_cast<void**>(block);
      return block;
    }
    if (chunks_.empty() || used_ == per_chunk) {
      chunks_.push_back(std::make_unique<std::byte[]>(size_ * per_chunk + line));
      const auto base = reinterpret_cast<uintptr_t>(chunks_.back().get());
      first_ = chunks_.back().get() + (line - (base + lead_) % line) % line;
      used_ = 0;
    }
    return first_ + size_ * used_++;
  }

  void deallocate(void* block, size_t size) {
    if (size > size_) {
      ::operator delete(block);
      return;
    }
    *static_cast<void**>(block) = free_;
    free_ = block;
    // A sanitized build still catches a use of an entity after it was freed.
    POOL_POISON(static_cast<std::byte*>(block) + sizeof(void*), size_ - sizeof(void*));
  }

private:
  static constexpr size_t per_chunk = 256;
  size_t lead_;
  size_t size_ = 0;
  std::byte* first_ = nullptr;
  size_t used_ = 0;
  void* free_ = nullptr;
  std::vector<std::unique_ptr<std::byte[]>> chunks_;
};

// What allocate_shared needs to take an entity and its counts from the pool.
template <typename T> struct pooled {
  using value_type = T;

  explicit pooled(std::shared_ptr<blockpool> p) : from(std::move(p)) {}
  template <typename U> pooled(const pooled<U>& other) : from(other.from) {}

  T* allocate(size_t n) { return static_cast<T*>(from->allocate(n * sizeof(T))); }
  void deallocate(T* block, size_t n) { from->deallocate(block, n * sizeof(T)); }
  template <typename U> bool operator==(const pooled<U>& other) const { return from == other.from; }

  std::shared_ptr<blockpool> from;
};
} // namespace

// Draw order: lower layers first, spawn order kept within one by a stable sort.
static bool below(const entity* a, const entity* b) {
  return a->get_layer() < b->get_layer();
}

// Where allocate_shared puts the entity in its block: after the use and weak counts with the
// control block's vtable, then the allocator (the layout of libstdc++). Only speed depends on it.
constexpr size_t entity_lead = sizeof(void*) + 2 * sizeof(int) + sizeof(pooled<entity>);

entitymanager::entitymanager()
    : pool_(std::make_shared<blockpool>(entity_lead)), motions_(std::make_unique<::motions>()) {}

std::shared_ptr<entity> entitymanager::create(const std::string& id) {
  if (!last_id_ || *last_id_ != id) {
    last_id_ = std::make_shared<const std::string>(id);
  }
  return std::allocate_shared<entity>(pooled<entity>(std::static_pointer_cast<blockpool>(pool_)),
                                      last_id_);
}

entitymanager::~entitymanager() {
  // Front to back, as a list would. An entity that outlives the manager raises no flag here.
  for (auto& e : entities_) {
    if (e) {
      e->set_listed(e->listed(), nullptr);
    }
    e.reset();
  }
}

entitymanager::walk::~walk() {
  manager.walks_ = outer;
  deferred.reset();
  if (outer == nullptr && manager.holes_) {
    std::erase(manager.entities_, nullptr);
    manager.holes_ = false;
  }
}

void entitymanager::add(std::shared_ptr<entity> e) {
  e->set_listed(true, this);
  if (layered_) {
    // Last in spawn order: after every entity of its layer, which needs no sort.
    const auto at =
        std::upper_bound(order_.begin(), order_.end(), e->get_layer(),
                         [](int layer, const entity* other) { return layer < other->get_layer(); });
    order_.insert(at, e.get());
  } else if (e->get_layer() != 0) {
    reorder_ = true;
  }
  entities_.push_back(std::move(e));
}

void entitymanager::advance(double dt) {
  // Lifetimes that end leave holes in the list, erased once the pass is over.
  walk frame(*this);
  motions_->advance(dt, [&](entity& e) { remove(e.shared_from_this()); });
}

void entitymanager::settle(double dt) {
  motions_->settle(dt);
}

void entitymanager::sort_layers() {
  reorder_ = false;
  order_.clear();
  layered_ = std::any_of(entities_.begin(), entities_.end(),
                         [](const auto& e) { return e && e->get_layer() != 0; });
  if (!layered_) {
    return;
  }
  for (const auto& e : entities_) {
    if (e) {
      order_.push_back(e.get());
    }
  }
  std::stable_sort(order_.begin(), order_.end(), below);
}

void entitymanager::remove(const std::shared_ptr<entity>& e) {
  // Compared by address: `e` itself may be one of the elements that go.
  entity* const target = e.get();
  if (target == nullptr) {
    return;
  }
  std::shared_ptr<entity> last;
  bool found = false;
  for (auto& element : entities_) {
    if (element.get() != target) {
      continue;
    }
    found = true;
    // The outermost walk that pins the entity defers the release: its call outlasts the nested
    // ones.
    walk* pinned = nullptr;
    for (walk* w = walks_; w != nullptr; w = w->outer) {
      if (w->pinned == target && !w->deferred) {
        pinned = w;
      }
    }
    if (pinned != nullptr) {
      pinned->deferred = std::move(element);
    } else {
      // Released once the list is consistent again: the entity's destructor may run then.
      last = std::move(element);
    }
    holes_ = true;
  }
  if (!found) {
    return;
  }
  target->set_listed(false);
  std::erase(order_, target);
  if (walks_ == nullptr) {
    std::erase(entities_, nullptr);
    holes_ = false;
  }
}
