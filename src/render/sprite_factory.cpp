/*
 * Turns sprite names into images and keeps the results in memory. A request for a name goes to the
 * memory cache, then to a PNG under the assets directory, then to a picture being painted ahead,
 * and last to a registered generator, whose slow results may also be kept on disk. Resized copies
 * follow a similar path with weak references. The caches and registrations have no lock and belong
 * to the calling thread, while ahead_mutex_ guards the job states and queues shared with the
 * workers. Those workers read the disk cache and band settings unlocked, so the setters for these
 * stop them first.
 */
#include "render/sprite_factory.hpp"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "render/art_cache.hpp"
#include "render/log_sink.hpp"

namespace render {

namespace {
// Calls `job(i)` for every i in [0, count) on up to eight threads (this one included); returns
// when all are done.
void ForEachOnThreads(size_t count, const std::function<void(size_t)>& job) {
  if (count == 0) return;
  // hardware_concurrency() may return 0 when unknown, which the clamp turns into 1. With 3 jobs on
  // 8 cores this gives 3 workers: two new threads and the caller.
  const size_t workers =
      std::min<size_t>(count, std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8));
  std::atomic<size_t> next{0};
  auto work = [&] {
    // fetch_add hands out an index once, so slow and fast jobs balance themselves without a lock.
    // A job must not throw, because an exception leaving a std::thread ends the program.
    for (size_t i; (i = next.fetch_add(1)) < count;) job(i);
  };
  std::vector<std::thread> threads;
  for (size_t t = 1; t < workers; ++t) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
}
}  // namespace

SpriteFactory& SpriteFactory::Get() {
  static SpriteFactory factory;
  return factory;
}

SpriteFactory::~SpriteFactory() {
  // Workers use this object, and destroying a std::thread that is still joinable would terminate
  // the process.
  StopPaintingAhead();
}

void SpriteFactory::SetAssetsDir(const std::string& dir) {
  assets_dir_ = dir;
  ClearCache();
}

void SpriteFactory::SetDiskCache(std::shared_ptr<const ArtCache> cache, double min_paint_ms) {
  // Workers read disk_ and disk_min_ms_ while painting, so they must be joined before either
  // changes. Pictures already in memory stay valid.
  StopPaintingAhead();
  disk_ = std::move(cache);
  disk_min_ms_ = min_paint_ms;
}

void SpriteFactory::Register(const std::string& name, Generator generator) {
  // Two families drawing the same name would silently replace one another's art.
  if (exact_.count(name)) Log("Sprite registered twice: " + name);
  // A pending job holds a copy of the old generator, so its picture would be outdated. This drops
  // the whole ahead queue, not just this name. Otherwise workers can keep running, as they do not
  // read exact_.
  if (ahead_.count(name)) StopPaintingAhead();
  exact_[name] = std::move(generator);
  sizes_.erase(name);
  // This frees the old image, so pointers that Find() returned for this name must not be used
  // afterwards.
  cache_.erase(name);
  ++epoch_;
}

void SpriteFactory::Register(const std::string& name, Generator generator, float w, float h) {
  // This has to come first: the plain overload erases the declared size for the name.
  Register(name, std::move(generator));
  sizes_[name] = {w, h};
}

// Tries the cached image, then the size declared at registration, and paints or loads through
// Find() when neither can answer. On failure w and h are left as they were.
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
  // Pixels divided by pixels per unit: an image 200 pixels wide at ppu 100 is 2 units wide.
  w = img->w / img->ppu;
  h = img->h / img->ppu;
  return true;
}

std::vector<std::string> SpriteFactory::Names() const {
  std::vector<std::string> names;
  // Names served through a prefix are not listed, since they are unknown until somebody asks for
  // them.
  for (const auto& [name, gen] : exact_) names.push_back(name);
  return names;
}

std::vector<std::string> SpriteFactory::SizedNames() const {
  std::vector<std::string> names;
  for (const auto& [name, size] : sizes_) names.push_back(name);
  return names;
}

void SpriteFactory::Reset() {
  // Workers look into bands_ while painting, so they are stopped before the maps are emptied. The
  // assets directory and disk cache settings survive a reset.
  StopPaintingAhead();
  exact_.clear();
  bands_.clear();
  sizes_.clear();
  prefix_.clear();
  ClearCache();
}

void SpriteFactory::RegisterPrefix(const std::string& prefix, Generator generator) {
  StopPaintingAhead();
  prefix_[prefix] = std::move(generator);
  // Any cached name, including one remembered as missing, could now resolve to the new prefix, so
  // the whole cache goes.
  ClearCache();
}

// An exact name beats a prefix. With prefixes "tree_" and "tree_oak_", the name "tree_oak_3" gets
// the second. The pointer refers into the registration maps, so it must not be kept across a
// Reset().
const SpriteFactory::Generator* SpriteFactory::GeneratorFor(const std::string& name) const {
  auto it = exact_.find(name);
  if (it != exact_.end()) return &it->second;
  // The longest registered prefix wins.
  const Generator* best = nullptr;
  size_t best_len = 0;
  for (const auto& [prefix, gen] : prefix_) {
    // The strict comparison with a starting length of 0 means an empty prefix does not match.
    if (prefix.size() > best_len && name.compare(0, prefix.size(), prefix) == 0) {
      best = &gen;
      best_len = prefix.size();
    }
  }
  return best;
}

// True when no PNG overrides the name. It does not check that a generator exists, so callers pair
// it with GeneratorFor().
bool SpriteFactory::Painted(const std::string& name) const {
  return assets_dir_.empty() ||
         !std::filesystem::exists(assets_dir_ + "/Textures/" + name + ".png");
}

// Runs on several threads at once, from Prepare() and the ahead workers, so it touches no cache
// map and relies on atomics and call_once for shared state.
Image SpriteFactory::Paint(const std::string& name, const Generator& generator) const {
  if (disk_) {
    if (std::optional<Image> kept = disk_->Load(name)) return std::move(*kept);
  }
  const auto start = std::chrono::steady_clock::now();
  const auto banded = bands_.find(name);
  // Counted before PaintBanded() runs, because that method uses the number to share out the cores.
  painting_.fetch_add(1);
  Image img =
      banded != bands_.end() ? PaintBanded(name, generator, banded->second) : generator(name);
  painting_.fetch_sub(1);
  // Quick pictures are not worth a disk read later, and empty ones are not stored, so a failed
  // painting is not remembered on disk.
  if (disk_ && !img.empty() &&
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() >=
          disk_min_ms_) {
    // The first picture this version stores: the folders of older versions are stale.
    std::call_once(disk_swept_, [&] { disk_->DropOtherVersions(); });
    disk_->Store(name, img);
  }
  return img;
}

void SpriteFactory::PaintInBands(const std::string& name, int rows) {
  // Paint() reads bands_ on the workers without a lock.
  StopPaintingAhead();
  bands_[name] = rows;
}

// Runs the generator once per band on separate threads, then copies each band's rows into the
// first picture. The generator must therefore tolerate concurrent calls and give the same picture
// each time.
Image SpriteFactory::PaintBanded(const std::string& name, const Generator& generator,
                                 int rows) const {
  // Bands only on cores no other painting holds (this one counts itself): more threads than
  // cores would slow the frame loop and the display server without painting any sooner.
  const int free_cores = static_cast<int>(std::thread::hardware_concurrency()) - painting_.load();
  // The +1 gives back the core this painting already holds: with 8 cores and 3 paintings running,
  // 5 are free and 6 bands are used. Bands thinner than 16 rows are not worth a thread.
  const int count = std::clamp(free_cores + 1, 1, 8);
  if (count == 1 || rows < count * 16) return generator(name);
  std::vector<Image> parts(count);
  // Elements are char because std::vector<bool> packs bits, and threads writing neighbouring flags
  // would race.
  std::vector<char> broken(count, 0);
  auto paint = [&](int k) {
    // 100 rows in 3 bands split as 0-33, 33-66 and 66 onward. The last band is left open-ended
    // instead of stopping at the declared height.
    const int y0 = rows * k / count, y1 = k == count - 1 ? (1 << 30) : rows * (k + 1) / count;
    PaintBand band(rows, y0, y1);
    parts[k] = generator(name);
    broken[k] = PaintBand::Broken();
  };
  std::vector<std::thread> threads;
  for (int k = 1; k < count; ++k) threads.emplace_back(paint, k);
  paint(0);
  for (std::thread& t : threads) t.join();
  Image& img = parts[0];
  for (int k = 0; k < count; ++k) {
    // A picture of another height than declared, or a step that reads outside its band: the
    // bands do not add up, so it is painted whole.
    if (broken[k] || parts[k].h != rows || parts[k].w != img.w) return generator(name);
  }
  const size_t row_bytes = static_cast<size_t>(img.w) * 4;
  for (int k = 1; k < count; ++k) {
    const int y0 = rows * k / count, y1 = k == count - 1 ? rows : rows * (k + 1) / count;
    std::copy(parts[k].rgba.begin() + y0 * row_bytes, parts[k].rgba.begin() + y1 * row_bytes,
              img.rgba.begin() + y0 * row_bytes);
  }
  // img is a reference into parts, so without the move the pixels would be copied.
  return std::move(img);
}

// Answers without loading or painting, so true does not promise that Find() will produce an image.
bool SpriteFactory::Known(const std::string& name) const {
  if (GeneratorFor(name)) return true;
  if (assets_dir_.empty()) return false;
  return std::filesystem::exists(assets_dir_ + "/Textures/" + name + ".png");
}

// The returned image is owned by cache_ and lives until its name is registered again or the cache
// is cleared.
const Image* SpriteFactory::Find(const std::string& name) {
  auto it = cache_.find(name);
  if (it != cache_.end()) return it->second.get();
  std::unique_ptr<Image> made;
  if (!assets_dir_.empty()) {
    const std::string file = assets_dir_ + "/Textures/" + name + ".png";
    if (std::filesystem::exists(file)) {
      Image img = LoadImageFile(file);
      // A file that cannot be read as an image leaves made empty, and the generator gets its turn
      // below.
      if (!img.empty()) made = std::make_unique<Image>(std::move(img));
    }
  }
  if (!made) {
    if (ahead_.count(name)) {
      Image img = TakeAhead(name);
      if (!img.empty()) made = std::make_unique<Image>(std::move(img));
    } else if (const Generator* gen = GeneratorFor(name)) {
      Image img = Paint(name, *gen);
      if (!img.empty()) made = std::make_unique<Image>(std::move(img));
    }
  }
  if (!made) Log("Sprite not found: " + name);
  // A null is cached too, so a missing sprite is searched for and logged once rather than on each
  // request.
  return (cache_[name] = std::move(made)).get();
}

std::shared_ptr<const Image> SpriteFactory::Scaled(const std::string& name, const Image& img, int w,
                                                   int h) {
  return ScaledAll({{name, &img, w, h}}).front();
}

std::string SpriteFactory::ScaledKey(const std::string& name, int w, int h) {
  // For example "hero@64x32". The same key serves scaled_ and the disk cache.
  return name + '@' + std::to_string(w) + 'x' + std::to_string(h);
}

// Reuses copies still alive, merges duplicate requests into one job, then runs three threaded
// passes: load or allocate, resize, store. Each pass joins its threads before the next one reads
// the jobs.
std::vector<std::shared_ptr<const Image>> SpriteFactory::ScaledAll(
    const std::vector<ScaledRequest>& requests) {
  struct Job {
    const ScaledRequest* request;
    std::string key;
    bool keep = false;  // read from and kept on disk
    bool loaded = false;
    Image image;
    std::atomic<int64_t> resize_us{0};
  };
  std::vector<std::shared_ptr<const Image>> out(requests.size());
  // A deque because Job holds an atomic and cannot be moved, and growing a deque at its end does
  // not relocate elements.
  std::deque<Job> jobs;
  std::map<std::string, size_t> job_of;  // key -> job, for a size asked twice in one batch
  std::vector<size_t> from_job(requests.size(), SIZE_MAX);
  for (size_t i = 0; i < requests.size(); ++i) {
    const ScaledRequest& r = requests[i];
    std::string key = ScaledKey(r.name, r.w, r.h);
    if (auto alive = scaled_[key].lock()) {
      out[i] = std::move(alive);
      continue;
    }
    // For requests A, B, A at equal sizes, from_job becomes 0, 1, 0 and two jobs are made.
    auto [it, fresh] = job_of.emplace(key, jobs.size());
    from_job[i] = it->second;
    if (!fresh) continue;
    Job& job = jobs.emplace_back();
    job.request = &r;
    job.key = std::move(key);
    // A painted sprite's copy at a size is as reproducible as the sprite, and as slow to make
    // for the large ones: the disk keeps it too.
    job.keep = disk_ && GeneratorFor(r.name) && Painted(r.name);
  }
  if (!jobs.empty()) {
    ForEachOnThreads(jobs.size(), [&](size_t j) {
      Job& job = jobs[j];
      if (job.keep) {
        if (std::optional<Image> kept = disk_->Load(job.key)) {
          job.image = std::move(*kept);
          job.loaded = true;
          return;
        }
      }
      const ScaledRequest& r = *job.request;
      job.image = Image(r.w, r.h);
      // Scaling ppu with the width keeps the size in units: 200 pixels at ppu 100 resized to 50
      // pixels gets ppu 25, still 2 units.
      job.image.ppu = r.img->ppu * (r.img->w > 0 ? static_cast<float>(r.w) / r.img->w : 1.f);
    });
    // The copies are made in bands of rows, so one large background does not keep a single
    // thread busy while the others are done.
    struct Band {
      size_t job;
      int y0, y1;
    };
    std::vector<Band> bands;
    for (size_t j = 0; j < jobs.size(); ++j) {
      const Job& job = jobs[j];
      if (job.loaded) continue;
      const ScaledRequest& r = *job.request;
      // About 32768 pixels per band: a copy 1024 wide and 100 high is cut at rows 32, 64 and 96.
      // Very wide copies still get one row per band.
      const int rows = std::max(1, (32 << 10) / std::max(1, r.w));
      for (int y = 0; y < r.h; y += rows) bands.push_back({j, y, std::min(r.h, y + rows)});
    }
    ForEachOnThreads(bands.size(), [&](size_t b) {
      const Band& band = bands[b];
      Job& job = jobs[band.job];
      const ScaledRequest& r = *job.request;
      const auto start = std::chrono::steady_clock::now();
      ResizeRows(*r.img, job.image, band.y0, band.y1);
      // Bands of one job finish on different threads, so the sum is atomic. It adds up the work of
      // the bands, not the elapsed time.
      job.resize_us += std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::steady_clock::now() - start)
                           .count();
    });
    ForEachOnThreads(jobs.size(), [&](size_t j) {
      const Job& job = jobs[j];
      if (job.keep && !job.loaded && job.resize_us >= disk_min_ms_ * 1000.0) {
        disk_->Store(job.key, job.image);
      }
    });
  }
  std::vector<std::shared_ptr<const Image>> made(jobs.size());
  for (size_t j = 0; j < jobs.size(); ++j) {
    made[j] = std::make_shared<const Image>(std::move(jobs[j].image));
    // Only a weak reference is kept, so a copy lives as long as some caller holds it.
    scaled_[jobs[j].key] = made[j];
  }
  for (size_t i = 0; i < requests.size(); ++i) {
    if (from_job[i] != SIZE_MAX) out[i] = made[from_job[i]];
  }
  // Sizes nobody holds any more (a finished scale tween) are forgotten now and then.
  if (scaled_.size() > 512)
    std::erase_if(scaled_, [](const auto& e) { return e.second.expired(); });
  return out;
}

// Fills the cache for many names at once. The threads write to their own jobs, and cache_ is
// changed on the calling thread after they have joined.
void SpriteFactory::Prepare(const std::vector<std::string>& names) {
  struct Job {
    std::string name;
    const Generator* generator;
    Image image;
  };
  std::vector<Job> jobs;
  std::vector<std::string> ahead;  // being painted ahead: waited for below
  std::set<std::string> seen;
  for (const std::string& name : names) {
    if (cache_.count(name) || !seen.insert(name).second) continue;
    if (ahead_.count(name)) {
      ahead.push_back(name);
      continue;
    }
    const Generator* gen = GeneratorFor(name);
    // Image files load through SDL_image on this thread, on first use as before.
    if (!gen || !Painted(name)) continue;
    jobs.push_back({name, gen, {}});
  }
  if (!ahead.empty()) {
    // Those no worker has started yet are painted here with the rest.
    std::lock_guard<std::mutex> hold(ahead_mutex_);
    for (const std::string& name : ahead) {
      AheadJob& job = *ahead_[name];
      if (job.state != AheadJob::State::kQueued) continue;
      // Marking the job done makes a worker that later pops it from the queue skip it.
      job.state = AheadJob::State::kDone;
      ahead_.erase(name);
      if (const Generator* gen = GeneratorFor(name)) jobs.push_back({name, gen, {}});
    }
  }
  for (const std::string& name : ahead) {
    if (!ahead_.count(name)) continue;
    Image img = TakeAhead(name);
    std::unique_ptr<Image> made;
    if (!img.empty()) made = std::make_unique<Image>(std::move(img));
    if (!made) Log("Sprite not found: " + name);
    cache_[name] = std::move(made);
  }
  ForEachOnThreads(jobs.size(),
                   [&](size_t i) { jobs[i].image = Paint(jobs[i].name, *jobs[i].generator); });
  for (Job& job : jobs) {
    std::unique_ptr<Image> made;
    if (!job.image.empty()) made = std::make_unique<Image>(std::move(job.image));
    if (!made) Log("Sprite not found: " + job.name);
    cache_[job.name] = std::move(made);
  }
}

// Takes a job out of ahead_ and returns its picture, painting or waiting as needed. The name must
// be in ahead_, which callers check first.
Image SpriteFactory::TakeAhead(const std::string& name) {
  std::shared_ptr<AheadJob> job = ahead_[name];
  ahead_.erase(name);
  std::unique_lock<std::mutex> hold(ahead_mutex_);
  if (job->state == AheadJob::State::kQueued) {
    // No worker took it yet: painting it here is sooner than waiting for one.
    job->state = AheadJob::State::kDone;
    // Paint() can be slow, and holding the lock would stall the workers between pictures.
    hold.unlock();
    return Paint(name, job->generator);
  }
  ahead_done_.wait(hold, [&] { return job->state == AheadJob::State::kDone; });
  return std::move(job->image);
}

void SpriteFactory::PaintAhead(const std::vector<std::string>& names, bool idle) {
  auto queue = std::make_shared<AheadQueue>();
  for (const std::string& name : names) {
    if (cache_.count(name) || ahead_.count(name) || !Painted(name)) continue;
    const Generator* gen = GeneratorFor(name);
    if (!gen) continue;
    auto job = std::make_shared<AheadJob>();
    job->name = name;
    job->generator = *gen;  // a copy: the worker never reads the registrations
    ahead_[name] = job;
    queue->push_back(std::move(job));
  }
  if (queue->empty()) return;
  {
    std::lock_guard<std::mutex> hold(ahead_mutex_);
    if (ahead_running_ == 0) {
      // Workers lower ahead_running_ under this mutex as their last step, so at zero these joins
      // cannot wait on the lock held here.
      for (std::thread& t : ahead_threads_) t.join();
      ahead_threads_.clear();
      ahead_queues_.clear();
    }
    ahead_queues_.push_back(queue);
  }
  // One core is left to the frame loop.
  const size_t cores = std::clamp<size_t>(std::thread::hardware_concurrency(), 2, 9) - 1;
  const size_t workers = std::min(queue->size(), cores);
  for (size_t i = 0; i < workers; ++i) {
    {
      std::lock_guard<std::mutex> hold(ahead_mutex_);
      // Counted before the thread starts, so a later call cannot mistake a worker that has not run
      // yet for a finished one.
      ++ahead_running_;
    }
    ahead_threads_.emplace_back([this, queue, idle] { AheadWorker(queue, idle); });
  }
}

// Holds the lock except while painting. Clearing the queue is the stop signal: the worker finishes
// its current picture, finds nothing left and ends.
void SpriteFactory::AheadWorker(std::shared_ptr<AheadQueue> queue, bool idle) {
  // Behind the frame loop and the player's input: a nicer thread (Linux nices threads one by
  // one).
  if (idle) setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
  std::unique_lock<std::mutex> hold(ahead_mutex_);
  while (!queue->empty()) {
    std::shared_ptr<AheadJob> job = std::move(queue->front());
    queue->pop_front();
    if (job->state != AheadJob::State::kQueued) continue;  // taken by whoever needed it
    job->state = AheadJob::State::kPainting;
    hold.unlock();
    Image img = Paint(job->name, job->generator);
    hold.lock();
    job->image = std::move(img);
    job->state = AheadJob::State::kDone;
    // One condition variable serves all jobs, so a waiter rechecks the state of its own.
    ahead_done_.notify_all();
  }
  --ahead_running_;
}

size_t SpriteFactory::PaintingAhead() {
  std::lock_guard<std::mutex> hold(ahead_mutex_);
  size_t left = 0;
  // Finished pictures stay in ahead_ until somebody takes them, so they are left out of the count.
  for (const auto& [name, job] : ahead_) left += job->state != AheadJob::State::kDone;
  return left;
}

// Blocks until the pictures now being painted are finished, then discards results nobody
// collected. Those names are painted again on demand.
void SpriteFactory::StopPaintingAhead() {
  if (ahead_threads_.empty() && ahead_.empty()) return;
  {
    std::lock_guard<std::mutex> hold(ahead_mutex_);
    for (const auto& queue : ahead_queues_) queue->clear();
  }
  // Joined without the mutex, which the workers need to record their last picture and leave.
  for (std::thread& t : ahead_threads_) t.join();
  ahead_threads_.clear();
  ahead_queues_.clear();
  ahead_running_ = 0;
  ahead_.clear();
}

void SpriteFactory::ClearCache() {
  StopPaintingAhead();
  cache_.clear();
  // Callers holding a scaled copy keep it, as just the weak references go, while pointers from
  // Find() become invalid.
  scaled_.clear();
  ++epoch_;
}

}  // namespace render
