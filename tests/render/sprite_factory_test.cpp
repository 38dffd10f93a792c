#include "render/sprite_factory.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "render/art/art.hpp"
#include "render/log_sink.hpp"

namespace {

// Two art families drawing one name would leave whichever registers last on every screen.
TEST(SpriteFactory, TheGamesArtNamesEverySpriteOnceAndARunRegistersItAfresh) {
  std::vector<std::string> lines;
  render::SetLogSink([&](const std::string& line) { lines.push_back(line); });
  auto& factory = render::SpriteFactory::Get();
  for (int run = 0; run < 2; ++run) {
    factory.Reset();
    render::art::RegisterAll(factory);
  }
  render::SetLogSink(nullptr);
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("registered twice"), std::string::npos) << line;
  }
  EXPECT_TRUE(factory.Known("card_id_0"));
  EXPECT_NE(factory.Find("avatar_back"), nullptr);
}

// Templates size nodes to declared sprites without painting them: the declared size must be the
// painted one.
TEST(SpriteFactory, ADeclaredSizeIsThePaintedSizeAndNeedsNoPainting) {
  auto& factory = render::SpriteFactory::Get();
  factory.Reset();
  render::art::RegisterAll(factory);
  const std::vector<std::string> names = factory.SizedNames();
  EXPECT_FALSE(names.empty());
  const uint64_t epoch = factory.epoch();
  for (const std::string& name : names) {
    float w = 0, h = 0;
    ASSERT_TRUE(factory.NativeSize(name, w, h)) << name;
    const render::Image* img = factory.Find(name);
    ASSERT_NE(img, nullptr) << name;
    EXPECT_FLOAT_EQ(w, img->w / img->ppu) << name;
    EXPECT_FLOAT_EQ(h, img->h / img->ppu) << name;
  }
  EXPECT_EQ(factory.epoch(), epoch);
  // An undeclared sprite is painted to learn its size; an unknown one has none.
  float w = 0, h = 0;
  EXPECT_TRUE(factory.NativeSize("item_gold", w, h));
  EXPECT_GT(w, 0);
  EXPECT_FALSE(factory.NativeSize("no_such_sprite_name", w, h));
  factory.Reset();
}

// The pictures of a fresh run's art, painted one by one (empty for an unknown name).
std::vector<render::Image> PaintedAlone(const std::vector<std::string>& names) {
  auto& factory = render::SpriteFactory::Get();
  factory.Reset();
  render::art::RegisterAll(factory);
  std::vector<render::Image> alone;
  for (const std::string& name : names) {
    const render::Image* img = factory.Find(name);
    alone.push_back(img ? *img : render::Image());
  }
  return alone;
}

// A screen's art painted together over worker threads is the art painted one by one, text
// included (the fonts are shared by the painters).
TEST(SpriteFactory, ArtPreparedOverThreadsIsTheArtPaintedAlone) {
  auto& factory = render::SpriteFactory::Get();
  const std::vector<std::string> names = {
      "mode_sam",  "bg_lobby",  "txt_thang",  "card_id_7", "avatar_id_3",
      "item_gold", "btn_green", "card_id_52", "item_gold", "no_such_sprite_name"};
  const std::vector<render::Image> alone = PaintedAlone(names);
  factory.Reset();
  render::art::RegisterAll(factory);
  factory.Prepare(names);
  for (size_t i = 0; i < names.size(); ++i) {
    const render::Image* img = factory.Find(names[i]);
    ASSERT_EQ(img != nullptr, !alone[i].empty()) << names[i];
    if (!img) continue;
    EXPECT_EQ(img->w, alone[i].w) << names[i];
    EXPECT_TRUE(img->rgba == alone[i].rgba) << names[i];
  }
  factory.Reset();
}

// A frame's resized copies made together, in bands of rows over threads, are the copies resized
// one by one: shrunk and grown, full-screen and tiny, a size asked twice in one batch shared.
TEST(SpriteFactory, CopiesResizedTogetherOverThreadsAreTheCopiesResizedAlone) {
  auto& factory = render::SpriteFactory::Get();
  factory.Reset();
  render::art::RegisterAll(factory);
  struct Want {
    const char* name;
    int w, h;
  };
  const std::vector<Want> wants = {
      {"bg_table", 1280, 720}, {"dim", 1280, 720},      {"glow", 1100, 700},
      {"avatar_back", 93, 93}, {"item_gold", 21, 21},   {"item_gold", 1, 1},
      {"btn_back", 3, 200},    {"avatar_back", 93, 93}, {"item_gold", 300, 301},
  };
  std::vector<render::SpriteFactory::ScaledRequest> requests;
  std::vector<render::Image> alone;
  for (const Want& want : wants) {
    const render::Image* img = factory.Find(want.name);
    ASSERT_NE(img, nullptr) << want.name;
    requests.push_back({want.name, img, want.w, want.h});
    alone.push_back(render::Resize(*img, want.w, want.h));
  }
  const auto made = factory.ScaledAll(requests);
  ASSERT_EQ(made.size(), wants.size());
  for (size_t i = 0; i < wants.size(); ++i) {
    const std::string what = std::string(wants[i].name) + " " + std::to_string(wants[i].w) + "x" +
                             std::to_string(wants[i].h);
    ASSERT_TRUE(made[i]) << what;
    EXPECT_EQ(made[i]->w, wants[i].w) << what;
    EXPECT_EQ(made[i]->h, wants[i].h) << what;
    EXPECT_EQ(made[i]->ppu, alone[i].ppu) << what;
    EXPECT_TRUE(made[i]->rgba == alone[i].rgba) << what;
  }
  EXPECT_EQ(made[3], made[7]);
  // A later ask for a copy still held is that copy, not a new one.
  EXPECT_EQ(factory.Scaled("dim", *requests[1].img, 1280, 720), made[1]);
  factory.Reset();
}

// Art painted ahead on background threads is the art painted alone; whoever needs a sprite
// before it is done waits for it (or paints it), and a new run's registrations stop the workers
// before they are replaced.
TEST(SpriteFactory, ArtPaintedAheadIsTheArtPaintedAloneWhenAskedAtAnyTime) {
  auto& factory = render::SpriteFactory::Get();
  const std::vector<std::string> names = {"mode_sam",           "bg_lobby",    "txt_thang",
                                          "card_id_7",          "avatar_id_3", "item_gold",
                                          "no_such_sprite_name"};
  const std::vector<render::Image> alone = PaintedAlone(names);
  auto check = [&](const std::string& how) {
    for (size_t i = 0; i < names.size(); ++i) {
      const render::Image* img = factory.Find(names[i]);
      ASSERT_EQ(img != nullptr, !alone[i].empty()) << how << " " << names[i];
      if (img) {
        EXPECT_TRUE(img->rgba == alone[i].rgba) << how << " " << names[i];
      }
    }
    EXPECT_EQ(factory.PaintingAhead(), 0u) << how;
  };
  for (const bool idle : {false, true}) {
    // Asked at once (mostly not started or still painting), through Prepare, and once done.
    factory.Reset();
    render::art::RegisterAll(factory);
    factory.PaintAhead(names, idle);
    check("at once");
    factory.Reset();
    render::art::RegisterAll(factory);
    factory.PaintAhead(names, idle);
    factory.Prepare(names);
    check("prepared");
    factory.Reset();
    render::art::RegisterAll(factory);
    factory.PaintAhead(names, idle);
    while (factory.PaintingAhead() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    check("done");
  }
  // Replaced while painting: the new generator's picture is the one found.
  factory.Reset();
  render::art::RegisterAll(factory);
  factory.PaintAhead(names, true);
  factory.Register("mode_sam", [](const std::string&) { return render::Image(3, 3); });
  ASSERT_NE(factory.Find("mode_sam"), nullptr);
  EXPECT_EQ(factory.Find("mode_sam")->w, 3);
  factory.PaintAhead(names, false);
  factory.Reset();  // stops the workers before the registrations go
  EXPECT_EQ(factory.PaintingAhead(), 0u);
}

// The slowest sprites are painted in row bands on several threads: each band's pixels are the
// ones painted whole, and the bands cover the whole picture.
TEST(SpriteFactory, ArtPaintedInBandsIsTheArtPaintedWhole) {
  auto& factory = render::SpriteFactory::Get();
  factory.Reset();
  render::art::RegisterAll(factory);
  const std::map<std::string, int> banded = factory.BandedSprites();
  ASSERT_GE(banded.size(), 10u);
  for (const auto& [name, rows] : banded) {
    ASSERT_TRUE(factory.Known(name)) << name;
    const render::Image* in_bands = factory.Find(name);
    ASSERT_NE(in_bands, nullptr) << name;
    EXPECT_EQ(in_bands->h, rows) << name << ": the declared height is the painted one";
    const render::Image copy = *in_bands;
    factory.PaintInBands(name, 0);  // too few rows for bands: painted whole
    factory.ClearCache();
    const render::Image* whole = factory.Find(name);
    ASSERT_NE(whole, nullptr) << name;
    EXPECT_EQ(copy.w, whole->w) << name;
    EXPECT_TRUE(copy.rgba == whole->rgba) << name;
    EXPECT_EQ(copy.slice_top, whole->slice_top) << name;
    EXPECT_FLOAT_EQ(copy.ppu, whole->ppu) << name;
  }
  factory.Reset();
}

}  // namespace
