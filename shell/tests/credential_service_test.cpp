/*
 * Tests CredentialService against FakeStore, an in-memory CredentialStore whose calls can be
 * delayed, made to throw or held at a gate. Answers come back through the GLib main context, so
 * each test spins that context with spin_until until its callbacks have run. Tests check that
 * calls reach the store in order, that flush waits for queued work, and that errors arrive as
 * text. They also check that read_all gives up after its timeout, after which calls are refused at
 * once and exit does not wait until the store answers again.
 */
#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/credential_store.hpp"

namespace hourloom::shell::platform {
namespace {

using namespace std::chrono_literals;

// An in-memory store that can be made slow, failing or stuck.
struct FakeStore final : CredentialStore {
  // State shared by the test and the store across threads; every field is read and written under
  // mutex.
  struct Shared {
    std::mutex mutex;
    std::map<std::string, std::string> items;
    std::vector<std::string> log;
    std::chrono::milliseconds delay{0};
    bool fail = false;
    std::shared_future<void> gate;  // when valid, every call waits for it
  };
  explicit FakeStore(std::shared_ptr<Shared> s) : shared(std::move(s)) {}

  // Runs at the start of every store call. Under the lock it copies gate and delay, throws when
  // fail is set (before logging, so a failed call leaves no entry) and logs the call. It then
  // waits and sleeps outside the lock, so the test can still inspect and change the state
  // meanwhile.
  void enter(const std::string& entry) {
    std::shared_future<void> gate;
    std::chrono::milliseconds delay;
    {
      std::lock_guard lock(shared->mutex);
      gate = shared->gate;
      delay = shared->delay;
      if (shared->fail) throw CredentialError("no secret service");
      shared->log.push_back(entry);
    }
    if (gate.valid()) gate.wait();
    std::this_thread::sleep_for(delay);
  }
  // A name not in the store reads as nullopt, not as an error.
  std::optional<std::string> read(const std::string& name) override {
    enter("read " + name);
    std::lock_guard lock(shared->mutex);
    auto found = shared->items.find(name);
    return found == shared->items.end() ? std::nullopt : std::optional(found->second);
  }
  void write(const std::string& name, const std::string& value) override {
    enter("write " + name + "=" + value);
    std::lock_guard lock(shared->mutex);
    shared->items[name] = value;
  }
  void erase(const std::string& name) override {
    enter("erase " + name);
    std::lock_guard lock(shared->mutex);
    shared->items.erase(name);
  }

  std::shared_ptr<Shared> shared;
};

// Runs the main context until `done` holds (answers come back through it).
template <typename Predicate>
bool spin_until(Predicate done, std::chrono::milliseconds limit = 5s) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    // Returns false on timeout instead of failing the test, so callers wrap it in ASSERT_TRUE
    // where it matters.
    if (std::chrono::steady_clock::now() > end) return false;
    // Non-blocking: dispatches whatever is ready and returns, and the sleep keeps the loop from
    // spinning hot.
    g_main_context_iteration(nullptr, FALSE);
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

using Tokens = std::optional<std::map<std::string, std::optional<std::string>>>;

TEST(CredentialServiceTest, WritesKeepTheirOrderAndFlushWaitsForThem) {
  auto shared = std::make_shared<FakeStore::Shared>();
  // At 5 ms per call, flush has to wait for the queued calls rather than find them already done.
  shared->delay = 5ms;
  CredentialService service(std::make_unique<FakeStore>(shared));
  std::vector<std::string> answers;
  service.write("access_token", "a1", [&](std::string error) { answers.push_back("w1" + error); });
  service.write("access_token", "a2", [&](std::string error) { answers.push_back("w2" + error); });
  service.erase("refresh_token", [&](std::string error) { answers.push_back("e" + error); });
  std::optional<std::string> read_back;
  service.read("access_token", [&](std::optional<std::string> value, std::string error) {
    EXPECT_EQ(error, "");
    read_back = value;
    answers.push_back("r");
  });

  // flush checks that the calls reached the store; their answers still need the main context to
  // run.
  EXPECT_TRUE(service.flush(5s));
  {
    std::lock_guard lock(shared->mutex);
    EXPECT_EQ(shared->log,
              (std::vector<std::string>{"write access_token=a1", "write access_token=a2",
                                        "erase refresh_token", "read access_token"}));
    EXPECT_EQ(shared->items.at("access_token"), "a2");
  }
  ASSERT_TRUE(spin_until([&] { return answers.size() == 4; }));
  // An empty error text means success, so each label stands alone.
  EXPECT_EQ(answers, (std::vector<std::string>{"w1", "w2", "e", "r"}));
  EXPECT_EQ(read_back, "a2");
}

TEST(CredentialServiceTest, FailuresReachTheCallerAsText) {
  auto shared = std::make_shared<FakeStore::Shared>();
  // Every store call throws, and the exception's text reaches both callbacks.
  shared->fail = true;
  CredentialService service(std::make_unique<FakeStore>(shared));
  std::string write_error, read_error;
  service.write("access_token", "a", [&](std::string error) { write_error = error; });
  service.read("access_token",
               [&](std::optional<std::string>, std::string error) { read_error = error; });
  ASSERT_TRUE(spin_until([&] { return !write_error.empty() && !read_error.empty(); }));
  EXPECT_EQ(write_error, "no secret service");
  EXPECT_EQ(read_error, "no secret service");
}

TEST(CredentialServiceTest, ReadAllAnswersTokensOrNothing) {
  auto shared = std::make_shared<FakeStore::Shared>();
  shared->items["access_token"] = "a";
  CredentialService service(std::make_unique<FakeStore>(shared));
  std::optional<Tokens> answer;
  // A name absent from the store maps to nullopt, while a failing store gives no map at all.
  service.read_all({"access_token", "refresh_token"}, 2s, [&](Tokens tokens) { answer = tokens; });
  ASSERT_TRUE(spin_until([&] { return answer.has_value(); }));
  ASSERT_TRUE(*answer);
  EXPECT_EQ((**answer).at("access_token"), "a");
  EXPECT_EQ((**answer).at("refresh_token"), std::nullopt);

  shared->fail = true;
  answer.reset();
  service.read_all({"access_token"}, 2s, [&](Tokens tokens) { answer = tokens; });
  ASSERT_TRUE(spin_until([&] { return answer.has_value(); }));
  EXPECT_FALSE(*answer) << "a store that cannot be read holds no tokens";
}

TEST(CredentialServiceTest, ReadAllGivesUpAfterTheTimeoutAndAnswersOnce) {
  auto shared = std::make_shared<FakeStore::Shared>();
  std::promise<void> release;
  // Every store call blocks until release is set, so read_all can only end by its timeout.
  shared->gate = release.get_future().share();
  int calls = 0;
  // Starts as an empty map, so a null answer shows that the timeout answered.
  Tokens answer{std::map<std::string, std::optional<std::string>>{}};
  {
    CredentialService service(std::make_unique<FakeStore>(shared));
    auto started = std::chrono::steady_clock::now();
    service.read_all({"access_token"}, 100ms, [&](Tokens tokens) {
      ++calls;
      answer = tokens;
    });
    ASSERT_TRUE(spin_until([&] { return calls == 1; }));
    // The answer came near the 100 ms timeout, well before 2 s.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
    EXPECT_FALSE(answer);
    release.set_value();
    // Exit does not wait for a store that timed out: the late answer shows it answers again.
    ASSERT_TRUE(spin_until([&] { return service.answering(); }));
    // After the late answer nothing is stuck, so flush succeeds.
    EXPECT_TRUE(service.flush(2s));
    spin_until([] { return false; }, 100ms);  // the late answer arrives and is dropped
  }
  // The late answer to the read never reached the callback: it ran once.
  EXPECT_EQ(calls, 1);
}

TEST(CredentialServiceTest, ReadAllTakesAnAnswerThatCameInTimeWhileTheMainThreadWasBusy) {
  auto shared = std::make_shared<FakeStore::Shared>();
  shared->items["access_token"] = "a";
  CredentialService service(std::make_unique<FakeStore>(shared));
  std::optional<Tokens> answer;
  service.read_all({"access_token"}, 100ms, [&](Tokens tokens) { answer = tokens; });
  // The store answers at once; the main thread is busy (a start on a loaded machine) until
  // well past the time-out, and then finds both the answer and the time-out due.
  auto read = [&] {
    std::lock_guard lock(shared->mutex);
    return !shared->log.empty();
  };
  while (!read()) std::this_thread::sleep_for(1ms);
  // Blocks the main thread until well past the 100 ms timeout, after the store has already logged
  // and answered the read.
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(spin_until([&] { return answer.has_value(); }));
  ASSERT_TRUE(*answer) << "a store that answered in time was taken for one that did not";
  EXPECT_EQ((**answer).at("access_token"), "a");
  // The answer counted as in time, so the service still takes calls.
  EXPECT_TRUE(service.answering());
}

TEST(CredentialServiceTest, AStoreThatDoesNotAnswerHoldsUpNeitherThePageNorTheExit) {
  auto shared = std::make_shared<FakeStore::Shared>();
  std::promise<void> release;
  shared->gate = release.get_future().share();
  CredentialService service(std::make_unique<FakeStore>(shared));
  std::optional<Tokens> answer;
  service.read_all({"access_token"}, 100ms, [&](Tokens tokens) { answer = tokens; });
  ASSERT_TRUE(spin_until([&] { return answer.has_value(); }));
  // Not queued behind the reading that waits for the store: refused at once.
  std::optional<std::string> refused;
  // Refused while the read still waits at the gate; the refusal also comes back through the main
  // context.
  service.write("access_token", "a", [&](std::string error) { refused = error; });
  ASSERT_TRUE(spin_until([&] { return refused.has_value(); }));
  EXPECT_EQ(*refused, "the credential store does not answer");
  EXPECT_FALSE(service.answering());
  // The store wakes up long after the program wanted to end.
  std::thread late([&release] {
    std::this_thread::sleep_for(2s);
    release.set_value();
  });
  // A 10-minute limit that flush must not use up: with the store not answering, it returns false
  // instead of waiting.
  EXPECT_FALSE(service.flush(10min)) << "waited for a store that did not answer";
  late.join();

  // Once it answers again, writes reach it and exit waits for them as before.
  ASSERT_TRUE(spin_until([&] { return service.answering(); }));
  service.write("refresh_token", "r", [](std::string) {});
  EXPECT_TRUE(service.flush(5s));
  std::lock_guard lock(shared->mutex);
  EXPECT_EQ(shared->items.at("refresh_token"), "r");
  // The write of access_token that was refused never reached the store.
  EXPECT_EQ(shared->items.count("access_token"), 0u);
}

}  // namespace
}  // namespace hourloom::shell::platform
