// cache: a name-to-asset map that loads on a miss and never evicts, logging every lookup as
// "[owner] cache hit: name" or "[owner] cache miss: name". The pixmap pool and the sound
// manager keep their assets in one.
#pragma once

#include "platform/fixedtext.hpp"

#include <fmt/format.h>
#include <iostream>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

template <typename T> class cache {
public:
  explicit cache(std::string owner) : owner_(std::move(owner)) {}

  // The cached asset, or the one `load` makes. The miss line comes first, so it is written also
  // when the load then throws; a failed load leaves the map as it was.
  template <typename Load> std::shared_ptr<T> get(const std::string& name, Load&& load) {
    if (const auto found = assets_.find(name); found != assets_.end()) {
      std::cout << fmt::format(fixedtext::cache_hit, owner_, name) << std::endl;
      return found->second;
    }
    std::cout << fmt::format(fixedtext::cache_miss, owner_, name) << std::endl;
    std::shared_ptr<T> asset = load();
    assets_.emplace(name, asset);
    return asset;
  }

private:
  std::string owner_;
  std::unordered_map<std::string, std::shared_ptr<T>> assets_;
};
