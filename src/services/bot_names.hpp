#pragma once

#include <string>

// The computer opponents' names, by avatar: every mode's bots are named from the same lists.
class BotNames {
 public:
  // One of the names of avatar `avatarId` (3–8 women, 9–14 men), drawn from the engine's
  // generator; "Người chơi" for any other avatar.
  static std::string RandomName(int avatarId);
};
