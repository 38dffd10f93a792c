#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "render/image.hpp"

// Sprites by the game's names. An image file "<name>.png" under the assets' "Textures" folder
// wins; otherwise a registered generator draws it once. Generators are registered by exact
// name or by prefix ("card_id_" draws every card; it is given the whole name).
namespace render {

class SpriteFactory {
 public:
  using Generator = std::function<Image(const std::string& name)>;

  static SpriteFactory& Get();

  void SetAssetsDir(const std::string& dir);
  void Register(const std::string& name, Generator generator);
  // A generator whose picture is always `w` × `h` canvas units: its size is then known without
  // painting it (templates that size a node to its sprite ask at start-up).
  void Register(const std::string& name, Generator generator, float w, float h);
  void RegisterPrefix(const std::string& prefix, Generator generator);

  // The image of a sprite, drawn or loaded on first use; null for an unknown name (logged once).
  const Image* Find(const std::string& name);
  bool Known(const std::string& name) const;
  // The picture's own size in canvas units, painting it only when it was not declared; false for
  // an unknown name.
  bool NativeSize(const std::string& name, float& w, float& h);
  // The names registered with their size.
  std::vector<std::string> SizedNames() const;
  // Paints the named sprites that are not painted yet, spread over worker threads (painting is
  // pure: each generator makes its image from nothing), so that a screen's first frame finds
  // its art ready instead of painting it one by one.
  void Prepare(const std::vector<std::string>& names);

  // A copy of a sprite's image resized to w × h pixels. Every drawer asking for the same size
  // (the window, the screenshots) shares one copy, kept while any of them holds it.
  std::shared_ptr<const Image> Scaled(const std::string& name, const Image& img, int w, int h);

  // Changes whenever cached images may have been replaced, so renderers drop their textures.
  uint64_t epoch() const { return epoch_; }

  // Forget drawn images (they are drawn again on next use).
  void ClearCache();
  // Forget every registration and image: a new run of the game registers its art afresh.
  void Reset();

 private:
  SpriteFactory() = default;
  const Generator* GeneratorFor(const std::string& name) const;

  std::string assets_dir_;
  std::map<std::string, Generator> exact_;
  std::map<std::string, std::pair<float, float>> sizes_;
  std::map<std::string, Generator> prefix_;
  std::map<std::string, std::unique_ptr<Image>> cache_;  // null entry: unknown, logged
  std::map<std::string, std::weak_ptr<const Image>> scaled_;
  uint64_t epoch_ = 0;
};

}  // namespace render
