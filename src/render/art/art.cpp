#include "render/art/art.hpp"

namespace render::art {

void RegisterAll(SpriteFactory& factory) {
  RegisterInterface(factory);
  RegisterAds(factory);
  RegisterRewards(factory);
  RegisterAvatars(factory);
  RegisterShop(factory);
}

}  // namespace render::art
