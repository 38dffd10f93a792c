/*
 * Holds the match modes and finds them by state, name or game id, each unique because Add refuses
 * duplicates.
 */
#include "app/mode_registry.hpp"

#include "platform/log.hpp"

bool ModeRegistry::Add(GameMode mode) {
  // Init and Destroy are required because callers run them untested; Update, SaveData and the
  // table function may be empty.
  if (mode.state == GameState::LOADING || mode.state == GameState::HALL || mode.name.empty() ||
      !mode.Init || !mode.Destroy) {
    logger::Error("Modes: the mode \"" + mode.name + "\" is incomplete and is left out");
    return false;
  }
  if (ByState(mode.state) || ByName(mode.name) || ByGameId(mode.game_id)) {
    logger::Error("Modes: the mode \"" + mode.name +
                  "\" takes a state, name or game id already registered; it is left out");
    return false;
  }
  modes_.push_back(std::move(mode));
  return true;
}

const GameMode* ModeRegistry::Find(const std::function<bool(const GameMode&)>& match) const {
  for (const GameMode& m : modes_) {
    // The pointer leads into the registry's own list, so callers must not delete it.
    if (match(m)) return &m;
  }
  return nullptr;
}

const GameMode* ModeRegistry::ByState(GameState state) const {
  return Find([state](const GameMode& m) { return m.state == state; });
}

const GameMode* ModeRegistry::ByName(const std::string& name) const {
  return Find([&name](const GameMode& m) { return m.name == name; });
}

const GameMode* ModeRegistry::ByGameId(int gameId) const {
  return Find([gameId](const GameMode& m) { return m.game_id == gameId; });
}

std::string ModeRegistry::Names() const {
  std::string names;
  // Modes a and b give "a", "b" with the quotes, ready for an error message.
  for (const GameMode& m : modes_) names += (names.empty() ? "\"" : ", \"") + m.name + "\"";
  return names;
}
