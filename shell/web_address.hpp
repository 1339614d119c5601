#pragma once

#include <optional>
#include <string>
#include <string_view>

// Checks of the addresses the page hands to the shell. Pure: GLib's URI parser, no GTK.
namespace hourloom::shell {

// Empty when `text` parses as an absolute URL, else the parser's error text.
std::string absolute_url_problem(std::string_view text);

// Empty when `text` is an absolute http or https address with a host and nothing a browser
// would have to repair (white space, control characters); else the refusal text.
std::string browser_address_problem(std::string_view text);

// Empty when `text` can be where a sign-in window stops: an absolute http or https address
// with a host (an empty prefix would match the window's first page load); else the refusal.
std::string redirect_prefix_problem(std::string_view text);

// Empty unless `url` is an authorization address whose `client_id` parameter is there but
// empty: a build without the provider's identifier, whose page can only fail.
std::string missing_client_id_problem(std::string_view url);

// The path (with query and fragment) of `text` when it is an address of the program's own
// pages, `origin` ("scheme://host") followed by nothing, "/", "?" or "#"; else none. Addresses
// with user information or a port are not the program's own.
std::optional<std::string> own_page_path(std::string_view text, std::string_view origin);

// Whether the navigation target `target`, in the web view's normalised written form, is the
// expected redirect: a plain, case-sensitive comparison of its leading characters.
bool redirect_matches(std::string_view target, std::string_view prefix);

}  // namespace hourloom::shell
