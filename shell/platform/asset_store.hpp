#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace hourloom::shell::platform {

// The index of a packed blob is damaged: the store cannot be opened at all.
class AssetIndexError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct AssetResponse {
  int status = 200;
  std::string content_type;
  std::string body;
};

// Percent-decodes a URI path; a "%" not followed by two hex digits stays as it is.
std::string percent_decode(std::string_view text);

// Content type for a file name, chosen by its extension.
std::string_view content_type_for(std::string_view name);

// Read-only view of a packed blob (see asset_format.hpp). The blob must outlive the store.
class AssetStore {
 public:
  // Throws AssetIndexError when the header or the index is damaged. Entries whose data lies
  // outside the blob are kept: serving them answers the error page.
  explicit AssetStore(std::string_view blob);

  // The stored name that answers a request path: the path itself, then with ".html", then
  // with "/index.html", then "index.html". Empty when not even the start page exists.
  std::optional<std::string> resolve(std::string_view request_path) const;

  // The decompressed file; empty when the name is unknown or its entry is damaged.
  std::optional<std::string> read(std::string_view name) const;

  // The answer for a request path; a damaged entry answers a small error page (status 500).
  AssetResponse serve(std::string_view request_path) const;

  // Writes every file below `dir` (created). Throws std::runtime_error for a damaged entry
  // or a file that cannot be written.
  void extract_to(const std::filesystem::path& dir) const;

  std::size_t size() const { return entries_.size(); }
  bool contains(std::string_view name) const { return entries_.contains(std::string(name)); }

 private:
  struct Entry {
    std::uint64_t offset;
    std::uint64_t packed_size;
    std::uint64_t original_size;
    std::uint64_t hash;
  };

  std::string_view data_;
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace hourloom::shell::platform
