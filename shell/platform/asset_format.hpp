#pragma once

#include <cstdint>
#include <string_view>

// Layout of a packed asset blob, shared by the packer and the reader. All integers are
// little-endian.
//
//   magic "HLA1" | u32 entry count | u64 index size in bytes
//   index: per entry  u16 name length | name | u64 offset | u64 packed size
//                     | u64 original size | u64 FNV-1a hash of the original bytes
//   data: the brotli streams; offsets count from the first byte after the index
namespace hourloom::shell::platform::asset_format {

inline constexpr std::string_view kMagic = "HLA1";
inline constexpr std::size_t kHeaderSize = 4 + 4 + 8;
inline constexpr std::size_t kFixedEntrySize = 2 + 8 + 8 + 8 + 8;

// FNV-1a: cheap, and enough to notice a damaged entry that still decompresses.
inline std::uint64_t fnv1a(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

// A stored name is relative, uses "/" and has no empty, "." or ".." segment.
inline bool valid_name(std::string_view name) {
  if (name.empty() || name.size() > 0xffff) return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view segment = name.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    if (segment.find('\0') != std::string_view::npos) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace hourloom::shell::platform::asset_format
