#include "render/sprite_factory.hpp"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <set>
#include <thread>

#include "render/log_sink.hpp"

namespace render {

SpriteFactory& SpriteFactory::Get() {
  static SpriteFactory factory;
  return factory;
}

void SpriteFactory::SetAssetsDir(const std::string& dir) {
  assets_dir_ = dir;
  ClearCache();
}

void SpriteFactory::Register(const std::string& name, Generator generator) {
  // Two families drawing the same name would silently replace one another's art.
  if (exact_.count(name)) Log("Sprite registered twice: " + name);
  exact_[name] = std::move(generator);
  sizes_.erase(name);
  cache_.erase(name);
  ++epoch_;
}

void SpriteFactory::Register(const std::string& name, Generator generator, float w, float h) {
  Register(name, std::move(generator));
  sizes_[name] = {w, h};
}

bool SpriteFactory::NativeSize(const std::string& name, float& w, float& h) {
  auto cached = cache_.find(name);
  if (cached == cache_.end()) {
    // An image file of that name wins over the generator, and only its header knows its size.
    auto declared = sizes_.find(name);
    if (declared != sizes_.end() &&
        (assets_dir_.empty() ||
         !std::filesystem::exists(assets_dir_ + "/Textures/" + name + ".png"))) {
      w = declared->second.first;
      h = declared->second.second;
      return true;
    }
  }
  const Image* img = cached != cache_.end() ? cached->second.get() : Find(name);
  if (!img) return false;
  w = img->w / img->ppu;
  h = img->h / img->ppu;
  return true;
}

std::vector<std::string> SpriteFactory::SizedNames() const {
  std::vector<std::string> names;
  for (const auto& [name, size] : sizes_) names.push_back(name);
  return names;
}

void SpriteFactory::Reset() {
  exact_.clear();
  sizes_.clear();
  prefix_.clear();
  ClearCache();
}

void SpriteFactory::RegisterPrefix(const std::string& prefix, Generator generator) {
  prefix_[prefix] = std::move(generator);
  ClearCache();
}

const SpriteFactory::Generator* SpriteFactory::GeneratorFor(const std::string& name) const {
  auto it = exact_.find(name);
  if (it != exact_.end()) return &it->second;
  // The longest registered prefix wins.
  const Generator* best = nullptr;
  size_t best_len = 0;
  for (const auto& [prefix, gen] : prefix_) {
    if (prefix.size() > best_len && name.compare(0, prefix.size(), prefix) == 0) {
      best = &gen;
      best_len = prefix.size();
    }
  }
  return best;
}

bool SpriteFactory::Known(const std::string& name) const {
  if (GeneratorFor(name)) return true;
  if (assets_dir_.empty()) return false;
  return std::filesystem::exists(assets_dir_ + "/Textures/" + name + ".png");
}

const Image* SpriteFactory::Find(const std::string& name) {
  auto it = cache_.find(name);
  if (it != cache_.end()) return it->second.get();
  std::unique_ptr<Image> made;
  if (!assets_dir_.empty()) {
    const std::string file = assets_dir_ + "/Textures/" + name + ".png";
    if (std::filesystem::exists(file)) {
      Image img = LoadImageFile(file);
      if (!img.empty()) made = std::make_unique<Image>(std::move(img));
    }
  }
  if (!made) {
    if (const Generator* gen = GeneratorFor(name)) {
      Image img = (*gen)(name);
      if (!img.empty()) made = std::make_unique<Image>(std::move(img));
    }
  }
  if (!made) Log("Sprite not found: " + name);
  return (cache_[name] = std::move(made)).get();
}

std::shared_ptr<const Image> SpriteFactory::Scaled(const std::string& name, const Image& img, int w,
                                                   int h) {
  std::string key = name;
  key += '@' + std::to_string(w) + 'x' + std::to_string(h);
  std::weak_ptr<const Image>& slot = scaled_[key];
  if (auto alive = slot.lock()) return alive;
  auto made = std::make_shared<const Image>(Resize(img, w, h));
  slot = made;
  // Sizes nobody holds any more (a finished scale tween) are forgotten now and then.
  if (scaled_.size() > 512)
    std::erase_if(scaled_, [](const auto& e) { return e.second.expired(); });
  return made;
}

void SpriteFactory::Prepare(const std::vector<std::string>& names) {
  struct Job {
    std::string name;
    const Generator* generator;
    Image image;
  };
  std::vector<Job> jobs;
  std::set<std::string> seen;
  for (const std::string& name : names) {
    if (cache_.count(name) || !seen.insert(name).second) continue;
    const Generator* gen = GeneratorFor(name);
    // Image files load through SDL_image on this thread, on first use as before.
    if (!gen || (!assets_dir_.empty() &&
                 std::filesystem::exists(assets_dir_ + "/Textures/" + name + ".png"))) {
      continue;
    }
    jobs.push_back({name, gen, {}});
  }
  if (jobs.empty()) return;
  const size_t workers =
      std::min<size_t>(jobs.size(), std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8));
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i; (i = next.fetch_add(1)) < jobs.size();) {
      jobs[i].image = (*jobs[i].generator)(jobs[i].name);
    }
  };
  std::vector<std::thread> threads;
  for (size_t t = 1; t < workers; ++t) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  for (Job& job : jobs) {
    std::unique_ptr<Image> made;
    if (!job.image.empty()) made = std::make_unique<Image>(std::move(job.image));
    if (!made) Log("Sprite not found: " + job.name);
    cache_[job.name] = std::move(made);
  }
}

void SpriteFactory::ClearCache() {
  cache_.clear();
  scaled_.clear();
  ++epoch_;
}

}  // namespace render
