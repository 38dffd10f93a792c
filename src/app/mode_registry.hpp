#pragma once

#include <functional>
#include <string>
#include <vector>

#include "services/game_mode.hpp"

// The match modes that are part of the game, in the order they registered.
class ModeRegistry {
 public:
  // A mode whose state, name or game id is already taken replaces nothing and is refused
  // (logged): false.
  bool Add(GameMode mode);
  const GameMode* ByState(GameState state) const;
  const GameMode* ByName(const std::string& name) const;
  const GameMode* ByGameId(int gameId) const;
  const std::vector<GameMode>& all() const { return modes_; }
  // The names for "goto", quoted and joined: "sam", "tower".
  std::string Names() const;

 private:
  const GameMode* Find(const std::function<bool(const GameMode&)>& match) const;
  std::vector<GameMode> modes_;
};

// Every mode of the game registers here, one line each (app/modes.cpp).
void RegisterModes(ModeRegistry& modes);
