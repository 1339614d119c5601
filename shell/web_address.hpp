#pragma once

#include <string>
#include <string_view>

// Checks of the addresses the page hands to the shell. Pure: GLib's URI parser, no GTK.
namespace hourloom::shell {

// Empty when `text` parses as an absolute URL, else the parser's error text.
std::string absolute_url_problem(std::string_view text);

// Empty when `text` is an absolute http or https address with a host and nothing a browser
// would have to repair (white space, control characters); else the refusal text.
std::string browser_address_problem(std::string_view text);

// Whether the navigation target `target`, in the web view's normalised written form, is the
// expected redirect: a plain, case-sensitive comparison of its leading characters.
bool redirect_matches(std::string_view target, std::string_view prefix);

}  // namespace hourloom::shell
