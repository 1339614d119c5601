#pragma once

#include <functional>
#include <memory>
#include <string>

namespace hourloom::server {
struct OutboxMail;
}

namespace hourloom::shell {

struct Context;
class EmbeddedBackend;

namespace platform {
class TaskPool;
}

// What the backend's start reports, each on the main thread.
struct BackendStartEvents {
  // A mail the backend wrote to its outbox, since no relay took it.
  std::function<void(const server::OutboxMail& mail)> mail;
  // The start is over: the running backend, or none and the reason it could not start.
  std::function<void(const std::shared_ptr<EmbeddedBackend>& backend, const std::string& error)>
      done;
};

// Starts the embedded backend on `pool`, off the main thread: it may wait seconds for the
// program's previous instance to free the port, and it unpacks the pages its mails link to.
// `context` outlives the start.
void start_backend(platform::TaskPool& pool, const Context& context, BackendStartEvents events);

}  // namespace hourloom::shell
