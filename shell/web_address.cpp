#include "web_address.hpp"

#include <glib.h>

#include <algorithm>
#include <memory>

namespace hourloom::shell {
namespace {

struct UriUnref {
  void operator()(GUri* uri) const { g_uri_unref(uri); }
};
using UriPtr = std::unique_ptr<GUri, UriUnref>;

// Parses without decoding anything, so that what is checked is what is handed on.
UriPtr parse(std::string_view text, std::string& error) {
  if (text.find('\0') != std::string_view::npos) {
    error = "the address contains a NUL character";
    return nullptr;
  }
  GError* failure = nullptr;
  UriPtr uri(g_uri_parse(std::string(text).c_str(), G_URI_FLAGS_ENCODED, &failure));
  if (!uri) {
    error = failure ? failure->message : "the address cannot be parsed";
    if (failure) g_error_free(failure);
  }
  return uri;
}

}  // namespace

std::string absolute_url_problem(std::string_view text) {
  std::string error;
  if (!parse(text, error)) return "Invalid URL \"" + std::string(text) + "\": " + error;
  return {};
}

std::string browser_address_problem(std::string_view text) {
  std::string refusal =
      "Only absolute http and https addresses can be opened, not \"" + std::string(text) + "\"";
  const bool unprintable = std::any_of(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f;
  });
  if (unprintable) return refusal;
  std::string error;
  UriPtr uri = parse(text, error);
  if (!uri) return refusal;
  const std::string_view scheme = g_uri_get_scheme(uri.get());
  const char* host = g_uri_get_host(uri.get());
  if ((scheme != "http" && scheme != "https") || !host || !*host) return refusal;
  return {};
}

bool redirect_matches(std::string_view target, std::string_view prefix) {
  return target.starts_with(prefix);
}

}  // namespace hourloom::shell
