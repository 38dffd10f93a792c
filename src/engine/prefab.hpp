#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/node.hpp"

// Screen templates: JSON files under the assets folder, loaded by resource path
// ("Game/Prefab/Sam/SamPanel" → <assets>/Game/Prefab/Sam/SamPanel.json). Layout lives in the
// files; code finds children by name. The format is described in assets/README.md.
namespace engine {

class Prefabs {
 public:
  static void SetAssetsDir(const std::string& dir);
  static const std::string& AssetsDir();

  // True when a template exists at the resource path.
  static bool Exists(const std::string& path);
  // A new instance of the template, or null (with `error` set) when it is missing or invalid.
  static std::unique_ptr<Node> Instantiate(const std::string& path, std::string* error = nullptr);
  // Builds nodes from JSON text directly (tests, nested definitions).
  static std::unique_ptr<Node> FromJson(const std::string& json_text, std::string* error = nullptr);
  // Every sprite the templates under a folder (or the one template at that path) name, nested
  // templates included, so that their art can be painted before a screen built from them shows.
  static std::vector<std::string> SpriteNames(const std::string& folder_or_path);
  // Forget parsed templates (they are read again on next use).
  static void ClearCache();
};

}  // namespace engine
