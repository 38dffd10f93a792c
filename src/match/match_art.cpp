/*
 * Gathers names through one helper that drops repeats and keeps the order of first appearance, so
 * a sprite named by several templates is listed once, at its earliest place.
 */
#include "match/match_art.hpp"

#include <set>

#include "engine/prefab.hpp"
#include "rules/card.hpp"

std::vector<std::string> TableArt(const std::vector<std::string>& templates,
                                  const std::vector<std::string>& extra, int avatars) {
  std::vector<std::string> names;
  std::set<std::string> seen;
  auto add = [&](const std::string& name) {
    if (seen.insert(name).second) names.push_back(name);
  };
  for (const std::string& name : extra) add(name);
  for (const std::string& t : templates) {
    for (const std::string& name : engine::Prefabs::SpriteNames(t)) add(name);
  }
  for (int id = 1; id <= avatars; ++id) add("avatar_id_" + std::to_string(id));
  // The bound is inclusive because 52 is the card back.
  for (int card = 0; card <= 52; ++card) add(CardSpriteName(static_cast<uint8_t>(card)));
  return names;
}
