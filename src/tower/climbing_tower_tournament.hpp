#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tower/sam_cl_config.hpp"

class RandomSource;

// A climbing-tower tournament without its screen: the floor table, the four control floors, the
// choice of each deal, what a match's end leads to (the next floor, a revival offer or the end),
// the revival's cost and the reward of the floor reached. The controller owns one, shows what it
// decides and books what it pays. Nothing of it is stored: leaving the tower abandons it.
class ClimbingTowerTournament {
 public:
  static constexpr int MAX_RANK = Sam_CL_Config::MAX_RANK_CLIMBING_TOWER;
  static constexpr int MAX_NUM_REBORN_PER_TOUR = 2;
  static constexpr float MAX_TIMER_REBORN = 10.f;
  // A floor whose gold entry is 0 pays this much instead.
  static constexpr int64_t CONSOLATION_GOLD = 5000;
  // Revival by video is offered while the revival costs at most this many diamonds.
  static constexpr int MAX_REBORN_COST_BY_VIDEO = 2;

  // Seconds from the end of a match.
  static constexpr float SHOW_CARD_REMAIN_DELAY = 0.75f;
  static constexpr float SHOW_RESULT_DELAY = 2.5f;
  static constexpr float INTERSTITIAL_DELAY = 4.f;
  static constexpr float NEXT_MATCH_DELAY = 5.f;
  static constexpr float REBORN_PANEL_DELAY = 4.f;
  static constexpr float RESULT_PANEL_DELAY = 6.f;
  // From closing the revival panel to the result panel.
  static constexpr float RESULT_PANEL_AFTER_CANCEL = 1.f;
  // The wait before the seats slide back: the same opponent after a revival, a new one else.
  static constexpr float NEW_MATCH_WAIT_REBORN = 0.2f;
  static constexpr float NEW_MATCH_WAIT = 1.f;

  struct Floor {
    int64_t gold;
    int diamonds;
    int reborn;  // what reviving after a loss on this floor costs
  };
  // Floors 1..18 in order.
  static const std::array<Floor, MAX_RANK>& FloorTable();

  // ---- the tournament (the controller's documented fields)
  int g_CurRankClimbingTower = 1;
  std::array<int, MAX_RANK> g_GoldRewards{};
  std::array<int, MAX_RANK> g_DiamondRewards{};
  std::array<int, MAX_RANK> g_DiamondReborns{};
  std::vector<int> g_RanksControlDealCard;
  int m_NumReborn = 0;
  bool m_bReborned = false;
  float m_fTimerReborn = -1.f;
  int m_CountNumMatch = 0;

  ClimbingTowerTournament() { InitRewards(); }

  // The floor table into the three lists.
  void InitRewards();
  // A new tournament: floor 1, no revival offered or pending, no match dealt, and the four
  // control floors drawn in order from 6–9, 10–12, 13–15 and 16–17.
  void Start(RandomSource& random);

  // ---- the entry
  // Whether a start is free for a profile that has started `numTourStarted` tournaments.
  static bool FreeStart(int numTourStarted) {
    return numTourStarted < Sam_CL_Config::NUM_TOUR_FREE;
  }
  struct StartButtons {
    bool free = false, diamond = false, video = false, match = false;
  };
  static StartButtons ShowButtonStart(bool bStartTour, bool bStartMatch, int numTourStarted);

  // ---- the deal
  enum class Deal { kPlain, kFavourPlayer, kFavourOpponent };
  // The deal of the next match, tested in this order: a revival just granted (it is used up),
  // the early floors (1–3 in a profile's first two tournaments, 1–2 later; the count includes
  // the running one), a control floor (the opponent favoured), else plain.
  Deal ChooseDeal(int numTourStarted);
  // The seat a deal favours, -1 for a plain one (the opponent sits at seat 2).
  static int FavouredSeat(Deal deal);
  void OnDealt() { ++m_CountNumMatch; }
  bool IsControlFloor(int floor) const;

  // ---- the end of a match
  enum class Next { kNextMatch, kReborn, kFinish };
  struct MatchEnd {
    bool interstitial = false;  // schedule the interstitial check
    Next next = Next::kNextMatch;
  };
  // The winner seat of the match just ended and whether it ended at the deal. A win climbs a
  // floor (the top floor ends the tournament); a loss uses a revival offer while one is left.
  MatchEnd OnMatchEnd(int winnerSeat, bool instantWin);
  // The interstitial due 4 s after a match: from the second launch, on the first match of
  // every three dealt.
  static bool InterstitialDue(int countLaunch, int countNumMatch) {
    return countLaunch > 1 && countNumMatch % 3 == 1;
  }

  // ---- revival
  int RebornCost() const { return g_DiamondReborns[Index(g_CurRankClimbingTower)]; }
  bool RebornByVideo() const { return RebornCost() <= MAX_REBORN_COST_BY_VIDEO; }
  // The countdown from its start; display only, reaching 0 closes nothing.
  void StartRebornTimer() { m_fTimerReborn = MAX_TIMER_REBORN; }
  // One frame of the countdown; false when it was not running.
  bool TickReborn(float delta);
  // The countdown's fill, at least 0.01, and the whole seconds it shows (none once at 0).
  float RebornFill() const;
  std::optional<int> RebornSeconds() const;

  // ---- the reward of the floor reached
  struct Reward {
    int floor = 1;
    int64_t gold = 0;
    int diamonds = 0;
    bool consolation = false;  // the floor pays nothing; the consolation gold instead
  };
  Reward CalculateReward() const;
  // What the result panel says above the items.
  static std::string ResultText(const Reward& reward);

  // ---- labels
  static std::string FloorText(int floor);  // the floor button: "7 / 18"
  static std::string RankText(int floor);   // a seat: "Rank 7"

 private:
  static size_t Index(int floor);
};
