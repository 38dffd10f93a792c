#pragma once

#include <array>
#include <vector>

#include "engine/multicast.hpp"
#include "tower/climbing_tower_tournament.hpp"

namespace engine {
class Button;
class Label;
class Node;
class ScrollView;
class Toggle;
}  // namespace engine

// The tower's detail panel, opened from the floor button: a modal with two pages behind
// toggles, the rules and the ranking. The ranking is the tower itself, floor 18 on top down to
// floor 1, each row a bar that narrows upwards with the floor's rewards beside it and the
// current floor highlighted. Its rows are built the first time the page is shown; later
// showings only move the highlight.
class DetailClimbingTowerUI {
 public:
  static constexpr const char* ROW_PREFAB = "Game/Prefab/Sam_ClimbingTower/DetailClimbingTowerRow";
  static constexpr float ROW_WIDTH = 760.f;
  static constexpr float ROW_STEP = 0.048f;  // of the width, lost per floor upwards
  static constexpr float ROW_HEIGHT = 72.f;
  static constexpr float HIGHLIGHT_MARGIN = 8.f;
  static constexpr float HIGHLIGHT_HEIGHT = 68.f;

  // The bar of a floor's row, as a share of the full width: 1 for floor 1, 0.184 for floor 18.
  static float RowScale(int floor) { return 1.f - ROW_STEP * static_cast<float>(floor - 1); }
  // The highlight around a row: its width whole units, its height fixed.
  static int HighlightWidth(int floor) {
    return static_cast<int>(RowScale(floor) * ROW_WIDTH + HIGHLIGHT_MARGIN);
  }

  engine::Node* m_Root = nullptr;
  engine::Toggle* m_TogRule = nullptr;
  engine::Toggle* m_TogRanking = nullptr;
  engine::Node* m_RulePage = nullptr;
  engine::Node* m_RankingPage = nullptr;
  engine::ScrollView* m_Scroll = nullptr;
  engine::Node* m_Content = nullptr;
  engine::Node* m_Highlight = nullptr;  // the current floor's, shown
  engine::Button* m_BtnClose = nullptr;
  // Floor 18 first, as they stand.
  std::vector<engine::Node*> m_Rows;

  // Finds the panel's widgets under `root` (hidden until shown).
  explicit DetailClimbingTowerUI(engine::Node* root);
  ~DetailClimbingTowerUI();
  DetailClimbingTowerUI(const DetailClimbingTowerUI&) = delete;
  DetailClimbingTowerUI& operator=(const DetailClimbingTowerUI&) = delete;

  // Opens on the ranking page with the tournament's floor highlighted.
  void Show(const ClimbingTowerTournament& tournament);
  // The close button (and Esc): "click" and hidden.
  void Hide();
  bool Showing() const;
  bool RankingShown() const;
  int HighlightedFloor() const { return highlighted_; }

 private:
  void ShowRanking();
  void BuildRows();
  void MoveHighlight();

  const ClimbingTowerTournament* tournament_ = nullptr;
  int highlighted_ = 0;
  engine::Subscription key_sub_;
};
