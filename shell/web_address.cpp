/*
 * Checks addresses from the page with GLib's URI parser, which accepts only absolute URIs, so
 * every check that parses also requires a scheme. The shared parse helper keeps percent escapes as
 * written and owns the GUri through UriPtr, which frees it on every return.
 */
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
  // c_str would cut the text at a NUL, so the parser would see less than what is checked and
  // handed on.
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
  // Space, control bytes and DEL are refused before parsing; bytes from 0x80 up pass on to the
  // parser.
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

std::string redirect_prefix_problem(std::string_view text) {
  if (browser_address_problem(text).empty()) return {};
  return "The sign-in window needs the address the provider redirects to (an absolute http or "
         "https address), not \"" +
         std::string(text) + "\"";
}

std::string missing_client_id_problem(std::string_view url) {
  std::size_t query = url.find('?');
  if (query == std::string_view::npos) return {};
  std::string_view rest = url.substr(query + 1);
  rest = rest.substr(0, rest.find('#'));
  while (!rest.empty()) {
    std::string_view pair = rest.substr(0, rest.find('&'));
    // The min stops the last pair, which has no "&" after it, from stepping past the end of rest.
    rest.remove_prefix(std::min(rest.size(), pair.size() + 1));
    std::size_t equals = pair.find('=');
    if (pair.substr(0, equals) != "client_id") continue;
    if (equals == std::string_view::npos || equals + 1 == pair.size())
      return "This sign-in is not set up in this build: the address names no client_id";
  }
  return {};
}

std::optional<std::string> own_page_path(std::string_view text, std::string_view origin) {
  if (!text.starts_with(origin)) return std::nullopt;
  std::string_view rest = text.substr(origin.size());
  if (!rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#')
    return std::nullopt;  // a longer host, a port or more
  const bool unprintable = std::any_of(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f;
  });
  std::string error;
  if (unprintable || !parse(text, error)) return std::nullopt;
  if (rest.empty() || rest.front() != '/') return "/" + std::string(rest);
  return std::string(rest);
}

bool redirect_matches(std::string_view target, std::string_view prefix) {
  return target.starts_with(prefix);
}

}  // namespace hourloom::shell
