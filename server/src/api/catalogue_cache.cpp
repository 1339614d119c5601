/*
 * Keeps the last catalogue text per user. find copies the entry under the lock, then rejects it if
 * the generation differs or the user's local day has changed. store empties the whole map once it
 * is full and a new user arrives.
 */
#include "api/catalogue_cache.hpp"

#include "domain/time.hpp"

namespace hourloom::server::api {

std::shared_ptr<const std::string> CatalogueCache::find(std::int64_t user_id,
                                                        std::uint64_t generation,
                                                        std::int64_t now_ms) {
  Entry entry;
  {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(user_id);
    if (it == entries_.end() || it->second.generation != generation) return nullptr;
    entry = it->second;
  }
  // The day check runs on the copy, outside the lock.
  if (domain::local_day_of(entry.zone, now_ms) != entry.day) return nullptr;
  return entry.body;
}

void CatalogueCache::store(std::int64_t user_id, Entry entry) {
  std::lock_guard lock(mutex_);
  // At the limit, a new user's entry drops every entry instead of evicting one; replacing an
  // existing user's entry never clears.
  if (entries_.size() >= kMaxEntries && !entries_.count(user_id)) entries_.clear();
  entries_[user_id] = std::move(entry);
}

}  // namespace hourloom::server::api
