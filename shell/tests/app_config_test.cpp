/*
 * Tests the configuration helpers: checked_origin, parse_launch_arguments,
 * settings_from_environment and away_source_list. settings_from_environment takes the launch
 * options, an environment map, a development address and, optionally, a built backend origin, and
 * throws runtime_error on bad input. Exact error texts are checked where the user would read them.
 */
#include "app_config.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace hourloom::shell {
namespace {

// Accepted origins are trimmed, lower-cased and stripped of trailing slashes; plain http passes
// only for 127.x.x.x, localhost and [::1].
TEST(BackendOriginTest, AcceptsHttpsAnywhereAndHttpOnlyOnThisMachine) {
  const std::vector<std::pair<std::string, std::string>> accepted = {
      {"https://hourloom.example.com", "https://hourloom.example.com"},
      {"https://hourloom.example.com/", "https://hourloom.example.com"},
      {" HTTPS://Hourloom.Example.com:8443// ", "https://hourloom.example.com:8443"},
      {"http://127.0.0.1:21850", "http://127.0.0.1:21850"},
      {"http://127.8.9.10", "http://127.8.9.10"},
      {"http://localhost:8000/", "http://localhost:8000"},
      {"http://[::1]:9000", "http://[::1]:9000"},
  };
  for (const auto& [text, origin] : accepted) EXPECT_EQ(checked_origin(text, "X"), origin) << text;

  // Look-alike hosts, other schemes, paths, queries and an empty host are all refused.
  const std::vector<std::string> refused = {"http://hourloom.example.com",
                                            "http://127.0.0.1.evil.com",
                                            "http://localhost.evil.com",
                                            "http://128.0.0.1",
                                            "http://[::2]",
                                            "ftp://files.example.com",
                                            "hourloom://app",
                                            "https://example.com/api/",
                                            "https://example.com?x=1",
                                            "example.com",
                                            "",
                                            "https://"};
  for (const std::string& text : refused) {
    EXPECT_THROW(checked_origin(text, "HOURLOOM_BACKEND_ORIGIN"), std::runtime_error) << text;
  }
  // The message names the variable passed as the second argument and quotes the refused text.
  try {
    checked_origin("http://example.com", "HOURLOOM_BACKEND_ORIGIN");
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(),
                 "HOURLOOM_BACKEND_ORIGIN must use https unless it points at this machine, not "
                 "\"http://example.com\"");
  }
}

// One own address and the automation flag, in any order; any other option or a second address
// throws invalid_argument.
TEST(LaunchArgumentsTest, KnowsOnlyAutomationAndOneOwnAddress) {
  EXPECT_FALSE(parse_launch_arguments({}).automation);
  EXPECT_TRUE(parse_launch_arguments({"--automation"}).automation);
  EXPECT_THROW(parse_launch_arguments({"--automation", "--verbose"}), std::invalid_argument);

  LaunchOptions opened =
      parse_launch_arguments({"hourloom://app/verify-email/t0k", "--automation"});
  EXPECT_EQ(opened.address, "hourloom://app/verify-email/t0k");
  EXPECT_TRUE(opened.automation);
  EXPECT_EQ(parse_launch_arguments({}).address, "");
  EXPECT_THROW(parse_launch_arguments({"hourloom://app/a", "hourloom://app/b"}),
               std::invalid_argument);
  try {
    parse_launch_arguments({"https://example.org/"});
    FAIL() << "an outside address was taken";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(),
                 "Hourloom only opens its own addresses (hourloom://app/...), not "
                 "\"https://example.org/\"");
  }
}

// An absolute XDG_DATA_HOME is used with the program folder added; the relative XDG_CACHE_HOME
// falls back to .cache under HOME.
TEST(SettingsTest, AnOrdinaryLaunchUsesTheUsersFolders) {
  Settings settings = settings_from_environment(
      {}, {{"HOME", "/home/u"}, {"XDG_DATA_HOME", "/data"}, {"XDG_CACHE_HOME", "relative"}}, "");
  EXPECT_EQ(settings.data_dir, "/data/hourloom");
  EXPECT_EQ(settings.cache_dir, "/home/u/.cache/hourloom");  // relative XDG values are ignored
  EXPECT_EQ(settings.backend_port, kBackendPort);
  EXPECT_EQ(settings.credential_profile, "default");
  EXPECT_FALSE(settings.backend_origin);
  EXPECT_FALSE(settings.dev_url);

  // The backend origin is normalised, and the development address is kept as given.
  Settings remote = settings_from_environment(
      {}, {{"HOME", "/h"}, {kEnvBackendOrigin, "https://sync.example.org/"}},
      "http://localhost:3002");
  EXPECT_EQ(remote.backend_origin, "https://sync.example.org");
  EXPECT_EQ(remote.dev_url, "http://localhost:3002");

  // A build without its own backend uses the built origin unless the environment names one.
  const std::map<std::string, std::string> home{{"HOME", "/h"}};
  EXPECT_EQ(settings_from_environment({}, home, "", "http://127.0.0.1:21850").backend_origin,
            "http://127.0.0.1:21850");
  EXPECT_EQ(
      settings_from_environment({}, {{"HOME", "/h"}, {kEnvBackendOrigin, "https://a.example"}}, "",
                                "http://127.0.0.1:21850")
          .backend_origin,
      "https://a.example");
  // A built origin gets the same https-or-local check as one from the environment.
  EXPECT_THROW(settings_from_environment({}, home, "", "http://sync.example.org"),
               std::runtime_error);

  // Without HOME no folders can be derived.
  EXPECT_THROW(settings_from_environment({}, {}, ""), std::runtime_error);
  EXPECT_THROW(
      settings_from_environment({}, {{"HOME", "/h"}, {kEnvBackendOrigin, "http://x.org"}}, ""),
      std::runtime_error);
  // A development address must also be https or on this machine.
  EXPECT_THROW(settings_from_environment({}, {{"HOME", "/h"}}, "http://dev.example.org:3002"),
               std::runtime_error);
}

TEST(SettingsTest, AwaySourcesAreNamedFromTheKnownOnes) {
  const std::map<std::string, std::string> home{{"HOME", "/h"}};
  // Empty entries in the list are skipped, and an unknown name throws with the list of known ones.
  EXPECT_TRUE(settings_from_environment({}, home, "").away_sources.empty());
  EXPECT_EQ(away_source_list("mutter,,logind,"), (std::vector<std::string>{"mutter", "logind"}));
  try {
    away_source_list("mutter,xscreensaver");
    ADD_FAILURE() << "an unknown source was taken";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(),
                 "HOURLOOM_AWAY_SOURCES: unknown source \"xscreensaver\" (known: mutter, "
                 "ext-idle-notify, x11-screensaver, logind, freedesktop-screensaver)");
  }
}

// Under automation the data directory comes from the environment, the cache sits beneath it and
// the credential profile is that directory, so separate runs do not share stored tokens.
TEST(SettingsTest, AutomationTakesItsProfileFromTheEnvironment) {
  LaunchOptions automation{true, {}};
  Settings settings = settings_from_environment(
      automation,
      {{"HOME", "/h"}, {kEnvAutomationDataDir, "/tmp/run1"}, {kEnvAutomationBackendPort, "4100"}},
      "");
  EXPECT_EQ(settings.data_dir, "/tmp/run1");
  EXPECT_EQ(settings.cache_dir, "/tmp/run1/cache");
  EXPECT_EQ(settings.backend_port, 4100);
  EXPECT_EQ(settings.credential_profile, "/tmp/run1");

  // Without a port variable the port is 0.
  EXPECT_EQ(
      settings_from_environment(automation, {{kEnvAutomationDataDir, "/tmp/r"}}, "").backend_port,
      0);
  // Non-numbers, values above 65535, negatives and trailing characters are all refused.
  for (const char* port : {"x", "70000", "-1", "80a"}) {
    EXPECT_THROW(
        settings_from_environment(
            automation, {{kEnvAutomationDataDir, "/tmp/r"}, {kEnvAutomationBackendPort, port}}, ""),
        std::runtime_error)
        << port;
  }
  // Automation needs the data directory variable, and it must be absolute.
  EXPECT_THROW(settings_from_environment(automation, {{"HOME", "/h"}}, ""), std::runtime_error);
  EXPECT_THROW(settings_from_environment(automation, {{kEnvAutomationDataDir, "rel/dir"}}, ""),
               std::runtime_error);
}

}  // namespace
}  // namespace hourloom::shell
