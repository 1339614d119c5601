/*
 * Backs CredentialStore with libsecret and serialises every store call behind CredentialService.
 * SecretServiceStore builds one schema of string attributes, "name" plus the fixed ones, and for
 * each call a table matching them, turning any GError into CredentialError. CredentialService runs
 * each call on its single-thread queue, catches the exception text on the worker, records the
 * outcome in the shared answering_ flag and posts the callback to the main thread. That flag is
 * shared with queued tasks so they can outlive the service. It drives stuck(), the destructor's
 * wait and flush.
 */
#include "credential_store.hpp"

#include <libsecret/secret.h>

#include "gobject.hpp"
#include "main_thread.hpp"

namespace hourloom::shell::platform {
namespace {

constexpr const char* kStuck = "the credential store does not answer";

struct SchemaUnref {
  void operator()(SecretSchema* schema) const { secret_schema_unref(schema); }
};

struct HashTableUnref {
  void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};

class SecretServiceStore final : public CredentialStore {
 public:
  SecretServiceStore(std::string schema, std::map<std::string, std::string> attributes,
                     std::string label)
      : attributes_(std::move(attributes)), label_(std::move(label)) {
    // Only attribute types go into the schema; the table borrows its keys and is dropped as soon
    // as the schema is built.
    GHashTable* types = g_hash_table_new(g_str_hash, g_str_equal);
    g_hash_table_insert(types, const_cast<char*>("name"),
                        GINT_TO_POINTER(SECRET_SCHEMA_ATTRIBUTE_STRING));
    for (const auto& [key, value] : attributes_)
      g_hash_table_insert(types, const_cast<char*>(key.c_str()),
                          GINT_TO_POINTER(SECRET_SCHEMA_ATTRIBUTE_STRING));
    schema_.reset(secret_schema_newv(schema.c_str(), SECRET_SCHEMA_NONE, types));
    g_hash_table_unref(types);
  }

  std::optional<std::string> read(const std::string& name) override {
    ErrorSlot error;
    auto attributes = query(name);
    // A missing item is no error: lookup then returns null without a GError, which becomes
    // nullopt.
    OwnedChars secret(
        secret_password_lookupv_sync(schema_.get(), attributes.get(), nullptr, error.out()));
    if (error) throw CredentialError(error.message());
    if (!secret) return std::nullopt;
    return std::string(secret.get());
  }

  void write(const std::string& name, const std::string& value) override {
    ErrorSlot error;
    auto attributes = query(name);
    std::string label = label_ + " (" + name + ")";
    if (!secret_password_storev_sync(schema_.get(), attributes.get(), SECRET_COLLECTION_DEFAULT,
                                     label.c_str(), value.c_str(), nullptr, error.out())) {
      // A false return with no GError still throws, with a generic message.
      throw CredentialError(error ? error.message() : "The credential could not be stored");
    }
  }

  void erase(const std::string& name) override {
    ErrorSlot error;
    auto attributes = query(name);
    // Only a GError throws here; clearing a name that has no item passes.
    secret_password_clearv_sync(schema_.get(), attributes.get(), nullptr, error.out());
    if (error) throw CredentialError(error.message());
  }

 private:
  // The table borrows the strings it points at; it lives shorter than this store and `name`.
  std::unique_ptr<GHashTable, HashTableUnref> query(const std::string& name) const {
    std::unique_ptr<GHashTable, HashTableUnref> table(g_hash_table_new(g_str_hash, g_str_equal));
    // A fixed attribute also called "name" would replace this per-item value below, since each key
    // holds one value.
    g_hash_table_insert(table.get(), const_cast<char*>("name"), const_cast<char*>(name.c_str()));
    for (const auto& [key, value] : attributes_)
      g_hash_table_insert(table.get(), const_cast<char*>(key.c_str()),
                          const_cast<char*>(value.c_str()));
    return table;
  }

  std::unique_ptr<SecretSchema, SchemaUnref> schema_;
  std::map<std::string, std::string> attributes_;
  std::string label_;
};

}  // namespace

std::unique_ptr<CredentialStore> make_secret_service_store(
    std::string schema, std::map<std::string, std::string> attributes, std::string label) {
  return std::make_unique<SecretServiceStore>(std::move(schema), std::move(attributes),
                                              std::move(label));
}

CredentialService::CredentialService(std::unique_ptr<CredentialStore> store)
    : store_(std::move(store)) {}

CredentialService::~CredentialService() {
  // A worker stuck in a store that does not answer is left to end on its own.
  queue_.shutdown(answering() ? std::chrono::seconds(2) : std::chrono::seconds(0));
}

bool CredentialService::stuck() {
  // Stuck only while the first reading's time-out is still the latest outcome and the worker is
  // busy; once the queue is idle or any operation finishes, calls queue normally again.
  return *answering_ == kTimedOut && !queue_.wait_idle(std::chrono::milliseconds(0));
}

void CredentialService::read(std::string name, ReadDone done) {
  if (stuck()) {
    post_to_main([done = std::move(done)] { done(std::nullopt, kStuck); });
    return;
  }
  // The task captures its own shared store and flag, so it can still finish after the service is
  // gone.
  queue_.post([store = store_, answering = answering_, name = std::move(name),
               done = std::move(done)]() mutable {
    std::optional<std::string> value;
    std::string error;
    try {
      value = store->read(name);
    } catch (const std::exception& e) {
      error = e.what();
    }
    *answering = error.empty() ? kYes : kNo;
    post_to_main([done = std::move(done), value = std::move(value), error = std::move(error)] {
      done(value, error);
    });
  });
}

void CredentialService::write(std::string name, std::string value, WriteDone done) {
  if (stuck()) {
    post_to_main([done = std::move(done)] { done(kStuck); });
    return;
  }
  queue_.post([store = store_, answering = answering_, name = std::move(name),
               value = std::move(value), done = std::move(done)]() mutable {
    std::string error;
    try {
      store->write(name, value);
    } catch (const std::exception& e) {
      error = e.what();
    }
    *answering = error.empty() ? kYes : kNo;
    post_to_main([done = std::move(done), error = std::move(error)] { done(error); });
  });
}

void CredentialService::erase(std::string name, WriteDone done) {
  if (stuck()) {
    post_to_main([done = std::move(done)] { done(kStuck); });
    return;
  }
  queue_.post([store = store_, answering = answering_, name = std::move(name),
               done = std::move(done)]() mutable {
    std::string error;
    try {
      store->erase(name);
    } catch (const std::exception& e) {
      error = e.what();
    }
    *answering = error.empty() ? kYes : kNo;
    post_to_main([done = std::move(done), error = std::move(error)] { done(error); });
  });
}

void CredentialService::read_all(
    std::vector<std::string> names, std::chrono::milliseconds timeout,
    std::function<void(std::optional<std::map<std::string, std::optional<std::string>>>)> done) {
  // The answer and the time-out both arrive on the main thread; the first one wins.
  auto callback = std::make_shared<decltype(done)>(std::move(done));
  auto finish = [callback](std::optional<std::map<std::string, std::optional<std::string>>> v) {
    if (!*callback) return;
    auto take = std::move(*callback);
    *callback = nullptr;
    take(std::move(v));
  };
  // An answer the store gave in time wins even when the main thread, busy elsewhere, finds the
  // time-out due first: the limit is for the store, not for a loaded machine.
  auto answered = std::make_shared<std::atomic<bool>>(false);
  // A store that cannot answer in time is not waited for at exit either (unless it answers
  // later after all).
  post_to_main_after(timeout, [finish, answered, answering = answering_] {
    if (*answered) return;  // its answer is on the way
    int not_yet = kNotYet;
    // Only a first reading that nothing has yet answered becomes kTimedOut; an outcome already
    // recorded by an earlier operation is left as it is.
    answering->compare_exchange_strong(not_yet, kTimedOut);
    finish(std::nullopt);
  });
  queue_.post([store = store_, answering = answering_, names = std::move(names), finish, answered] {
    std::optional<std::map<std::string, std::optional<std::string>>> values;
    try {
      values.emplace();
      // One failing name discards the whole map, so the caller gets either every value or none.
      for (const std::string& name : names) (*values)[name] = store->read(name);
    } catch (const std::exception&) {
      values.reset();
    }
    *answering = values ? kYes : kNo;
    *answered = true;
    post_to_main([finish, values = std::move(values)] { finish(values); });
  });
}

bool CredentialService::flush(std::chrono::milliseconds timeout) {
  // For a store known not to answer, this becomes a non-blocking check of whether the queue is
  // already idle.
  if (!answering()) timeout = std::chrono::milliseconds(0);
  return queue_.wait_idle(timeout);
}

}  // namespace hourloom::shell::platform
