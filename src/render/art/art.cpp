#include "render/art/art.hpp"

namespace render::art {

void RegisterAll(SpriteFactory& factory) {
  RegisterInterface(factory);
  RegisterAds(factory);
}

}  // namespace render::art
