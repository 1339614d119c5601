#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "task_pool.hpp"

namespace hourloom::shell::platform {

class CredentialError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The system credential store, one secret per item name. Calls block (D-Bus round trips):
// run them off the main thread. Failures throw CredentialError.
class CredentialStore {
 public:
  virtual ~CredentialStore() = default;
  virtual std::optional<std::string> read(const std::string& name) = 0;
  virtual void write(const std::string& name, const std::string& value) = 0;
  virtual void erase(const std::string& name) = 0;
};

// The Secret Service through libsecret. `schema` names our item schema; every item carries the
// attribute "name" plus the fixed `attributes` (to keep profiles apart); `label` prefixes the
// label the keyring shows.
std::unique_ptr<CredentialStore> make_secret_service_store(
    std::string schema, std::map<std::string, std::string> attributes, std::string label);

// Runs every store operation on one worker thread in order of arrival, so writes never
// overtake each other, and hands results back on the main thread. While the store is stuck (the
// first reading timed out and is still waiting for it) new operations fail at once instead of
// queueing behind it.
class CredentialService {
 public:
  using ReadDone = std::function<void(std::optional<std::string> value, std::string error)>;
  using WriteDone = std::function<void(std::string error)>;  // empty on success

  explicit CredentialService(std::unique_ptr<CredentialStore> store);
  ~CredentialService();  // flush(2 s), unless the store does not answer

  void read(std::string name, ReadDone done);
  void write(std::string name, std::string value, WriteDone done);
  void erase(std::string name, WriteDone done);

  // Reads every name on the worker and waits up to `timeout` (off the main thread). The
  // answer is empty when the store could not be read in time or failed for any name.
  void read_all(
      std::vector<std::string> names, std::chrono::milliseconds timeout,
      std::function<void(std::optional<std::map<std::string, std::optional<std::string>>>)> done);

  // Waits for every queued operation, up to `timeout`; false when some did not finish. A store
  // that does not answer (its last operation failed, or the first reading timed out) is not
  // waited for: what is queued there would fail as well.
  bool flush(std::chrono::milliseconds timeout);

  // False once the store has shown that it does not answer (see flush).
  bool answering() const { return *answering_ == kNotYet || *answering_ == kYes; }

 private:
  enum Answering { kNotYet, kYes, kNo, kTimedOut };

  bool stuck();

  std::shared_ptr<CredentialStore> store_;
  // The outcome of the last finished operation, or kTimedOut when the first reading timed out
  // and nothing has finished since; the worker may outlive this service.
  std::shared_ptr<std::atomic<int>> answering_ = std::make_shared<std::atomic<int>>(kNotYet);
  TaskPool queue_{1};
};

}  // namespace hourloom::shell::platform
