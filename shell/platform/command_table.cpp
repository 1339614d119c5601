/*
 * Keeps the named commands, checks a call's arguments against their specs, and gives each call one
 * answer. Copies of a CommandReply share one Slot; the first resolve or reject wins through an
 * atomic flag, and when the last copy goes away unanswered the slot's destructor rejects the call.
 */
#include "command_table.hpp"

#include <atomic>
#include <boost/json/serialize.hpp>

namespace hourloom::shell::platform {

struct CommandReply::Slot {
  explicit Slot(Sink s) : sink(std::move(s)) {}
  // The exchange makes this rejection happen only when no resolve or reject came first.
  ~Slot() {
    if (!answered.exchange(true)) sink(false, "The command ended without an answer");
  }
  Sink sink;
  std::atomic<bool> answered{false};
};

CommandReply::CommandReply(Sink sink) : slot_(std::make_shared<Slot>(std::move(sink))) {}

void CommandReply::resolve(const boost::json::value& value) const {
  if (!slot_->answered.exchange(true)) slot_->sink(true, boost::json::serialize(value));
}

void CommandReply::reject(std::string text) const {
  if (!slot_->answered.exchange(true)) slot_->sink(false, std::move(text));
}

void CommandTable::add(Command command) {
  // The name is copied before the command is moved; adding a name twice replaces the earlier
  // command.
  std::string name = command.name;
  commands_.insert_or_assign(std::move(name), std::move(command));
}

const Command* CommandTable::find(std::string_view name) const {
  // The transparent std::less<> comparator lets a string_view be looked up without building a
  // std::string.
  auto found = commands_.find(name);
  return found == commands_.end() ? nullptr : &found->second;
}

namespace {

bool has_type(const boost::json::value& value, ArgType type) {
  switch (type) {
    case ArgType::kString:
      return value.is_string();
    case ArgType::kNumber:
      return value.is_number();
    case ArgType::kBoolean:
      return value.is_bool();
    case ArgType::kObject:
      return value.is_object();
    case ArgType::kArray:
      return value.is_array();
  }
  return false;
}

std::string_view type_name(ArgType type) {
  switch (type) {
    case ArgType::kString:
      return "a string";
    case ArgType::kNumber:
      return "a number";
    case ArgType::kBoolean:
      return "a boolean";
    case ArgType::kObject:
      return "an object";
    case ArgType::kArray:
      return "an array";
  }
  return "a value";
}

}  // namespace

std::string check_arguments(const Command& command, const boost::json::object& args) {
  for (const ArgSpec& spec : command.args) {
    const boost::json::value* value = args.if_contains(spec.name);
    if (!value || value->is_null()) {
      // optional accepts absent or null, nullable only an explicit null, so an absent nullable
      // argument is missing. Arguments no spec names pass unchecked.
      if (spec.optional || (value && spec.nullable)) continue;
      return "Command " + command.name + " is missing the argument \"" + spec.name + "\"";
    }
    if (!has_type(*value, spec.type)) {
      return "Command " + command.name + ": the argument \"" + spec.name + "\" must be " +
             std::string(type_name(spec.type));
    }
  }
  // The command's own check runs only once every spec has passed.
  return command.check ? command.check(args) : std::string();
}

}  // namespace hourloom::shell::platform
