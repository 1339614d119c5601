#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hourloom::server::http {

struct StaticFile {
  std::string relative_path;
  std::string content_type;
  std::string content;
};

// A built UI served from a folder with the desktop program's lookup rule: the path, the path
// with ".html", the path with "/index.html", and finally "index.html". Nothing outside the
// folder is ever read.
class StaticFiles {
 public:
  explicit StaticFiles(std::filesystem::path root);

  std::optional<StaticFile> lookup(std::string_view request_path) const;

 private:
  std::optional<StaticFile> read(const std::string& relative) const;

  std::filesystem::path root_;
};

std::string content_type_for(std::string_view file_name);
// The candidates of the lookup rule for a request path, in order.
std::vector<std::string> lookup_candidates(std::string_view request_path);

}  // namespace hourloom::server::http
