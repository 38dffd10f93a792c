#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/node.hpp"
#include "platform/audio_device.hpp"

// Loads resources by folder and id ("Game/Prefab/Hall" + "Hall"). Templates are JSON under the
// assets folder; a missing one yields nothing and a log line.
class ResourceManager {
 public:
  std::unique_ptr<engine::Node> LoadObject(const std::string& id, const std::string& path);
  // The same with the combined path ("Game/Prefab/Hall/Hall").
  std::unique_ptr<engine::Node> Load(const std::string& full_path);
  // Loads a template and attaches it under `parent`; null when it could not be loaded.
  engine::Node* Instantiate(const std::string& full_path, engine::Node* parent);

  // A sound clip: a file "<id>.wav" or "<id>.ogg" in the folder, else a clip the game makes
  // itself (registered below), else nothing and the log line.
  std::shared_ptr<platform::AudioClip> LoadClip(const std::string& id, const std::string& path);
  struct ClipMaker {
    float seconds;
    std::function<std::vector<float>()> synth;
  };
  void RegisterClipMaker(const std::string& full_path, ClipMaker maker);

  static constexpr const char* kFailMessage = "Resource Manager load object fail. Path: ";

 private:
  std::map<std::string, ClipMaker> clip_makers_;
};
