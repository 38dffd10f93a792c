#pragma once

#include <vector>

#include "engine/node.hpp"
#include "engine/widgets.hpp"
#include "lobby/hall_panel.hpp"
#include "lobby/leader_board_manager.hpp"

// The leaderboard panel: the top fifty of the field with the local player ranked among them by
// current gold, the player's neighbours when below the top list, and a fixed bar with the
// player's own rank and gold.
class LeaderBoardUI final : public HallPanel {
 public:
  static constexpr const char* kPrefab = "Game/Prefab/Hall/LeaderBoardUI";
  static constexpr const char* kItemPrefab = "Game/Prefab/Hall/LeaderBoardItem";

  engine::Node* m_Panel = nullptr;
  engine::Node* m_Mask = nullptr;
  engine::ScrollView* m_ScrollView = nullptr;
  engine::Node* m_Content = nullptr;
  engine::Button* m_BtnClose = nullptr;
  engine::Label* m_YourRankLB = nullptr;
  engine::Label* m_YourNameLB = nullptr;
  engine::Label* m_YourGoldLB = nullptr;

  explicit LeaderBoardUI(engine::Node* parent);
  ~LeaderBoardUI() override;

  void Show() override;
  void Hide() override;
  bool IsShown() const override;
  engine::Node* Root() const override { return m_Panel; }

  // The rank text of the fixed bar: "12." or "~200." below the field.
  static std::string RankText(int rank);
  // The rows shown last, in order (a separator row is an empty name at rank 0).
  const std::vector<TopPlayer>& rows() const { return rows_; }

 private:
  void AddRow(const TopPlayer& row, int index, bool you);
  void AddSeparator();
  std::vector<TopPlayer> rows_;
};
