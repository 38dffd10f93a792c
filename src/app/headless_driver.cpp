#include "app/headless_driver.hpp"

#include <cfloat>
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

// A node by its full path from the scene root, or by the end of a path ("Hall/BtnPlay"): the
// one active node whose path ends so, else the only such node.
engine::Node* FindNode(const std::string& path, std::string& error) {
  engine::Node* root = engine::Scene::Get().root();
  if (engine::Node* n = root->Find(path)) return n;
  const std::string suffix = "/" + path;
  std::vector<engine::Node*> all, active;
  std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
    for (const auto& c : n->children()) {
      if (c->destroyed()) continue;
      const std::string p = c->Path();
      if (p.size() > suffix.size() &&
          p.compare(p.size() - suffix.size(), suffix.size(), suffix) == 0) {
        all.push_back(c.get());
        if (c->ActiveInHierarchy()) active.push_back(c.get());
      }
      walk(c.get());
    }
  };
  walk(root);
  if (active.size() == 1) return active[0];
  if (active.empty() && all.size() == 1) return all[0];
  error = all.empty() ? "no node at " + path : "more than one node at " + path;
  return nullptr;
}

void CollectLabels(const engine::Node& n, json& labels, json& clickable) {
  for (const auto& c : n.children()) {
    if (!c->active() || c->destroyed()) continue;
    if (const auto* l = c->Get<engine::Label>(); l && l->visible) labels[c->Path()] = l->text();
    if (const auto* b = c->Get<engine::Button>(); b && b->interactable) {
      clickable.push_back(c->Path());
    } else if (const auto* t = c->Get<engine::Toggle>(); t && t->interactable) {
      clickable.push_back(c->Path());
    }
    CollectLabels(*c, labels, clickable);
  }
}

json PrefValue(const platform::PrefValue& v) {
  if (const int64_t* i = std::get_if<int64_t>(&v)) return *i;
  if (const float* f = std::get_if<float>(&v)) return *f;
  return std::get<std::string>(v);
}

}  // namespace

HeadlessDriver::HeadlessDriver(Application& app, std::ostream& out) : app_(app), out_(out) {}

void HeadlessDriver::Advance(double seconds, double dt) {
  const long frames = std::max(0L, std::lround(seconds / dt));
  for (long i = 0; i < frames && !app_.quitting(); ++i) {
    app_.Frame(static_cast<float>(dt));
    if (Application::SignalReceived()) app_.Quit();
  }
}

std::string HeadlessDriver::Dump() const {
  json d;
  d["state"] = GameStateName(app_.main().m_GameState);
  const engine::Vec2 canvas = engine::Scene::Get().canvas_size();
  d["canvas"] = {canvas.x, canvas.y};
  json prefs = json::object();
  for (const auto& [key, value] : platform::Prefs::Store().All()) prefs[key] = PrefValue(value);
  d["prefs"] = prefs;
  json labels = json::object(), clickable = json::array();
  CollectLabels(*engine::Scene::Get().root(), labels, clickable);
  d["labels"] = labels;
  d["clickable"] = clickable;
  d["wallet"] = json::object();
  d["controller"] = json::object();
  const auto& audio = platform::AudioDevice::Get();
  d["audio"] = {{"music", audio.music_playing() ? audio.music_clip() : ""},
                {"music_loop", audio.music_loop()},
                {"effects_played", audio.effects_played()},
                {"last_effect", audio.last_effect()}};
  d["toast"] = ToastUI::instance && ToastUI::instance->Showing() ? ToastUI::instance->Text() : "";
  d["time"] = app_.game_time();
  const json sections = DumpSections::Collect();
  for (auto it = sections.begin(); it != sections.end(); ++it) d[it.key()] = it.value();
  // Stored texts are whatever the disk held: invalid UTF-8 is replaced, not a failed dump.
  return d.dump(-1, ' ', false, json::error_handler_t::replace);
}

bool HeadlessDriver::Execute(const std::string& line) {
  if (line.find_first_not_of(" \t\r") == std::string::npos) return true;
  json cmd = json::parse(line, nullptr, false);
  auto fail = [&](const std::string& why) {
    // The text may quote the line, whatever bytes it holds.
    out_ << json{{"error", why}}.dump(-1, ' ', false, json::error_handler_t::replace) << std::endl;
  };
  if (cmd.is_discarded() || !cmd.is_object()) {
    fail("not a JSON object: " + line);
    return true;
  }
  if (!cmd.contains("cmd") || !cmd["cmd"].is_string()) {
    fail("missing \"cmd\"");
    return true;
  }
  const std::string name = cmd["cmd"].get<std::string>();
  try {
    if (name == "advance") {
      const double seconds = cmd.at("seconds").get<double>();
      const double dt = cmd.value("dt", 1.0 / 60.0);
      if (!(seconds >= 0) || !(dt > 0) || seconds > 1e7) return fail("bad seconds or dt"), true;
      if (seconds / dt > kMaxAdvanceFrames) {
        return fail("advance: at most " + std::to_string(static_cast<long>(kMaxAdvanceFrames)) +
                    " frames (seconds / dt)"),
               true;
      }
      Advance(seconds, dt);
    } else if (name == "click") {
      std::string error;
      engine::Node* n = FindNode(cmd.at("node").get<std::string>(), error);
      if (!n) return fail(error), true;
      if (!n->ActiveInHierarchy()) return fail("node is not active: " + n->Path()), true;
      if (auto* b = n->Get<engine::Button>()) {
        if (!b->Click()) fail("button is not clickable: " + n->Path());
      } else if (auto* t = n->Get<engine::Toggle>()) {
        if (!t->Click()) fail("toggle is not clickable: " + n->Path());
      } else {
        fail("node is not clickable: " + n->Path());
      }
    } else if (name == "scroll") {
      // Scrolls a scroll view as a drag would: positive amounts move towards the end.
      std::string error;
      engine::Node* n = FindNode(cmd.at("node").get<std::string>(), error);
      auto* view = n ? n->Get<engine::ScrollView>() : nullptr;
      if (!view) return fail(n ? "not a scroll view: " + n->Path() : error), true;
      view->ScrollBy(cmd.at("by").get<float>());
    } else if (name == "type") {
      std::string error;
      engine::Node* n = FindNode(cmd.at("node").get<std::string>(), error);
      auto* input = n ? n->Get<engine::TextInput>() : nullptr;
      if (!input) return fail(n ? "not a text input: " + n->Path() : error), true;
      input->Focus();
      if (cmd.value("clear", false)) input->SetText("");
      input->InsertText(cmd.at("text").get<std::string>());
      if (cmd.value("submit", false)) input->Submit();
    } else if (name == "key") {
      static const std::map<std::string, int> keys = {
          {"escape", render::InputEvent::kKeyEscape},
          {"enter", render::InputEvent::kKeyEnter},
          {"backspace", render::InputEvent::kKeyBackspace},
          {"left", render::InputEvent::kKeyLeft},
          {"right", render::InputEvent::kKeyRight},
          {"space", render::InputEvent::kKeySpace},
          {"p", render::InputEvent::Letter('p')},
          {"s", render::InputEvent::Letter('s')},
          {"c", render::InputEvent::Letter('c')},
          {"n", render::InputEvent::Letter('n')},
          {"h", render::InputEvent::Letter('h')},
          {"k", render::InputEvent::Letter('k')}};
      auto it = keys.find(cmd.at("key").get<std::string>());
      if (it == keys.end()) return fail("unknown key"), true;
      render::InputEvent e(render::InputEvent::Kind::kKeyDown);
      e.key = it->second;
      app_.HandleEvent(e);
    } else if (name == "pref_set") {
      const std::string key = cmd.at("key").get<std::string>();
      if (cmd.contains("int")) {
        // Whole numbers in the store's 64 bits; anything else is refused, not wrapped.
        const json& v = cmd["int"];
        if (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t{INT64_MAX}) {
          return fail("pref_set: \"int\" is beyond 64 bits"), true;
        }
        if (!v.is_number_integer()) return fail("pref_set: \"int\" needs a whole number"), true;
        platform::Prefs::SetInt(key, v.get<int64_t>());
      } else if (cmd.contains("float")) {
        const json& v = cmd["float"];
        if (!v.is_number() || !(std::fabs(v.get<double>()) <= FLT_MAX)) {
          return fail("pref_set: \"float\" needs a number a float holds"), true;
        }
        platform::Prefs::SetFloat(key, static_cast<float>(v.get<double>()));
      } else if (cmd.contains("string")) {
        platform::Prefs::SetString(key, cmd["string"].get<std::string>());
      } else {
        fail("pref_set needs \"int\", \"float\" or \"string\"");
      }
    } else if (name == "event") {
      const std::string ev = cmd.at("name").get<std::string>();
      if (ev == "pause") {
        app_.HandleEvent(render::InputEvent(render::InputEvent::Kind::kPause));
      } else if (ev == "resume") {
        app_.HandleEvent(render::InputEvent(render::InputEvent::Kind::kResume));
      } else if (ev == "quit") {
        app_.Quit();
        return false;
      } else {
        fail("unknown event " + ev);
      }
    } else if (name == "toast") {
      // Shows a toast as the game would (for checking its look).
      static const std::map<std::string, EItemType> items = {{"none", EItemType::IT_None},
                                                             {"gold", EItemType::IT_Gold},
                                                             {"diamond", EItemType::IT_Diamond}};
      auto it = items.find(cmd.value("item", "none"));
      if (it == items.end() || !ToastUI::instance) return fail("bad toast item"), true;
      ToastUI::instance->Toast(cmd.at("text").get<std::string>(), it->second,
                               cmd.value("seconds", ToastUI::kDefaultSeconds));
    } else if (name == "overlay") {
      // Attaches a template file over everything (a test layout of labels, say).
      std::ifstream in(cmd.at("file").get<std::string>());
      if (!in) return fail("cannot read " + cmd["file"].get<std::string>()), true;
      std::stringstream text;
      text << in.rdbuf();
      std::string error;
      auto node = engine::Prefabs::FromJson(text.str(), &error);
      engine::Node* overlay = engine::Scene::Get().root()->Find("UIRoot/Overlay");
      if (!node || !overlay) return fail("bad template: " + error), true;
      overlay->AddChild(std::move(node));
    } else if (name == "clock") {
      platform::FakeClock* clock = platform::Clocks::GetFake();
      if (!clock) return fail("the device clock is real in this run"), true;
      if (cmd.contains("shift")) {
        if (!clock->ShiftDeviceChecked(cmd["shift"].get<double>())) {
          return fail("clock: the shift leaves the years the device clock can hold"), true;
        }
      } else if (cmd.contains("set")) {
        if (!clock->SetDeviceLocal(cmd["set"].get<std::string>())) {
          fail("bad time (want YYYY-MM-DDTHH:MM:SS): " + cmd["set"].get<std::string>());
        }
      } else {
        fail("clock needs \"shift\" or \"set\"");
      }
    } else if (name == "net") {
      platform::FakeWebClient* web = platform::Web::GetFake();
      if (!web) return fail("the web client is real in this run"), true;
      const json& date = cmd.at("date");
      if (date.is_null()) {
        web->SetDate(std::nullopt);
      } else {
        web->SetDate(date.get<std::string>());
      }
    } else if (name == "dump") {
      out_ << Dump() << std::endl;
    } else if (name == "shot") {
      std::string error;
      const std::string file = cmd.at("file").get<std::string>();
      if (!app_.Shot(file, error)) fail("screenshot failed: " + error);
    } else if (const DriverCommands::Handler* handler = DriverCommands::Find(name)) {
      const std::string error = (*handler)(cmd.dump());
      if (!error.empty()) fail(error);
    } else {
      fail("unknown command " + name);
    }
  } catch (const json::exception& e) {
    fail(std::string("bad arguments for ") + name + ": " + e.what());
  }
  return true;
}

int HeadlessDriver::Run(std::istream& in) {
  std::string line;
  while (!app_.quitting() && std::getline(in, line)) {
    if (!Execute(line)) break;
    if (Application::SignalReceived()) app_.Quit();
  }
  return 0;
}
