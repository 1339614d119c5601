/*
 * Starts the embedded backend on a pool thread and reports back on the main thread. The task first
 * unpacks the embedded pages, when there are any, into a per-build folder in the cache; a failure
 * there is only logged and leaves ui_dir empty. It then constructs the backend, turns a thrown
 * error into a text and posts done with the backend or the reason.
 */
#include "backend_start.hpp"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <hourloom/server/config.hpp>

#include "context.hpp"
#include "embedded.hpp"
#include "embedded_backend.hpp"
#include "platform/main_thread.hpp"
#include "platform/task_pool.hpp"

namespace hourloom::shell {

void start_backend(platform::TaskPool& pool, const Context& context, BackendStartEvents events) {
  const Settings& settings = context.settings;
  // Settings are copied into the task; context is captured by reference and must outlive it.
  pool.post([&context, events = std::move(events), dir = settings.data_dir,
             port = settings.backend_port, ui_root = settings.cache_dir / "ui",
             env = process_environment()] {
    std::shared_ptr<EmbeddedBackend> backend;
    std::string error;
    std::filesystem::path ui_dir;
    try {
      if (context.assets) ui_dir = unpack_ui(*context.assets, embedded_assets(), ui_root);
    } catch (const std::exception& e) {
      // Only the links in the backend's mails need these files; the window does not.
      std::fprintf(stderr, "hourloom: cannot unpack the pages for the backend: %s\n", e.what());
    }
    EmbeddedBackendOptions options;
    options.ui_dir = ui_dir;
    options.env = env;
    // Links in its mails open in the program, whichever port the backend has this time.
    options.mail_origin = std::string(kAppOrigin);
    // Outbox mail is reported on a server thread; it is reposted so mail runs on the main thread,
    // like done.
    options.on_outbox_mail = [mail = events.mail](const server::OutboxMail& written) {
      platform::post_to_main([mail, written] { mail(written); });
    };
    try {
      backend = std::make_shared<EmbeddedBackend>(dir, port, std::move(options));
    } catch (const std::exception& e) {
      error = e.what();
    }
    platform::post_to_main([done = events.done, backend, error] { done(backend, error); });
  });
}

}  // namespace hourloom::shell
