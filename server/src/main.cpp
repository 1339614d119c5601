/*
 * Entry point. It copies the arguments and the environment into strings, registers the PostgreSQL
 * engine and parses the arguments: help exits with 0 and errors with 2. It then blocks SIGINT and
 * SIGTERM, ignores SIGPIPE, starts the server (a failure exits with 1) and prints its origin.
 * Finally it waits for a stop signal and stops the server.
 */
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "hourloom/server/postgres.hpp"
#include "hourloom/server/server.hpp"

extern char** environ;

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry(*e);
    // Entries without '=' are skipped; the split is at the first '=', so a value may itself
    // contain '='.
    if (auto eq = entry.find('='); eq != std::string::npos)
      env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  hourloom::server::enable_postgres();
  auto parsed = hourloom::server::parse_arguments(args, env);
  if (parsed.kind == hourloom::server::ParsedArguments::Kind::kHelp) {
    std::cout << parsed.message;
    return 0;
  }
  if (parsed.kind == hourloom::server::ParsedArguments::Kind::kError) {
    std::cerr << "hourloom-server: " << parsed.message << "\n";
    return 2;
  }

  // The worker threads inherit this mask, so the stop signals reach only sigwait below.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // Blocked before the Server is created, so every thread it starts inherits the mask.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  // Writing to a closed peer then fails with an error instead of killing the process.
  signal(SIGPIPE, SIG_IGN);

  hourloom::server::Server server(parsed.config);
  try {
    server.start();
  } catch (const std::exception& e) {
    std::cerr << "hourloom-server: " << e.what() << "\n";
    return 1;
  }
  std::printf("listening on %s\n", server.origin().c_str());
  // Flushed at once, so a process reading stdout through a pipe sees the line without waiting for
  // the buffer to fill.
  std::fflush(stdout);

  int received = 0;
  // Blocks until SIGINT or SIGTERM arrives.
  sigwait(&signals, &received);
  server.stop();
  return 0;
}
