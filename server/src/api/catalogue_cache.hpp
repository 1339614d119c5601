#pragma once

#include <date/tz.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace hourloom::server::api {

// The last catalogue answer of each user. The list is the most frequent read (every client
// reloads it after each timeline change), and between writes it changes only when the
// user's day does. An entry is valid for one database generation and one local day.
class CatalogueCache {
 public:
  struct Entry {
    std::uint64_t generation = 0;
    const date::time_zone* zone = nullptr;
    date::local_days day{};
    std::shared_ptr<const std::string> body;
  };

  std::shared_ptr<const std::string> find(std::int64_t user_id, std::uint64_t generation,
                                          std::int64_t now_ms);
  void store(std::int64_t user_id, Entry entry);

 private:
  static constexpr std::size_t kMaxEntries = 4096;

  std::mutex mutex_;
  std::unordered_map<std::int64_t, Entry> entries_;
};

}  // namespace hourloom::server::api
