/*
 * Turns JSON templates into node trees. Instantiate gets a document from Parse, which caches it by
 * resource path, and hands it to Build; Build creates a node, applies its fields, adds components,
 * then recurses into the children. A "prefab" key sends Build back through Instantiate, so nested
 * templates share the cache. Errors inside Build travel as exceptions and become a null result
 * plus a message in Instantiate and FromJson. SpriteNames reads the same cached documents without
 * building nodes.
 */
#include "engine/prefab.hpp"

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/widgets.hpp"

namespace engine {

namespace {

using nlohmann::json;

std::string& Dir() {
  static std::string dir;
  return dir;
}

// Instances of a template are built from one shared document, so code holding it must only read
// it.
std::map<std::string, std::shared_ptr<json>>& Cache() {
  static std::map<std::string, std::shared_ptr<json>> cache;
  return cache;
}

std::string FileOf(const std::string& path) {
  return Dir() + "/" + path + ".json";
}

// Derives from std::exception, as do the exceptions of nlohmann::json and std::stoul, so one catch
// in Instantiate or FromJson turns them all into a message.
struct BuildError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A single number fills both axes, so 2 gives {2, 2}, as [2, 2] would. Null yields def, and an
// array of another length throws.
Vec2 ReadVec2(const json& j, Vec2 def = {}) {
  if (j.is_number()) return {j.get<float>(), j.get<float>()};
  if (j.is_array() && j.size() == 2) return {j[0].get<float>(), j[1].get<float>()};
  if (j.is_null()) return def;
  throw BuildError("expected a number or [x, y], got " + j.dump());
}

// Hex text is RRGGBB or RRGGBBAA with an optional #: "#FF8000" parses to 0xFF8000, whose shifts
// give 255, 128 and 0. Array components are taken as floats without scaling, and a missing fourth
// one means an alpha of 1.
Color ReadColor(const json& j) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (!s.empty() && s[0] == '#') s = s.substr(1);
    if (s.size() != 6 && s.size() != 8) throw BuildError("bad colour " + j.dump());
    const unsigned long v = std::stoul(s, nullptr, 16);
    if (s.size() == 6) {
      return Color::Rgb((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    return Color::Rgb((v >> 24) & 0xFF, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
            j.size() == 4 ? j[3].get<float>() : 1.f};
  }
  throw BuildError("bad colour " + j.dump());
}

render::Rgba ToRgba(const Color& c) {
  return {c.r, c.g, c.b, c.a};
}

render::FillMethod ReadFill(const std::string& s) {
  if (s == "horizontal") return render::FillMethod::kHorizontal;
  if (s == "vertical") return render::FillMethod::kVertical;
  if (s == "radial") return render::FillMethod::kRadial360;
  if (s == "none") return render::FillMethod::kNone;
  throw BuildError("unknown fill " + s);
}

int ReadAlign(const json& j) {
  const std::string a = j.get<std::string>();
  if (a == "left") return -1;
  if (a == "right") return 1;
  if (a == "center" || a == "centre") return 0;
  throw BuildError("unknown align " + a);
}

std::unique_ptr<Node> Build(const json& j, int depth);

// Adds components in the fixed order of the blocks below, whatever the order of keys in the JSON.
// Build calls it after the node's own fields and before this object's children, so a component can
// override a field but cannot find those children yet.
void BuildComponents(Node& n, const json& j) {
  if (auto it = j.find("sprite"); it != j.end()) {
    const json& s = *it;
    auto* sp = n.Add<Sprite>(s.is_string() ? s.get<std::string>() : s.value("name", ""));
    if (s.is_object()) {
      if (s.contains("fill")) sp->fill = ReadFill(s["fill"].get<std::string>());
      sp->fill_amount = s.value("amount", 1.f);
      sp->fill_reverse = s.value("reverse", false);
      sp->sliced = s.value("sliced", false);
      sp->raycast_target = s.value("raycast", true);
      if (s.value("native", false)) sp->SetNativeSize();
    }
  }
  if (auto it = j.find("solid"); it != j.end()) {
    auto* r = n.Add<SolidRect>();
    if (it->is_object()) r->raycast_target = it->value("raycast", true);
  }
  if (auto it = j.find("label"); it != j.end()) {
    const json& l = *it;
    auto* label = n.Add<Label>(l.is_string() ? l.get<std::string>() : l.value("text", ""));
    if (l.is_object()) {
      render::TextStyle& st = label->style();
      st.size = l.value("size", 24.f);
      st.bold = l.value("bold", false);
      if (l.contains("align")) st.align = ReadAlign(l["align"]);
      st.wrap_width = l.value("wrap", 0.f);
      st.line_spacing = l.value("spacing", 1.f);
      if (l.contains("outline")) {
        const json& o = l["outline"];
        // at() makes the colour mandatory: an outline without one throws and fails the whole
        // template.
        st.outline = ToRgba(ReadColor(o.at("color")));
        st.outline_width = o.value("width", 2.f);
      }
      if (l.contains("shadow")) {
        const json& o = l["shadow"];
        st.shadow = ToRgba(ReadColor(o.at("color")));
        const Vec2 off = ReadVec2(o.value("offset", json::array({2, -2})));
        st.shadow_dx = off.x;
        st.shadow_dy = off.y;
      }
    }
  }
  if (auto it = j.find("button"); it != j.end()) {
    auto* b = n.Add<Button>();
    if (it->is_object()) {
      b->click_sound = it->value("sound", "click");
      b->interactable = it->value("interactable", true);
      b->grey_when_disabled = it->value("grey", true);
    } else {
      b->click_sound = "click";
    }
  }
  if (auto it = j.find("toggle"); it != j.end()) {
    auto* t = n.Add<Toggle>();
    t->click_sound = "click";
    if (it->is_object()) {
      t->group = it->value("group", "");
      // Relies on group being read just above: an ungrouped toggle may be switched off by default,
      // while one in a group may not.
      t->allow_switch_off = it->value("switch_off", t->group.empty());
      t->click_sound = it->value("sound", "click");
      t->SetOn(it->value("on", false), false);
    }
  }
  if (auto it = j.find("slider"); it != j.end()) {
    auto* s = n.Add<Slider>();
    if (it->is_object()) s->SetValue(it->value("value", 0.f), false);
  }
  if (auto it = j.find("scroll"); it != j.end()) {
    auto* s = n.Add<ScrollView>();
    // Wins over "clip": false, which Build has applied by now.
    n.clip_children = true;
    if (it->is_object()) s->vertical = it->value("direction", "vertical") != "horizontal";
  }
  if (auto it = j.find("grid"); it != j.end()) {
    auto* g = n.Add<Grid>();
    // value() needs an object, so a bare "grid": true throws, though "button" and "scroll" accept
    // it.
    const json& o = *it;
    g->cell = ReadVec2(o.value("cell", json::array({100, 100})));
    g->spacing = ReadVec2(o.value("spacing", json::array({0, 0})));
    g->columns = o.value("columns", 1);
    g->horizontal = o.value("horizontal", false);
  }
  if (auto it = j.find("input"); it != j.end()) {
    auto* t = n.Add<TextInput>();
    if (it->is_object()) t->max_length = it->value("max", 16);
  }
}

std::unique_ptr<Node> Build(const json& j, int depth) {
  if (depth > 64) throw BuildError("templates nest too deep");
  if (!j.is_object()) throw BuildError("a node must be an object");
  std::unique_ptr<Node> n;
  if (auto it = j.find("prefab"); it != j.end()) {
    // A nested template; the fields here override its root's.
    std::string err;
    // Each level adds its own path, so a bad colour in B nested in A is reported as "template A:
    // template B: bad colour ...".
    n = Prefabs::Instantiate(it->get<std::string>(), &err);
    if (!n) throw BuildError(err);
  } else {
    n = std::make_unique<Node>("Node");
  }
  // Fields are touched only when present, so a nested template's root keeps its own values for the
  // rest. The contains() test must come first because operator[] on a const json requires the key
  // to exist.
  if (j.contains("name")) n->set_name(j["name"].get<std::string>());
  if (j.contains("pos")) n->position = ReadVec2(j["pos"]);
  if (j.contains("size")) n->size = ReadVec2(j["size"]);
  if (j.contains("scale")) n->scale = ReadVec2(j["scale"]);
  if (j.contains("rot")) n->rotation = j["rot"].get<float>();
  if (j.contains("pivot")) n->pivot = ReadVec2(j["pivot"]);
  if (j.contains("anchor")) n->anchor = ReadVec2(j["anchor"]);
  if (j.contains("stretch")) n->stretch = j["stretch"].get<bool>();
  if (j.contains("color")) n->color = ReadColor(j["color"]);
  if (j.contains("alpha")) n->alpha = j["alpha"].get<float>();
  if (j.contains("order")) n->order = j["order"].get<int>();
  if (j.contains("clip")) n->clip_children = j["clip"].get<bool>();
  if (j.contains("raycast")) n->raycast = j["raycast"].get<bool>();
  BuildComponents(*n, j);
  if (auto it = j.find("children"); it != j.end()) {
    // These join the children a nested template has already brought, rather than replacing them.
    for (const auto& c : *it) n->AddChild(Build(c, depth + 1));
  }
  // A toggle's look lives in its children, which exist only now.
  if (auto* t = n->Get<Toggle>()) t->SetOn(t->is_on(), false);
  // Active last, so that components set up under an active parent.
  if (j.contains("active")) n->SetActive(j["active"].get<bool>());
  return n;
}

// Returns the cached document, or reads and parses the file; null on failure, with error filled if
// given. Failures are not cached, so a file added or corrected later is picked up on the next
// call.
std::shared_ptr<json> Parse(const std::string& path, std::string* error) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::ifstream in(FileOf(path));
  if (!in) {
    if (error) *error = "no template at " + FileOf(path);
    return nullptr;
  }
  std::stringstream buf;
  buf << in.rdbuf();
  // The false argument makes parse return a discarded value on bad syntax instead of throwing, as
  // Instantiate calls Parse outside its try block.
  auto j = std::make_shared<json>(json::parse(buf.str(), nullptr, false));
  if (j->is_discarded()) {
    if (error) *error = "template " + FileOf(path) + " is not valid JSON";
    return nullptr;
  }
  cache[path] = j;
  return j;
}

}  // namespace

void Prefabs::SetAssetsDir(const std::string& dir) {
  Dir() = dir;
  // Cache keys are relative paths, so entries from the old folder would otherwise answer for the
  // new one.
  ClearCache();
}

const std::string& Prefabs::AssetsDir() {
  return Dir();
}

namespace {
// Walks the raw JSON and passes over wrongly typed or missing entries, where Build would throw.
// seen holds the template paths already entered, so each is walked once and templates that refer
// to each other in a circle end the recursion.
void CollectSprites(const json& j, std::set<std::string>& names, std::set<std::string>& seen,
                    int depth) {
  if (depth > 64) return;
  if (j.is_array()) {
    for (const json& e : j) CollectSprites(e, names, seen, depth + 1);
    return;
  }
  if (!j.is_object()) return;
  if (auto it = j.find("sprite"); it != j.end()) {
    const std::string name =
        it->is_string() ? it->get<std::string>()
                        : (it->is_object() && it->contains("name") && (*it)["name"].is_string()
                               ? (*it)["name"].get<std::string>()
                               : "");
    if (!name.empty()) names.insert(name);
  }
  if (auto it = j.find("prefab"); it != j.end() && it->is_string()) {
    const std::string path = it->get<std::string>();
    if (seen.insert(path).second) {
      if (auto nested = Parse(path, nullptr)) CollectSprites(*nested, names, seen, depth + 1);
    }
  }
  for (const auto& [key, value] : j.items()) {
    if (value.is_structured()) CollectSprites(value, names, seen, depth + 1);
  }
}
}  // namespace

// A template file at the path takes precedence over a folder of the same name. The result comes
// from a set, so it is sorted and has no duplicates; a folder that cannot be opened gives an empty
// list.
std::vector<std::string> Prefabs::SpriteNames(const std::string& folder) {
  std::set<std::string> names, seen;
  std::error_code ec;
  if (std::filesystem::is_regular_file(FileOf(folder), ec)) {
    seen.insert(folder);
    if (auto j = Parse(folder, nullptr)) CollectSprites(*j, names, seen, 0);
    return {names.begin(), names.end()};
  }
  for (std::filesystem::recursive_directory_iterator it(Dir() + "/" + folder, ec), end;
       !ec && it != end; it.increment(ec)) {
    if (it->path().extension() != ".json") continue;
    // Rebuilds the resource path that "prefab" keys use, so Game/Prefab/Sam/SamPanel.json under
    // the assets folder becomes Game/Prefab/Sam/SamPanel and matches the entries in seen and the
    // cache.
    std::string path =
        std::filesystem::relative(it->path(), Dir(), ec).replace_extension().string();
    if (ec || !seen.insert(path).second) continue;
    if (auto j = Parse(path, nullptr)) CollectSprites(*j, names, seen, 0);
  }
  return {names.begin(), names.end()};
}

// A cached template counts as existing without a look at the disk, even if its file has since
// gone.
bool Prefabs::Exists(const std::string& path) {
  return Cache().count(path) > 0 || std::filesystem::exists(FileOf(path));
}

std::unique_ptr<Node> Prefabs::Instantiate(const std::string& path, std::string* error) {
  // Holding j keeps the document alive through Build even if the cache is cleared meanwhile.
  auto j = Parse(path, error);
  if (!j) return nullptr;
  try {
    return Build(*j, 0);
  } catch (const std::exception& e) {
    if (error) *error = "template " + path + ": " + e.what();
    return nullptr;
  }
}

std::unique_ptr<Node> Prefabs::FromJson(const std::string& text, std::string* error) {
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    if (error) *error = "not valid JSON";
    return nullptr;
  }
  try {
    return Build(j, 0);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return nullptr;
  }
}

void Prefabs::ClearCache() {
  Cache().clear();
}

}  // namespace engine
