#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "render/image.hpp"

// Sprites by the game's names. An image file "<name>.png" under the assets' "Textures" folder
// wins; otherwise a registered generator draws it once. Generators are registered by exact
// name or by prefix ("card_id_" draws every card; it is given the whole name).
namespace render {

class ArtCache;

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
  // A slow sprite `rows` pixels tall whose generator may be run in row bands on several threads
  // at once (see PaintBand): its picture is ready in a fraction of the time, pixel for pixel
  // the same.
  void PaintInBands(const std::string& name, int rows);
  const std::map<std::string, int>& BandedSprites() const { return bands_; }

  // The image of a sprite, drawn or loaded on first use; null for an unknown name (logged once).
  const Image* Find(const std::string& name);
  bool Known(const std::string& name) const;
  // The picture's own size in canvas units, painting it only when it was not declared; false for
  // an unknown name.
  bool NativeSize(const std::string& name, float& w, float& h);
  // The names registered with their size.
  std::vector<std::string> SizedNames() const;
  // Every name registered exactly (prefix families not included).
  std::vector<std::string> Names() const;
  // Paints the named sprites that are not painted yet, spread over worker threads (painting is
  // pure: each generator makes its image from nothing), so that a screen's first frame finds
  // its art ready instead of painting it one by one.
  void Prepare(const std::vector<std::string>& names);
  // Starts painting the named sprites on background threads and returns at once, so that a
  // screen shown later finds them ready; `idle` paints at a low priority, behind the frame
  // loop. Whoever needs one of them before it is done waits for it (or paints it, when no
  // worker has started it yet).
  void PaintAhead(const std::vector<std::string>& names, bool idle);
  // Waits for the sprites being painted ahead and forgets those not started.
  void StopPaintingAhead();
  // How many sprites painted ahead are not yet done.
  size_t PaintingAhead();

  // Painted art read from and kept on disk (null: none). Only pictures that took at least
  // `min_paint_ms` to paint are kept, so the cache holds the slow art, not every icon.
  void SetDiskCache(std::shared_ptr<const ArtCache> cache, double min_paint_ms);

  // A copy of a sprite's image resized to w × h pixels. Every drawer asking for the same size
  // (the window, the screenshots) shares one copy, kept while any of them holds it; the disk
  // cache keeps the slow ones of painted sprites between runs too.
  std::shared_ptr<const Image> Scaled(const std::string& name, const Image& img, int w, int h);
  // The name a resized copy is known by ("name@WxH"), here, to the drawers and on disk.
  static std::string ScaledKey(const std::string& name, int w, int h);
  struct ScaledRequest {
    std::string name;
    const Image* img;  // the sprite's own picture
    int w, h;
  };
  // Scaled for each request, in order, the missing copies made at once over worker threads (a
  // screen's first frame asks for dozens, a few of them full-screen).
  std::vector<std::shared_ptr<const Image>> ScaledAll(const std::vector<ScaledRequest>& requests);

  // Changes whenever cached images may have been replaced, so renderers drop their textures.
  uint64_t epoch() const { return epoch_; }

  // Forget drawn images (they are drawn again on next use).
  void ClearCache();
  // Forget every registration and image: a new run of the game registers its art afresh.
  void Reset();

 private:
  SpriteFactory() = default;
  ~SpriteFactory();
  const Generator* GeneratorFor(const std::string& name) const;
  // Whether the name is drawn by its generator (no image file of that name wins over it).
  bool Painted(const std::string& name) const;
  // A sprite's picture from the disk cache, or painted (and then kept, when slow).
  Image Paint(const std::string& name, const Generator& generator) const;
  Image PaintBanded(const std::string& name, const Generator& generator, int rows) const;
  struct AheadJob;
  using AheadQueue = std::deque<std::shared_ptr<AheadJob>>;
  void AheadWorker(std::shared_ptr<AheadQueue> queue, bool idle);

  struct AheadJob {
    enum class State { kQueued, kPainting, kDone };
    std::string name;
    Generator generator;
    State state = State::kQueued;
    Image image;
  };
  // A sprite painted ahead, waited for (or painted here when no worker took it yet).
  Image TakeAhead(const std::string& name);

  std::string assets_dir_;
  std::map<std::string, Generator> exact_;
  std::map<std::string, std::pair<float, float>> sizes_;
  std::map<std::string, int> bands_;  // rows of the sprites painted in bands
  std::map<std::string, Generator> prefix_;
  std::map<std::string, std::unique_ptr<Image>> cache_;  // null entry: unknown, logged
  std::map<std::string, std::weak_ptr<const Image>> scaled_;
  uint64_t epoch_ = 0;

  // Sprites being painted now, on any thread.
  mutable std::atomic<int> painting_{0};

  std::shared_ptr<const ArtCache> disk_;
  double disk_min_ms_ = 0;
  mutable std::once_flag disk_swept_;

  // Painting ahead: the main thread owns `ahead_`; a job's state and the queue are guarded by
  // `ahead_mutex_`.
  std::map<std::string, std::shared_ptr<AheadJob>> ahead_;
  std::mutex ahead_mutex_;
  std::condition_variable ahead_done_;
  std::vector<std::shared_ptr<AheadQueue>> ahead_queues_;
  std::vector<std::thread> ahead_threads_;
  size_t ahead_running_ = 0;  // workers not yet returned
};

}  // namespace render
