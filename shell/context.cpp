/*
 * Assembles the program's fixed context from the launch options and the environment, in one of two
 * modes. With a development URL the pages come from that origin; otherwise the embedded asset
 * bundle is loaded and must hold index.html. build_context reports problems by throwing.
 * build_context_or_exit runs it on a thread with an 8 MiB stack, passes inputs and results through
 * a Job, and exits with status 101 on any failure.
 */
#include "context.hpp"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

#include "embedded.hpp"

#ifndef HOURLOOM_DEV_URL
#define HOURLOOM_DEV_URL ""
#endif
// Built with HOURLOOM_EMBED_BACKEND=OFF: the backend the program talks to instead of its own.
#ifndef HOURLOOM_EXTERNAL_BACKEND
#define HOURLOOM_EXTERNAL_BACKEND ""
#endif

namespace hourloom::shell {

Context build_context(const LaunchOptions& launch, const std::map<std::string, std::string>& env) {
  Context context;
  context.launch = launch;
  context.settings =
      settings_from_environment(launch, env, HOURLOOM_DEV_URL, HOURLOOM_EXTERNAL_BACKEND);
  context.main_window = main_window_config();
  context.icon_png = embedded_icon();
  if (context.icon_png.empty()) throw std::runtime_error("the application icon is missing");

  // In development the start page is the given URL plus a trailing slash, and that URL is the only
  // origin given the bridge.
  if (context.settings.dev_url) {
    context.start_uri = *context.settings.dev_url + "/";
    context.app_origins = {*context.settings.dev_url};
  } else {
    context.assets = std::make_unique<platform::AssetStore>(embedded_assets());
    if (!context.assets->contains("index.html"))
      throw std::runtime_error("the embedded pages have no index.html");
    context.start_uri = std::string(kStartPage);
    context.app_origins = {std::string(kAppOrigin)};
  }
  return context;
}

namespace {

struct Job {
  LaunchOptions launch;
  std::map<std::string, std::string> env;
  std::optional<Context> context;
  std::string error;
};

// An exception must not leave the thread function, so an error is kept as text in the job for the
// joining thread to report.
void* build_job(void* data) {
  auto* job = static_cast<Job*>(data);
  try {
    job->context = build_context(job->launch, job->env);
  } catch (const std::exception& e) {
    job->error = e.what();
  }
  return nullptr;
}

}  // namespace

Context build_context_or_exit(const LaunchOptions& launch) {
  Job job{launch, process_environment(), std::nullopt, {}};
  pthread_attr_t attributes;
  pthread_t thread;
  bool started = pthread_attr_init(&attributes) == 0 &&
                 pthread_attr_setstacksize(&attributes, 8u << 20) == 0 &&
                 pthread_create(&thread, &attributes, build_job, &job) == 0;
  pthread_attr_destroy(&attributes);
  if (!started) {
    std::fputs("unable to create thread with 8MiB stack\n", stderr);
    std::exit(101);
  }
  // Joining makes the fields the thread wrote to the job visible here before they are read.
  pthread_join(thread, nullptr);
  if (!job.context) {
    std::fprintf(stderr, "hourloom: cannot start: %s\n", job.error.c_str());
    std::exit(101);
  }
  return std::move(*job.context);
}

}  // namespace hourloom::shell
