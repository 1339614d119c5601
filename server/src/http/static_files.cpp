/*
 * Maps file extensions to content types and serves files from a root folder in a fixed lookup
 * order. StaticFiles::lookup builds candidate relative paths from the request path and returns the
 * first one that read can load. Before loading anything, read refuses NUL bytes, "." and ".."
 * segments, and leading slashes. It then canonicalizes the path, checks that it still lies under
 * the root, and loads the whole file into memory.
 */
#include "http/static_files.hpp"

#include <array>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "http/router.hpp"

namespace hourloom::server::http {

std::string content_type_for(std::string_view file_name) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 21> kTypes = {{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".map", "application/json"},
      {".webmanifest", "application/manifest+json"},
      {".txt", "text/plain; charset=utf-8"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".webp", "image/webp"},
      {".ico", "image/x-icon"},
      {".woff", "font/woff"},
      {".woff2", "font/woff2"},
      {".ttf", "font/ttf"},
      {".otf", "font/otf"},
      {".wasm", "application/wasm"},
      {".xml", "application/xml"},
  }};
  // The extension runs from the last dot and is lowercased, so "App.JS" gives text/javascript. A
  // name with no dot or an unknown extension falls back to application/octet-stream.
  auto dot = file_name.rfind('.');
  if (dot != std::string_view::npos) {
    std::string ext(file_name.substr(dot));
    for (auto& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const auto& [e, type] : kTypes) {
      if (e == ext) return std::string(type);
    }
  }
  return "application/octet-stream";
}

// For "/reports/", one trailing slash is dropped, the text is decoded with '+' kept, and the
// leading slash is dropped. That gives "reports", "reports.html", "reports/index.html" and
// "index.html". The root path gives "index.html" alone.
std::vector<std::string> lookup_candidates(std::string_view request_path) {
  std::string_view path = request_path;
  if (!path.empty() && path.back() == '/') path.remove_suffix(1);
  std::string decoded = percent_decode(path, false);
  std::string_view p = decoded;
  if (!p.empty() && p.front() == '/') p.remove_prefix(1);
  if (p.empty()) return {"index.html"};
  std::string base(p);
  return {base, base + ".html", base + "/index.html", "index.html"};
}

// The root is canonicalized once so that read can compare its components with each canonicalized
// candidate.
StaticFiles::StaticFiles(std::filesystem::path root)
    : root_(std::filesystem::weakly_canonical(std::move(root))) {}

std::optional<StaticFile> StaticFiles::read(const std::string& relative) const {
  // Reject anything that could step outside the folder before touching the file system.
  if (relative.find('\0') != std::string::npos) return std::nullopt;
  for (auto segment : split_path(relative)) {
    if (segment == ".." || segment == ".") return std::nullopt;
  }
  if (!relative.empty() && relative.front() == '/') return std::nullopt;
  std::error_code ec;
  // weakly_canonical resolves symlinks and leftover dot segments in the existing part of the path,
  // so a link pointing out of the folder shows up in the prefix check below.
  auto full = std::filesystem::weakly_canonical(root_ / relative, ec);
  if (ec) return std::nullopt;
  // Every component of the root must open the full path. Because whole components are compared, a
  // sibling such as "ui2" does not pass as lying inside "ui".
  auto [root_end, full_it] = std::mismatch(root_.begin(), root_.end(), full.begin(), full.end());
  // Directories and other non-regular files fail here, which sends lookup on to its next
  // candidate.
  if (root_end != root_.end() || !std::filesystem::is_regular_file(full, ec)) return std::nullopt;
  std::ifstream in(full, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return StaticFile{relative, content_type_for(relative), buffer.str()};
}

std::optional<StaticFile> StaticFiles::lookup(std::string_view request_path) const {
  // Because the last candidate is "index.html", any path with no file of its own answers the index
  // page, if one exists.
  for (const auto& candidate : lookup_candidates(request_path)) {
    if (auto file = read(candidate)) return file;
  }
  return std::nullopt;
}

}  // namespace hourloom::server::http
