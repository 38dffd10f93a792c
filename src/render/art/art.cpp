#include "render/art/art.hpp"

namespace render::art {

void RegisterAll(SpriteFactory& factory) { RegisterInterface(factory); }

}  // namespace render::art
