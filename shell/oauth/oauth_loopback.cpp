#include "oauth_loopback.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "callback_query.hpp"

namespace hourloom::shell {
namespace {

// One recv of at most this many bytes; anything sent beyond it is not read.
constexpr std::size_t kRequestBuffer = 8192;
// A browser sends its request at once; a connection that sends nothing is not waited for.
constexpr int kReadTimeoutMs = 10'000;

// Shared opening markup of both reply pages.
const char kPageStart[] =
    "<html><body style='font-family:system-ui;text-align:center;padding-top:50px'>";
const char kSuccessPage[] =
    "<h2>Authentication successful!</h2><p>You can close this tab and return to Hourloom.</p>"
    "<script>window.close()</script></body></html>";

// Prefixes the current errno text with `what`; call it straight after the failing call, before
// errno changes.
std::string system_error(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

// Owns one descriptor and closes it once, either on close() or on destruction; -1 means none.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { close(); }
  int get() const { return fd_; }
  void close() {
    // Resetting to -1 before closing makes a second close(), including the destructor's, do
    // nothing.
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  }

 private:
  int fd_;
};

// No Content-Length is sent; "Connection: close" and the closing of the socket mark the end of the
// page.
void send_page(int fd, const std::string& page) {
  std::string reply =
      "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\n\r\n" +
      page;
  std::size_t sent = 0;
  while (sent < reply.size()) {
    ssize_t n = ::send(fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;  // the result is decided by the query alone
    sent += static_cast<std::size_t>(n);
  }
}

// The decoded text, or nullptr when the lookup failed.
const std::string* value(const QueryValue& v) {
  return std::get_if<std::string>(&v);
}

// Answers the one request of a sign-in and closes the connection.
WaitResult answer(int connection, std::string_view request, const std::string& state,
                  std::uint16_t port) {
  // Invalid bytes are replaced first, so every later step works on valid UTF-8.
  const std::string text = to_valid_utf8(request);
  const QueryValue error = extract_query_param(text, "error");
  // An error parameter wins over any code; the page shows error_description when present and
  // otherwise the error itself, always HTML-escaped.
  if (value(error)) {
    const QueryValue described = extract_query_param(text, "error_description");
    const std::string description = value(described) ? *value(described) : *value(error);
    send_page(connection, std::string(kPageStart) + "<h2>Authentication failed</h2><p>" +
                              escape_html(description) +
                              "</p><p>You can close this tab.</p></body></html>");
    return "OAuth error: " + description;
  }
  auto code = extract_query_param(text, "code");
  auto received_state = extract_query_param(text, "state");
  // Success needs a code, even an empty one, and a state exactly equal to the expected one.
  if (value(code) && value(received_state) && *value(received_state) == state) {
    send_page(connection, std::string(kPageStart) + kSuccessPage);
    return OAuthCallbackResult{*value(code), "http://localhost:" + std::to_string(port)};
  }
  // No page is sent here; the connection closes with an empty reply.
  return std::string("No authorization code in callback");
}

}  // namespace

// A wait in progress: its cancel signal and whether it has let go of the port.
struct OAuthLoopback::Pending {
  // Written to by cancel_pending; the waiting closure polls it beside the listener.
  Fd cancel{::eventfd(0, EFD_CLOEXEC)};
  std::mutex mutex;
  std::condition_variable released_changed;
  // Set by the closure after its listener is closed; guarded by the Pending's own mutex.
  bool released = false;

  void release() {
    std::lock_guard lock(mutex);
    released = true;
    released_changed.notify_all();
  }
};

OAuthLoopback::OAuthLoopback(std::uint16_t port, std::chrono::milliseconds timeout)
    : port_(port), timeout_(timeout) {}

// Cancels a running wait before closing a held listener, with the slot lock held throughout except
// while cancel_pending waits.
OAuthLoopback::~OAuthLoopback() {
  std::unique_lock lock(mutex_);
  cancel_pending(lock);
  if (listener_ >= 0) ::close(listener_);
}

void OAuthLoopback::cancel_pending(std::unique_lock<std::mutex>& lock) {
  // Clearing the slot first means a wait is cancelled at most once.
  auto pending = std::exchange(pending_, nullptr);
  if (!pending) return;
  // Unlocked while waiting, so the slot lock is never held across the wait of up to two seconds.
  lock.unlock();
  std::uint64_t one = 1;
  // Adding one to the eventfd makes it readable and wakes the closure's poll.
  [[maybe_unused]] auto written = ::write(pending->cancel.get(), &one, sizeof one);
  {
    // The waiter closes its listener within a poll wake-up; bounded all the same.
    std::unique_lock wait(pending->mutex);
    pending->released_changed.wait_for(wait, std::chrono::seconds(2),
                                       [&] { return pending->released; });
  }
  // Relocked because the caller still holds `lock` after this returns.
  lock.lock();
}

std::variant<std::uint16_t, std::string> OAuthLoopback::start() {
  std::unique_lock lock(mutex_);
  // Closing the previous listener first frees its port for the new bind.
  if (listener_ >= 0) ::close(std::exchange(listener_, -1));
  cancel_pending(lock);

  const std::string failure = "Failed to bind OAuth server on port " + std::to_string(port_) + ": ";
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return failure + std::strerror(errno);
  int yes = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port_);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 8) != 0) {
    std::string text = failure + std::strerror(errno);
    ::close(fd);
    return text;
  }
  // Reads the port actually bound; with port_ 0 the system chose it.
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  listener_ = fd;
  return ntohs(address.sin_port);
}

std::variant<std::function<WaitResult()>, std::string> OAuthLoopback::begin_wait(
    std::string state) {
  std::unique_lock lock(mutex_);
  if (listener_ < 0) return std::string("No OAuth server running");
  // The slot becomes -1 at once, so a second begin_wait reports no server until start runs again.
  auto listener = std::make_shared<Fd>(std::exchange(listener_, -1));
  sockaddr_in address{};
  socklen_t length = sizeof address;
  // On this early return the shared Fd is destroyed and closes the listener; pending_ is not yet
  // set.
  if (::getsockname(listener->get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    return system_error("getsockname");
  }
  const std::uint16_t port = ntohs(address.sin_port);
  auto pending = std::make_shared<Pending>();
  // Recorded so that a later start or the destructor can cancel this wait.
  pending_ = pending;
  const auto timeout = timeout_;

  return std::function<WaitResult()>(
      [listener, pending, port, timeout, state = std::move(state)]() -> WaitResult {
        // Closed here, not when the last copy of this function goes: the port must be free
        // before anyone is told so.
        struct Release {
          Fd& listener;
          Pending& pending;
          ~Release() {
            listener.close();
            pending.release();
          }
        } release{*listener, *pending};

        pollfd fds[2] = {{listener->get(), POLLIN, 0}, {pending->cancel.get(), POLLIN, 0}};
        int ready = ::poll(fds, 2, static_cast<int>(timeout.count()));
        if (ready < 0) return system_error("poll");
        // Cancellation is checked before the timeout and before accepting, so it wins when both
        // descriptors are ready.
        if (fds[1].revents) return std::string("OAuth sign-in was cancelled");
        if (ready == 0) return std::string("OAuth sign-in timed out");

        // Only one connection is accepted; the listener is closed when the closure returns.
        Fd connection(::accept4(listener->get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (connection.get() < 0) return system_error("accept");
        std::string request(kRequestBuffer, '\0');
        pollfd incoming{connection.get(), POLLIN, 0};
        // When nothing arrives within kReadTimeoutMs, or the peer closes without sending, n is 0,
        // the request is empty and the answer is "No authorization code in callback" with no page.
        ssize_t n = ::poll(&incoming, 1, kReadTimeoutMs) > 0
                        ? ::recv(connection.get(), request.data(), request.size(), 0)
                        : 0;
        if (n < 0) return system_error("read");
        request.resize(static_cast<std::size_t>(n));
        return answer(connection.get(), request, state, port);
      });
}

}  // namespace hourloom::shell
