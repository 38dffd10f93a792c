/*
 * Keeps a process-wide table from command name to argument rules and handler, and runs JSON
 * commands against it. Execute looks up the name, lets each CommandArg check its own key in the
 * order registered, and calls the handler once all have passed. Results travel as text: an empty
 * string means success, anything else is the error line. The CommandArg factories fill in the
 * rules that Check later applies.
 */
#include "services/driver_commands.hpp"

#include <cmath>
#include <cstdint>
#include <sstream>

namespace {

std::string Quoted(const std::string& text) {
  return nlohmann::json(text).dump();
}

// What each kind of argument accepts and how an error names it, in the order of Kind.
struct KindInfo {
  const char* text;
  bool (*accepts)(const nlohmann::json&);
};
// Indexed by the numeric value of Kind, so an entry must move together with its enumerator. The
// whole-number test looks at the JSON type, so 3 passes and 3.0 does not.
constexpr KindInfo kKinds[] = {
    {"a text", [](const nlohmann::json& v) { return v.is_string(); }},
    {"a number", [](const nlohmann::json& v) { return v.is_number(); }},
    {"a whole number", [](const nlohmann::json& v) { return v.is_number_integer(); }},
    {"true or false", [](const nlohmann::json& v) { return v.is_boolean(); }},
    {"a list", [](const nlohmann::json& v) { return v.is_array(); }},
    {"a text or null", [](const nlohmann::json& v) { return v.is_string() || v.is_null(); }},
    {"a value", [](const nlohmann::json&) { return true; }},
};
const KindInfo& Info(CommandArg::Kind kind) {
  return kKinds[static_cast<int>(kind)];
}

// Whole values print without a decimal point, 100.0 as 100; the 1e15 limit keeps the cast within
// int64, and infinity falls to the stream.
std::string NumberText(double v) {
  if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<int64_t>(v));
  std::ostringstream out;
  out << v;
  return out.str();
}

CommandArg Of(std::string key, CommandArg::Kind kind) {
  CommandArg a;
  a.key = std::move(key);
  a.kind = kind;
  return a;
}

}  // namespace

CommandArg CommandArg::String(std::string key, std::vector<std::string> oneOf) {
  CommandArg a = Of(std::move(key), Kind::kString);
  a.one_of = std::move(oneOf);
  return a;
}

CommandArg CommandArg::Number(std::string key, double min, double max) {
  CommandArg a = Of(std::move(key), Kind::kNumber);
  a.min = min;
  a.max = max;
  return a;
}

CommandArg CommandArg::Integer(std::string key, double min, double max) {
  CommandArg a = Number(std::move(key), min, max);
  a.kind = Kind::kInteger;
  return a;
}

CommandArg CommandArg::Boolean(std::string key) {
  return Of(std::move(key), CommandArg::Kind::kBoolean);
}

CommandArg CommandArg::Array(std::string key) {
  return Of(std::move(key), CommandArg::Kind::kArray);
}

CommandArg CommandArg::StringOrNull(std::string key) {
  return Of(std::move(key), CommandArg::Kind::kStringOrNull);
}

CommandArg CommandArg::Any(std::string key) {
  return Of(std::move(key), CommandArg::Kind::kAny);
}

std::string CommandArg::Check(const std::string& name, const nlohmann::json& cmd) const {
  auto it = cmd.find(key);
  // A key present with null is not missing: it goes on to the type test, even for an optional
  // argument.
  if (it == cmd.end()) {
    return required ? name + " needs " + Quoted(key) + ": " + Info(kind).text : "";
  }
  const nlohmann::json& v = *it;
  if (!Info(kind).accepts(v)) return name + ": " + Quoted(key) + " must be " + Info(kind).text;
  if (v.is_number()) {
    const double d = v.get<double>();
    if (positive && !(d > 0)) return name + ": " + Quoted(key) + " must be above 0";
    if (d < min || d > max) {
      // Infinite bounds are left out of the message. With no finite minimum the failure must be at
      // the maximum, so the last branch has a finite limit to print.
      const bool lower = std::isfinite(min), upper = std::isfinite(max);
      return name + ": " + Quoted(key) + " must be " +
             (lower && upper ? "between " + NumberText(min) + " and " + NumberText(max)
              : lower        ? "at least " + NumberText(min)
                             : "at most " + NumberText(max));
    }
  }
  if (v.is_string() && !one_of.empty()) {
    const std::string s = v.get<std::string>();
    bool found = false;
    std::string allowed;
    // Runs on after a match because the same pass builds the list for the error.
    for (const std::string& o : one_of) {
      found = found || o == s;
      allowed += (allowed.empty() ? "" : ", ") + Quoted(o);
    }
    if (!found) return name + ": " + Quoted(key) + " must be one of " + allowed;
  }
  return "";
}

// Built on first use, so other files can register during their static initialisation.
std::map<std::string, DriverCommands::Entry>& DriverCommands::Entries() {
  static std::map<std::string, Entry> entries;
  return entries;
}

void DriverCommands::Register(const std::string& cmd, std::vector<CommandArg> args,
                              Handler handler) {
  Entries()[cmd] = Entry{std::move(args), std::move(handler)};
}

void DriverCommands::Unregister(const std::string& cmd) {
  Entries().erase(cmd);
}

bool DriverCommands::Has(const std::string& cmd) {
  return Entries().count(cmd) > 0;
}

std::string DriverCommands::Execute(const nlohmann::json& cmd) {
  const std::string name = cmd.at("cmd").get<std::string>();
  auto it = Entries().find(name);
  if (it == Entries().end()) return "unknown command " + name;
  // A copy: the handler may register or unregister commands, this one included.
  const Entry entry = it->second;
  // The first failure ends the run; keys without a rule go unchecked.
  for (const CommandArg& arg : entry.args) {
    if (std::string error = arg.Check(name, cmd); !error.empty()) return error;
  }
  // Rules reach no deeper than the top-level value, so a handler reading a list's elements can
  // still throw a JSON error; that becomes an error text here, while other exceptions pass to the
  // caller.
  try {
    return entry.handler(cmd);
  } catch (const nlohmann::json::exception& e) {
    return "bad arguments for " + name + ": " + e.what();
  }
}
