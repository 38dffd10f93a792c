#pragma once

#include "engine/node.hpp"

// The lobby screen.
class HallController {
 public:
  static constexpr const char* kPrefab = "Game/Prefab/Hall/Hall";

  // Builds the lobby under the panel root.
  void Init();
  // Tears the lobby screen down.
  void Destroy();
  engine::Node* root() const { return m_Root; }

 private:
  engine::Node* m_Root = nullptr;
};
