#pragma once

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The registry that the bridge dispatches a page's calls through: each command's name, the
// arguments it takes, where it runs and its one answer. The commands themselves are the
// program's.
namespace hourloom::shell::platform {

// Completes one bridge call exactly once, from any thread; later calls are ignored. A call
// that is dropped without an answer is rejected for the page.
class CommandReply {
 public:
  using Sink = std::function<void(bool ok, std::string json_or_text)>;
  explicit CommandReply(Sink sink);

  void resolve(const boost::json::value& value) const;
  void reject(std::string text) const;

 private:
  struct Slot;
  std::shared_ptr<Slot> slot_;
};

enum class ArgType { kString, kNumber, kBoolean, kObject, kArray };

struct ArgSpec {
  std::string name;
  ArgType type = ArgType::kString;
  bool optional = false;  // may be left out (or null)
  bool nullable = false;  // must be given, and may be null
};

// Where a command's handler runs: at once on the main thread, or on the task pool.
enum class RunOn { kMainThread, kTaskPool };

struct Command {
  std::string name;
  std::vector<ArgSpec> args;
  RunOn run_on = RunOn::kMainThread;
  std::function<void(const boost::json::object& args, CommandReply reply)> handler;
  // What the argument types alone cannot say (fields of objects, ranges): empty when the
  // arguments fit, else the text the caller is rejected with.
  std::function<std::string(const boost::json::object& args)> check = {};
};

// The commands a page may invoke, by name.
class CommandTable {
 public:
  void add(Command command);
  const Command* find(std::string_view name) const;
  std::size_t size() const { return commands_.size(); }

 private:
  std::map<std::string, Command, std::less<>> commands_;
};

// Checks the arguments of a call against the ones the command takes, and then with its own
// check; empty when they fit, else the text the caller is rejected with.
std::string check_arguments(const Command& command, const boost::json::object& args);

}  // namespace hourloom::shell::platform
