/*
 * Reads commands as JSON lines, runs them through the registry shared with the game's layers, and
 * writes answers as JSON lines. A handler returns an error text, empty for success; Execute prints
 * a non-empty one as an error line and the script goes on. The handlers act on the live scene, the
 * application and the platform's fakes. `dump` and `expect` both build on DumpJson, so a script
 * can check whatever a dump shows. Failed expectations are counted along the way, and Run turns
 * the count into the exit code.
 */
#include "app/headless_driver.hpp"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/application.hpp"
#include "engine/prefab.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "platform/audio_device.hpp"
#include "platform/clock.hpp"
#include "platform/prefs.hpp"
#include "platform/web_client.hpp"
#include "services/driver_commands.hpp"
#include "services/dump.hpp"
#include "services/toast_ui.hpp"

using nlohmann::json;

namespace {

// A script's advance runs frame by frame: a huge count is a hung run, not a test.
constexpr double kMaxAdvanceFrames = 1e7;

// Stored texts and script lines are whatever bytes they hold: invalid UTF-8 is replaced, not a
// failed answer.
std::string Line(const json& j) {
  // The indent of -1 keeps the answer on one line, and line breaks inside texts are escaped, so a
  // reader can split the output by lines.
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

// A node by its full path from the scene root, or by the end of a path ("Hall/BtnPlay"): the
// one active node whose path ends so, else the only such node.
engine::Node* FindNode(const std::string& path, std::string& error) {
  engine::Node* root = engine::Scene::Get().root();
  // An exact path wins at once, even when other nodes' paths end the same way.
  if (engine::Node* n = root->Find(path)) return n;
  // The leading slash makes the match start at a whole node name: "Hall/BtnPlay" finds
  // "UIRoot/Hall/BtnPlay" but not "UIRoot/BigHall/BtnPlay".
  const std::string suffix = "/" + path;
  std::vector<engine::Node*> all, active;
  std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
    for (const auto& c : n->children()) {
      // Skips the destroyed node's whole subtree too, because the recursive call comes after this.
      if (c->destroyed()) continue;
      const std::string p = c->Path();
      // The size test comes first, since the subtraction below would wrap round for a path shorter
      // than the suffix.
      if (p.size() > suffix.size() &&
          p.compare(p.size() - suffix.size(), suffix.size(), suffix) == 0) {
        all.push_back(c.get());
        if (c->ActiveInHierarchy()) active.push_back(c.get());
      }
      // Goes below inactive nodes as well, so a node that is hidden but unique can still be named.
      walk(c.get());
    }
  };
  walk(root);
  // One active match beats any number of hidden ones. Two active matches, or several hidden ones
  // with none active, are ambiguous and give an error.
  if (active.size() == 1) return active[0];
  if (active.empty() && all.size() == 1) return all[0];
  error = all.empty() ? "no node at " + path : "more than one node at " + path;
  return nullptr;
}

// Gathers what is on show below the node; the node itself is not examined. An inactive child is
// skipped before the recursion, so everything under it stays out. Labels are keyed by path: if two
// share one, the later in the walk replaces the earlier.
void CollectLabels(const engine::Node& n, json& labels, json& clickable) {
  for (const auto& c : n.children()) {
    if (!c->active() || c->destroyed()) continue;
    if (const auto* l = c->Get<engine::Label>(); l && l->visible) labels[c->Path()] = l->text();
    // A node is listed at most once: its toggle is looked at only when it has no interactable
    // button.
    if (const auto* b = c->Get<engine::Button>(); b && b->interactable) {
      clickable.push_back(c->Path());
    } else if (const auto* t = c->Get<engine::Toggle>(); t && t->interactable) {
      clickable.push_back(c->Path());
    }
    CollectLabels(*c, labels, clickable);
  }
}

// The built-in commands, so that they leave the registry with the driver.
constexpr const char* kBuiltIns[] = {"advance",  "click", "scroll", "type",    "key",
                                     "pref_set", "event", "toast",  "overlay", "clock",
                                     "net",      "dump",  "shot",   "expect"};

// The value at a dotted path ("controller.seats.0.hand") or a list of keys, in the dump;
// null when there is none.
const json* AtPath(const json& root, const json& path, std::string& shown) {
  // A text is cut at every dot, so "controller.seats.0.hand" gives four keys. A key that itself
  // holds a dot needs the list form. An empty text is one empty key, while an empty list has no
  // keys and yields the whole dump.
  std::vector<std::string> keys;
  if (path.is_string()) {
    const std::string p = path.get<std::string>();
    size_t start = 0;
    while (true) {
      const size_t dot = p.find('.', start);
      keys.push_back(p.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
      if (dot == std::string::npos) break;
      start = dot + 1;
    }
    shown = p;
  } else {
    // A number in the list becomes its digits, so 0 and "0" name the same array element.
    for (const json& k : path) keys.push_back(k.is_string() ? k.get<std::string>() : k.dump());
    shown = path.dump();
  }
  const json* at = &root;
  for (const std::string& key : keys) {
    if (at->is_object()) {
      auto it = at->find(key);
      if (it == at->end()) return nullptr;
      at = &*it;
    } else if (at->is_array()) {
      size_t index = 0;
      const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
      // The whole key must be an index in range: "1x" stops before its end, "-1" does not parse as
      // unsigned, and "3" is outside an array of three.
      if (ec != std::errc() || end != key.data() + key.size() || index >= at->size()) {
        return nullptr;
      }
      at = &(*at)[index];
    } else {
      // The path goes on below a plain value, such as a number or text, so nothing can be there.
      return nullptr;
    }
  }
  // Points into `root`, so the caller must keep the dump alive. A JSON null found at the path is a
  // value here, unlike the null pointer for a missing one.
  return at;
}

// A float widens to a double in the JSON: 0.1f shows as 0.10000000149011612. An `expect` that
// "equals" 0.1 therefore fails on such a preference; "min" and "max" suit it better.
json PrefValue(const platform::PrefValue& v) {
  if (const int64_t* i = std::get_if<int64_t>(&v)) return *i;
  if (const float* f = std::get_if<float>(&v)) return *f;
  return std::get<std::string>(v);
}

}  // namespace

// Keeps references only, so the application and the stream must outlive the driver.
HeadlessDriver::HeadlessDriver(Application& app, std::ostream& out) : app_(app), out_(out) {
  RegisterCommands();
}

HeadlessDriver::~HeadlessDriver() {
  // Several handlers hold `this`, so one left in the registry would call into a dead driver. The
  // list must name every command RegisterCommands adds.
  for (const char* name : kBuiltIns) DriverCommands::Unregister(name);
}

// Rounds to the nearest whole number of frames, so a quotient just under 60 still runs 60: 1 s at
// 1/60 gives 60 frames, 0.02 s gives 1 (from 1.2), and less than half a frame gives none. `dt`
// must not be zero.
void HeadlessDriver::Advance(double seconds, double dt) {
  const long frames = std::max(0L, std::lround(seconds / dt));
  for (long i = 0; i < frames && !app_.quitting(); ++i) {
    app_.Frame(static_cast<float>(dt));
    // Polled after each frame, so that an interrupt can end a long advance without waiting for its
    // last frame.
    if (Application::SignalReceived()) app_.Quit();
  }
}

json HeadlessDriver::DumpJson() const {
  json d;
  d["state"] = GameStateName(app_.main().m_GameState);
  const engine::Vec2 canvas = engine::Scene::Get().canvas_size();
  d["canvas"] = {canvas.x, canvas.y};
  // Starts as an object because a default json is null, and an empty store would then show as null
  // instead of {}.
  json prefs = json::object();
  for (const auto& [key, value] : platform::Prefs::Store().All()) prefs[key] = PrefValue(value);
  d["prefs"] = prefs;
  json labels = json::object(), clickable = json::array();
  CollectLabels(*engine::Scene::Get().root(), labels, clickable);
  d["labels"] = labels;
  d["clickable"] = clickable;
  // Placeholders: both keys exist even when no section fills them.
  d["wallet"] = json::object();
  d["controller"] = json::object();
  const auto& audio = platform::AudioDevice::Get();
  d["audio"] = {{"music", audio.music_playing() ? audio.music_clip() : ""},
                {"music_loop", audio.music_loop()},
                {"effects_played", audio.effects_played()},
                {"last_effect", audio.last_effect()}};
  // The toast may not exist in a run; an absent one and one not showing both read as an empty
  // text.
  d["toast"] = ToastUI::instance && ToastUI::instance->Showing() ? ToastUI::instance->Text() : "";
  d["time"] = app_.game_time();
  const json sections = DumpSections::Collect();
  // Comes last, so a section replaces the whole entry of the same name set above; the two are not
  // merged.
  for (auto it = sections.begin(); it != sections.end(); ++it) d[it.key()] = it.value();
  return d;
}

std::string HeadlessDriver::Dump() const {
  return Line(DumpJson());
}

std::string HeadlessDriver::Expect(const json& cmd) {
  // Counted before anything can fail, so a malformed check also appears in the total of the
  // closing summary.
  ++expectations_;
  // "min" and "max" together count as one check, so a range is allowed, while "equals" with "min"
  // makes two and is refused.
  const int checks =
      cmd.contains("equals") + cmd.contains("in") + (cmd.contains("min") || cmd.contains("max"));
  if (checks != 1) {
    ++failed_;
    return "expect needs one check: \"equals\", \"in\", or \"min\" and/or \"max\"";
  }
  // Held in a local because `value` points into it until the end of the function.
  const json dump = DumpJson();
  std::string shown;
  // Sets `shown` before the walk, so the message can name the path even when nothing is found
  // there.
  const json* value = AtPath(dump, cmd["path"], shown);
  std::string failure;
  // A missing value fails every check, even "equals" with null.
  if (!value) {
    failure = "there is no value";
  } else if (cmd.contains("equals")) {
    // Numbers compare by value, so 1 equals 1.0.
    if (*value != cmd["equals"]) failure = "want " + cmd["equals"].dump();
  } else if (cmd.contains("in")) {
    const json& in = cmd["in"];
    if (std::find(in.begin(), in.end(), *value) == in.end()) failure = "want one of " + in.dump();
  } else if (!value->is_number()) {
    failure = "want a number";
  } else {
    // Both bounds are inclusive: with "min" 2 and "max" 5, the values 2 and 5 pass and 6 fails.
    const double v = value->get<double>();
    if (cmd.contains("min") && v < cmd["min"].get<double>()) {
      failure = "want at least " + cmd["min"].dump();
    }
    if (cmd.contains("max") && v > cmd["max"].get<double>()) {
      failure = "want at most " + cmd["max"].dump();
    }
  }
  if (failure.empty()) return "";
  ++failed_;
  return "expect " + shown + ": " + failure + ", got " + (value ? value->dump() : "nothing");
}

// Registers each command with its argument list. The handlers lean on that list: they read
// required fields without testing that they are there.
void HeadlessDriver::RegisterCommands() {
  using Arg = CommandArg;
  DriverCommands::Register(
      "advance", {Arg::Number("seconds", 0, 1e7), Arg::Number("dt").Positive().Optional()},
      [this](const json& cmd) -> std::string {
        const double seconds = cmd["seconds"].get<double>();
        const double dt = cmd.value("dt", 1.0 / 60.0);
        // Limits the frames, not the seconds: 1e7 s is within the argument's range but makes 6e8
        // frames at 1/60 and is refused. At that step the longest advance is about 166,666 s.
        if (seconds / dt > kMaxAdvanceFrames) {
          return "advance: at most " + std::to_string(static_cast<long>(kMaxAdvanceFrames)) +
                 " frames (seconds / dt)";
        }
        Advance(seconds, dt);
        return "";
      });
  DriverCommands::Register("click", {Arg::String("node")}, [](const json& cmd) -> std::string {
    std::string error;
    engine::Node* n = FindNode(cmd["node"].get<std::string>(), error);
    if (!n) return error;
    // FindNode may return a hidden node, by its exact path or as the only match, so this has to be
    // tested here.
    if (!n->ActiveInHierarchy()) return "node is not active: " + n->Path();
    // A button decides the outcome alone: if it refuses the click, a toggle on the same node is
    // not tried.
    if (auto* b = n->Get<engine::Button>()) {
      return b->Click() ? "" : "button is not clickable: " + n->Path();
    }
    if (auto* t = n->Get<engine::Toggle>()) {
      return t->Click() ? "" : "toggle is not clickable: " + n->Path();
    }
    return "node is not clickable: " + n->Path();
  });
  // Scrolls a scroll view as a drag would: positive amounts move towards the end.
  DriverCommands::Register("scroll", {Arg::String("node"), Arg::Number("by", -1e6, 1e6)},
                           [](const json& cmd) -> std::string {
                             std::string error;
                             engine::Node* n = FindNode(cmd["node"].get<std::string>(), error);
                             auto* view = n ? n->Get<engine::ScrollView>() : nullptr;
                             // One test covers both failures: without a node the answer is
                             // FindNode's error, with one it is the missing component.
                             if (!view) return n ? "not a scroll view: " + n->Path() : error;
                             view->ScrollBy(cmd["by"].get<float>());
                             return "";
                           });
  DriverCommands::Register("type",
                           {Arg::String("node"), Arg::String("text"),
                            Arg::Boolean("clear").Optional(), Arg::Boolean("submit").Optional()},
                           [](const json& cmd) -> std::string {
                             std::string error;
                             engine::Node* n = FindNode(cmd["node"].get<std::string>(), error);
                             auto* input = n ? n->Get<engine::TextInput>() : nullptr;
                             if (!input) return n ? "not a text input: " + n->Path() : error;
                             // The order is focus, clear, insert, submit, so that submitting comes
                             // after the new text is in.
                             input->Focus();
                             if (cmd.value("clear", false)) input->SetText("");
                             input->InsertText(cmd["text"].get<std::string>());
                             if (cmd.value("submit", false)) input->Submit();
                             return "";
                           });
  // Static because the handler uses the map after this function has returned. The accepted names
  // are built from the same map, so `at` finds every name that passes the argument check.
  static const std::map<std::string, int> keys = {
      {"escape", render::InputEvent::kKeyEscape},       {"enter", render::InputEvent::kKeyEnter},
      {"backspace", render::InputEvent::kKeyBackspace}, {"left", render::InputEvent::kKeyLeft},
      {"right", render::InputEvent::kKeyRight},         {"space", render::InputEvent::kKeySpace},
      {"p", render::InputEvent::Letter('p')},           {"s", render::InputEvent::Letter('s')},
      {"c", render::InputEvent::Letter('c')},           {"n", render::InputEvent::Letter('n')},
      {"h", render::InputEvent::Letter('h')},           {"k", render::InputEvent::Letter('k')}};
  std::vector<std::string> key_names;
  for (const auto& [key_name, code] : keys) key_names.push_back(key_name);
  DriverCommands::Register("key", {Arg::String("key", key_names)}, [this](const json& cmd) {
    render::InputEvent e(render::InputEvent::Kind::kKeyDown);
    e.key = keys.at(cmd["key"].get<std::string>());
    app_.HandleEvent(e);
    return std::string();
  });
  DriverCommands::Register(
      "pref_set",
      {Arg::String("key"),
       Arg::Integer("int", -9.2233720368547758e18, 9.2233720368547758e18).Optional(),
       Arg::Number("float", -FLT_MAX, FLT_MAX).Optional(), Arg::String("string").Optional()},
      [](const json& cmd) -> std::string {
        const std::string key = cmd["key"].get<std::string>();
        // Only one value is stored: "int" comes before "float", and "float" before "string", when
        // several are given.
        if (cmd.contains("int")) {
          // Whole numbers in the store's 64 bits; anything else is refused, not wrapped.
          const json& v = cmd["int"];
          // A large positive whole number is parsed as unsigned. 9223372036854775808 is one more
          // than INT64_MAX and would turn negative in the conversion below. The argument's limits
          // are doubles and too coarse to tell the two apart.
          if (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t{INT64_MAX}) {
            return "pref_set: \"int\" is beyond 64 bits";
          }
          platform::Prefs::SetInt(key, v.get<int64_t>());
        } else if (cmd.contains("float")) {
          // The argument's limits of FLT_MAX keep this narrowing within what a float can
          // represent.
          platform::Prefs::SetFloat(key, static_cast<float>(cmd["float"].get<double>()));
        } else if (cmd.contains("string")) {
          platform::Prefs::SetString(key, cmd["string"].get<std::string>());
        } else {
          return "pref_set needs \"int\", \"float\" or \"string\"";
        }
        return "";
      });
  DriverCommands::Register(
      "event", {Arg::String("name", {"pause", "resume", "quit"})}, [this](const json& cmd) {
        const std::string ev = cmd["name"].get<std::string>();
        if (ev == "pause") {
          app_.HandleEvent(render::InputEvent(render::InputEvent::Kind::kPause));
        } else if (ev == "resume") {
          // The argument list admits three names, so the branch after this one is "quit". It also
          // sets `stop_`, which makes Execute return false and ends the script.
          app_.HandleEvent(render::InputEvent(render::InputEvent::Kind::kResume));
        } else {
          app_.Quit();
          stop_ = true;
        }
        return std::string();
      });
  // Shows a toast as the game would (for checking its look).
  DriverCommands::Register(
      "toast",
      {Arg::String("text"), Arg::String("item", {"none", "gold", "diamond"}).Optional(),
       Arg::Number("seconds", 0, 3600).Optional()},
      [](const json& cmd) -> std::string {
        // The keys must match the names in the argument list above, or `at` throws for an accepted
        // name.
        static const std::map<std::string, EItemType> items = {{"none", EItemType::IT_None},
                                                               {"gold", EItemType::IT_Gold},
                                                               {"diamond", EItemType::IT_Diamond}};
        if (!ToastUI::instance) return "no toast in this run";
        ToastUI::instance->Toast(cmd["text"].get<std::string>(),
                                 items.at(cmd.value("item", "none")),
                                 cmd.value("seconds", ToastUI::kDefaultSeconds));
        return "";
      });
  // Attaches a template file over everything (a test layout of labels, say).
  DriverCommands::Register("overlay", {Arg::String("file")}, [](const json& cmd) -> std::string {
    std::ifstream in(cmd["file"].get<std::string>());
    if (!in) return "cannot read " + cmd["file"].get<std::string>();
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto node = engine::Prefabs::FromJson(text.str(), &error);
    engine::Node* overlay = engine::Scene::Get().root()->Find("UIRoot/Overlay");
    if (!node || !overlay) return "bad template: " + error;
    // The scene takes over the node. Nothing here removes it, so repeated overlays add up, and
    // their labels can appear in later dumps.
    overlay->AddChild(std::move(node));
    return "";
  });
  DriverCommands::Register(
      "clock", {Arg::Number("shift").Optional(), Arg::String("set").Optional()},
      [](const json& cmd) -> std::string {
        platform::FakeClock* clock = platform::Clocks::GetFake();
        if (!clock) return "the device clock is real in this run";
        // "shift" wins when both are given; "set" is then ignored.
        if (cmd.contains("shift")) {
          if (!clock->ShiftDeviceChecked(cmd["shift"].get<double>())) {
            return "clock: the shift leaves the years the device clock can hold";
          }
        } else if (cmd.contains("set")) {
          if (!clock->SetDeviceLocal(cmd["set"].get<std::string>())) {
            return "bad time (want YYYY-MM-DDTHH:MM:SS): " + cmd["set"].get<std::string>();
          }
        } else {
          return "clock needs \"shift\" or \"set\"";
        }
        return "";
      });
  DriverCommands::Register("net", {Arg::StringOrNull("date")}, [](const json& cmd) -> std::string {
    platform::FakeWebClient* web = platform::Web::GetFake();
    if (!web) return "the web client is real in this run";
    const json& date = cmd["date"];
    // The argument is required, so a script must write null to clear the date; leaving it out does
    // not do so.
    if (date.is_null()) {
      web->SetDate(std::nullopt);
    } else {
      web->SetDate(date.get<std::string>());
    }
    return "";
  });
  DriverCommands::Register("dump", {}, [this](const json&) {
    // `std::endl` flushes, so a program reading the output need not wait for a buffer to fill.
    out_ << Dump() << std::endl;
    return std::string();
  });
  DriverCommands::Register("shot", {Arg::String("file")}, [this](const json& cmd) -> std::string {
    std::string error;
    if (!app_.Shot(cmd["file"].get<std::string>(), error)) return "screenshot failed: " + error;
    return "";
  });
  DriverCommands::Register(
      "expect",
      {Arg::Any("path"), Arg::Any("equals").Optional(), Arg::Array("in").Optional(),
       Arg::Number("min").Optional(), Arg::Number("max").Optional()},
      [this](const json& cmd) -> std::string {
        if (!cmd["path"].is_string() && !cmd["path"].is_array()) {
          // Expect is not reached from here, so both counters go up now; Execute then sees that
          // `failed_` has moved and does not count the failure again.
          ++expectations_;
          ++failed_;
          return "expect: \"path\" must be a dotted text or a list of keys";
        }
        return Expect(cmd);
      });
}

bool HeadlessDriver::Execute(const std::string& line) {
  // Blank lines are allowed between commands; "\r" is there for scripts with Windows line ends.
  if (line.find_first_not_of(" \t\r") == std::string::npos) return true;
  // With exceptions off, bad JSON comes back as a discarded value, which is tested below.
  const json cmd = json::parse(line, nullptr, false);
  // The text may quote the line, whatever bytes it holds.
  auto fail = [&](const std::string& why) { out_ << Line(json{{"error", why}}) << std::endl; };
  if (cmd.is_discarded() || !cmd.is_object()) {
    fail("not a JSON object: " + line);
    // A line that cannot be read is reported but does not end the script, nor does it change the
    // exit code.
    return true;
  }
  if (!cmd.contains("cmd") || !cmd["cmd"].is_string()) {
    fail("missing \"cmd\"");
    return true;
  }
  // Tells a refused command from a failed check. If the count is 4 before and still 4 after an
  // error, the handler never counted it and it is added below; if it is 5, it is already in.
  const int failedBefore = failed_;
  if (const std::string error = DriverCommands::Execute(cmd); !error.empty()) {
    fail(error);
    // An expectation whose arguments were refused failed too.
    if (cmd["cmd"] == "expect" && failed_ == failedBefore) {
      ++expectations_;
      ++failed_;
    }
  }
  return !stop_;
}

int HeadlessDriver::Run(std::istream& in) {
  std::string line;
  // Tests for quitting before reading, so no further line is taken from the stream once the
  // application is closing.
  while (!app_.quitting() && std::getline(in, line)) {
    if (!Execute(line)) break;
    if (Application::SignalReceived()) app_.Quit();
  }
  // Only failed expectations matter here: other commands' errors were printed as they came and
  // leave the code at 0.
  if (failed_ == 0) return 0;
  const std::string summary =
      std::to_string(failed_) + " of " + std::to_string(expectations_) + " expectations failed";
  out_ << Line(json{{"error", summary}}) << std::endl;
  return 1;
}
