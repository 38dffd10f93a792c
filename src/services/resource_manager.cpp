/*
 * Turns a folder and an id into one path and builds a node tree or an audio clip from it. Node
 * loads all pass through Load, which logs failures and hands ownership to the caller, or to the
 * parent in Instantiate. Clips come from a file first, then from a maker registered under the same
 * combined path.
 */
#include "services/resource_manager.hpp"

#include <filesystem>

#include "engine/prefab.hpp"
#include "platform/log.hpp"

std::unique_ptr<engine::Node> ResourceManager::LoadObject(const std::string& id,
                                                          const std::string& path) {
  return Load(path + "/" + id);
}

std::unique_ptr<engine::Node> ResourceManager::Load(const std::string& full_path) {
  std::string error;
  auto node = engine::Prefabs::Instantiate(full_path, &error);
  if (!node) {
    logger::Error(std::string(kFailMessage) + full_path);
    // A missing template gets one log line; one that exists but failed to build also gets the
    // reason.
    if (engine::Prefabs::Exists(full_path)) logger::Error(error);
  }
  return node;
}

engine::Node* ResourceManager::Instantiate(const std::string& full_path, engine::Node* parent) {
  auto node = Load(full_path);
  // With no parent, the loaded node is destroyed here as the unique_ptr goes out of scope.
  if (!node || !parent) return nullptr;
  return parent->AddChild(std::move(node));
}

void ResourceManager::RegisterClipMaker(const std::string& full_path, ClipMaker maker) {
  clip_makers_[full_path] = std::move(maker);
}

std::shared_ptr<platform::AudioClip> ResourceManager::LoadClip(const std::string& id,
                                                               const std::string& path) {
  const std::string full = path + "/" + id;
  for (const char* ext : {".wav", ".ogg", ".mp3"}) {
    const std::string file = engine::Prefabs::AssetsDir() + "/" + full + ext;
    if (std::filesystem::exists(file)) {
      // A file that exists but does not load falls through to the next extension, then to the
      // maker.
      if (auto clip = platform::AudioDevice::Get().LoadFile(id, file)) return clip;
    }
  }
  if (auto it = clip_makers_.find(full); it != clip_makers_.end()) {
    return platform::AudioDevice::Get().LoadGenerated(id, it->second.seconds, it->second.synth);
  }
  logger::Error(std::string(kFailMessage) + full);
  return nullptr;
}
