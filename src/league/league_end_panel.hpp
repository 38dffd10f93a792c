#pragma once

#include <deque>
#include <string>

#include "engine/multicast.hpp"
#include "engine/node.hpp"
#include "engine/widgets.hpp"
#include "league/league_season.hpp"

// The end of a season: the league of the next one, the message and the reward of the final
// position, paid by its claim button. It belongs to the panels every screen can reach: one
// exists for the whole run, listening for the end of a season, and shows over whatever is open.
// The reward exists only while the panel is open.
class LeagueEndPanel {
 public:
  static LeagueEndPanel* instance;
  static constexpr const char* kPrefab = "Game/Prefab/SamLeague/LeagueEndPanel";
  static constexpr float kDiamondX = 150.f;

  engine::Node* m_MaskGO = nullptr;
  engine::Node* m_BaseGO = nullptr;
  engine::Sprite* m_LeagueSpr = nullptr;
  engine::Label* m_LeagueLB = nullptr;
  engine::Label* m_MessageLB = nullptr;
  engine::Node* m_GoldItem = nullptr;
  engine::Label* m_GoldLB = nullptr;
  engine::Node* m_DiamondItem = nullptr;
  engine::Label* m_DiamondLB = nullptr;
  engine::Button* m_BtnClaim = nullptr;

  // Builds the panel, hidden, under `parent`, and listens for the end of a season.
  explicit LeagueEndPanel(engine::Node* parent);
  ~LeagueEndPanel();
  LeagueEndPanel(const LeagueEndPanel&) = delete;
  LeagueEndPanel& operator=(const LeagueEndPanel&) = delete;

  // A season ended: shows its panel (nothing below the league's unlock level). A season that
  // ends while another's panel is still open waits for that one to be claimed.
  void ShowPanel(int leagueId, int nextLeagueId, int rankId, bool bFinished);
  // Hides the panel and pays its reward with the claim effects (once per showing).
  void OnClaim();
  bool Showing() const;
  const tagRIL& reward() const { return m_Reward; }
  int next_league() const { return m_NextLeagueId; }
  std::string message() const;

 private:
  struct Pending {
    int leagueId, nextLeagueId, rankId;
    bool finished;
  };
  void Present(const Pending& season);
  void Hide();

  engine::Node* m_Root = nullptr;
  engine::Subscription m_EndLeague;
  std::deque<Pending> m_Waiting;
  tagRIL m_Reward;
  int m_NextLeagueId = -1;
};
