#include "render/art/art.hpp"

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
}

}  // namespace render::art
