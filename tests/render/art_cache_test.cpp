#include "render/art_cache.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "render/art/art.hpp"
#include "render/sprite_factory.hpp"

namespace fs = std::filesystem;

namespace {

class ArtCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    root_ = (fs::temp_directory_path() / ("samloc-art-cache-" + std::to_string(rd()))).string();
  }
  void TearDown() override {
    render::SpriteFactory::Get().SetDiskCache(nullptr, 0);
    render::SpriteFactory::Get().Reset();
    fs::remove_all(root_);
  }

  static render::Image Sample(int w, int h) {
    render::Image img(w, h);
    for (size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = static_cast<uint8_t>(i * 7 + 3);
    img.SetSlice(3, 4, 5, 6);
    img.ppu = 2.f;
    return img;
  }

  static std::vector<char> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void Write(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  std::string root_;
};

TEST_F(ArtCacheTest, APictureComesBackWholeWithItsSlicesAndScale) {
  render::ArtCache cache(root_, "v1");
  EXPECT_FALSE(cache.Load("bg_lobby").has_value()) << "nothing stored yet";
  const render::Image img = Sample(37, 21);
  ASSERT_TRUE(cache.Store("bg_lobby", img));
  const std::optional<render::Image> back = cache.Load("bg_lobby");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->w, 37);
  EXPECT_EQ(back->h, 21);
  EXPECT_TRUE(back->rgba == img.rgba);
  EXPECT_EQ(back->slice_left, 3);
  EXPECT_EQ(back->slice_top, 4);
  EXPECT_EQ(back->slice_right, 5);
  EXPECT_EQ(back->slice_bottom, 6);
  EXPECT_FLOAT_EQ(back->ppu, 2.f);
  // Nothing of the write is left beside the file.
  size_t files = 0;
  for (const auto& e : fs::directory_iterator(cache.folder())) {
    ++files;
    EXPECT_EQ(e.path().extension(), ".art") << e.path();
  }
  EXPECT_EQ(files, 1u);
}

// A name that is not a plain word is kept under its hash, inside the cache's folder.
TEST_F(ArtCacheTest, ANameNeverLeavesTheCacheFolder) {
  render::ArtCache cache(root_, "v1");
  for (const std::string name : {"../../escape", "/etc/passwd", "a/b", ".hidden", ""}) {
    const fs::path file = cache.FileFor(name);
    EXPECT_EQ(file.parent_path(), fs::path(cache.folder())) << name;
    ASSERT_TRUE(cache.Store(name, Sample(12, 12))) << name;
    EXPECT_TRUE(cache.Load(name).has_value()) << name;
  }
  EXPECT_NE(cache.FileFor("a/b"), cache.FileFor("a_b"));
}

// Every way a file can be damaged (cut short, bits flipped, another program's file, absurd
// sizes) reads as nothing, and the file is removed so that the picture is painted and stored
// again; nothing is read past what the file holds.
TEST_F(ArtCacheTest, ADamagedFileReadsAsNothingAndIsRemoved) {
  render::ArtCache cache(root_, "v1");
  ASSERT_TRUE(cache.Store("mode_sam", Sample(16, 12)));
  const std::string path = cache.FileFor("mode_sam");
  const std::vector<char> good = Bytes(path);
  const size_t header = good.size() - 16 * 12 * 4 - 2 - 8;  // before the version and the name
  struct Case {
    const char* what;
    std::function<void(std::vector<char>&)> damage;
  };
  const std::vector<Case> cases = {
      {"empty", [](std::vector<char>& b) { b.clear(); }},
      {"cut in the header", [](std::vector<char>& b) { b.resize(10); }},
      {"cut in the pixels", [](std::vector<char>& b) { b.resize(b.size() - 1); }},
      {"a byte too many", [](std::vector<char>& b) { b.push_back(0); }},
      {"a pixel flipped", [](std::vector<char>& b) { b[b.size() - 5] ^= 0x40; }},
      {"the magic", [](std::vector<char>& b) { b[0] = 'X'; }},
      {"the width", [](std::vector<char>& b) { b[8] ^= 1; }},
      {"a huge width", [](std::vector<char>& b) { b[11] = 0x7f; }},
      {"a slice wider than the picture", [](std::vector<char>& b) { b[16] = 100; }},
      {"the scale", [](std::vector<char>& b) { b[8 + 6 * 4 + 3] ^= 0x7f; }},
      {"the checksum", [header](std::vector<char>& b) { b[header - 1] ^= 1; }},
      {"the version", [header](std::vector<char>& b) { b[header] = 'w'; }},
      {"all zeros", [](std::vector<char>& b) { std::fill(b.begin(), b.end(), 0); }},
  };
  for (const Case& c : cases) {
    std::vector<char> bytes = good;
    c.damage(bytes);
    Write(path, bytes);
    EXPECT_FALSE(cache.Load("mode_sam").has_value()) << c.what;
    EXPECT_FALSE(fs::exists(path)) << c.what;
  }
  // A sound file of another sprite, copied over this one, is that other sprite's.
  ASSERT_TRUE(cache.Store("mode_tower", Sample(16, 12)));
  fs::copy_file(cache.FileFor("mode_tower"), path, fs::copy_options::overwrite_existing);
  EXPECT_FALSE(cache.Load("mode_sam").has_value());
  // A folder where the file should be is not a picture either.
  fs::create_directories(path);
  EXPECT_FALSE(cache.Load("mode_sam").has_value());
}

// Another version (a rebuilt program, other fonts) never reads this one's pictures, and the
// first store of a new version removes the old folders.
TEST_F(ArtCacheTest, AnotherVersionReadsNothingAndDropsTheOldFolders) {
  render::ArtCache old_cache(root_, "v1");
  ASSERT_TRUE(old_cache.Store("bg_lobby", Sample(12, 12)));
  render::ArtCache new_cache(root_, "v2");
  EXPECT_NE(new_cache.folder(), old_cache.folder());
  EXPECT_FALSE(new_cache.Load("bg_lobby").has_value());
  ASSERT_TRUE(new_cache.Store("bg_lobby", Sample(12, 12)));
  new_cache.DropOtherVersions();
  EXPECT_FALSE(fs::exists(old_cache.folder()));
  EXPECT_TRUE(new_cache.Load("bg_lobby").has_value());
  EXPECT_FALSE(render::ProgramIdentity().empty());
}

TEST_F(ArtCacheTest, AFolderThatCannotBeMadeRefusesTheStore) {
  fs::create_directories(root_);
  std::ofstream(root_ + "/file") << "x";
  render::ArtCache cache(root_ + "/file", "v1");
  EXPECT_FALSE(cache.Store("bg_lobby", Sample(12, 12)));
  EXPECT_FALSE(cache.Load("bg_lobby").has_value());
}

// The factory reads what an earlier run stored instead of painting it, byte for byte the
// painted picture; a damaged file is painted again and stored again.
TEST_F(ArtCacheTest, TheFactoryReadsAnEarlierRunsArtAndRepaintsADamagedFile) {
  auto& factory = render::SpriteFactory::Get();
  std::atomic<int> painted{0};
  auto boot = [&] {
    factory.Reset();
    render::art::RegisterAll(factory);
    factory.Register("counted", [&painted](const std::string&) {
      ++painted;
      return Sample(20, 10);
    });
    factory.SetDiskCache(std::make_shared<render::ArtCache>(root_, "v1"), 0);
  };
  const std::vector<std::string> names = {"mode_sam", "txt_thang", "card_id_7", "counted"};
  factory.Reset();
  render::art::RegisterAll(factory);
  std::vector<render::Image> painted_alone;
  for (const char* name : {"mode_sam", "txt_thang", "card_id_7"}) {
    painted_alone.push_back(*factory.Find(name));
  }

  boot();
  factory.Prepare(names);
  EXPECT_EQ(painted.load(), 1);
  boot();
  for (size_t i = 0; i + 1 < names.size(); ++i) {
    const render::Image* img = factory.Find(names[i]);
    ASSERT_NE(img, nullptr) << names[i];
    EXPECT_TRUE(img->rgba == painted_alone[i].rgba) << names[i];
    EXPECT_EQ(img->w, painted_alone[i].w) << names[i];
    EXPECT_FLOAT_EQ(img->ppu, painted_alone[i].ppu) << names[i];
  }
  ASSERT_NE(factory.Find("counted"), nullptr);
  EXPECT_EQ(painted.load(), 1) << "read from the disk, not painted";

  render::ArtCache cache(root_, "v1");
  const std::string path = cache.FileFor("counted");
  std::vector<char> bytes = Bytes(path);
  bytes[bytes.size() / 2] ^= 0x10;
  Write(path, bytes);
  boot();
  const render::Image* again = factory.Find("counted");
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->rgba == Sample(20, 10).rgba);
  EXPECT_EQ(painted.load(), 2);
  EXPECT_TRUE(cache.Load("counted").has_value()) << "stored again";
}

// A painted sprite's copy at a drawn size is kept too, and read back byte for byte; an image
// file's copies never are (the file may change under the same version).
TEST_F(ArtCacheTest, AResizedCopyOfAPaintedSpriteIsKeptAndReadBack) {
  auto& factory = render::SpriteFactory::Get();
  auto boot = [&] {
    factory.Reset();
    factory.Register("big", [](const std::string&) { return Sample(64, 48); });
    factory.SetDiskCache(std::make_shared<render::ArtCache>(root_, "v1"), 0);
  };
  boot();
  const render::Image resized = render::Resize(*factory.Find("big"), 20, 15);
  auto first = factory.Scaled("big", *factory.Find("big"), 20, 15);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->rgba == resized.rgba);
  render::ArtCache cache(root_, "v1");
  EXPECT_TRUE(cache.Load("big@20x15").has_value());
  first.reset();
  boot();
  auto again = factory.Scaled("big", *factory.Find("big"), 20, 15);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->w, 20);
  EXPECT_TRUE(again->rgba == resized.rgba);
  // Not a painted sprite: nothing kept.
  render::Image file_art = Sample(30, 30);
  auto copy = factory.Scaled("no_generator", file_art, 10, 10);
  EXPECT_FALSE(cache.Load("no_generator@10x10").has_value());
}

// Only pictures slow to paint are kept; quick ones are painted each run.
TEST_F(ArtCacheTest, QuickArtIsNotKept) {
  auto& factory = render::SpriteFactory::Get();
  factory.Reset();
  factory.Register("quick", [](const std::string&) { return Sample(2, 2); });
  factory.SetDiskCache(std::make_shared<render::ArtCache>(root_, "v1"), 1000.0);
  ASSERT_NE(factory.Find("quick"), nullptr);
  EXPECT_FALSE(render::ArtCache(root_, "v1").Load("quick").has_value());
}

}  // namespace
