#pragma once

#include <cstdint>
#include <vector>

#include "engine/node.hpp"
#include "engine/widgets.hpp"

// How to play, in short sections with small pictures drawn from the game's own cards. It lives
// in the cross-screen holder, so the lobby's menu and the table open the same panel.
class RulesPanelUI {
 public:
  static constexpr const char* kPrefab = "Game/Prefab/Global/RulesPanel";
  static constexpr const char* kSectionPrefab = "Game/Prefab/Global/RulesSection";
  static constexpr float kCardScale = 0.55f;
  static constexpr float kCardStep = 30.f;  // cards of one group overlap like a held hand
  static constexpr float kGroupGap = 28.f;

  // A section of the page; 255 in `cards` separates two groups.
  struct Section {
    const char* heading;
    const char* body;
    std::vector<uint8_t> cards;
  };
  static const std::vector<Section>& Sections();

  explicit RulesPanelUI(engine::Node* parent);
  RulesPanelUI(const RulesPanelUI&) = delete;
  RulesPanelUI& operator=(const RulesPanelUI&) = delete;

  // Opens at the top of the page (built on the first opening).
  void Show();
  void Hide();
  bool Showing() const { return root_ && root_->active(); }
  engine::Node* root() const { return root_; }

 private:
  void Build();

  engine::Node* root_ = nullptr;
  engine::ScrollView* list_ = nullptr;
  bool built_ = false;
};
