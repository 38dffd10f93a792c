#include "render/art/art.hpp"

#include <initializer_list>
#include <utility>

namespace render::art {

Image ArtCanvas(float w, float h) {
  Image img(static_cast<int>(w * kArtPpu), static_cast<int>(h * kArtPpu));
  img.ppu = kArtPpu;
  return img;
}

void RegisterAll(SpriteFactory& factory) {
  RegisterInterface(factory);
  RegisterAds(factory);
  RegisterRewards(factory);
  RegisterAvatars(factory);
  RegisterShop(factory);
  RegisterLobby(factory);
  RegisterCards(factory);
  RegisterTable(factory);
  RegisterResults(factory);
  RegisterTablePanels(factory);
  RegisterTower(factory);
  RegisterEvent(factory);
  RegisterLeague(factory);
  // The slowest pictures (a tenth to half a second each), painted in row bands; the number is
  // each one's height in pixels.
  for (const auto& [name, rows] : std::initializer_list<std::pair<const char*, int>>{
           {"mode_sam", 800},
           {"mode_tower", 800},
           {"mode_league", 800},
           {"mode_lock", 800},
           {"bg_lobby", 960},
           {"bg_table", 960},
           {"bg_tower", 960},
           {"bg_league", 960},
           {"table_normal", 640},
           {"table_vip", 640},
           {"table_league", 640},
           {"ad_promo", 563},
           {"light_rays", 420},
       }) {
    factory.PaintInBands(name, rows);
  }
}

}  // namespace render::art
