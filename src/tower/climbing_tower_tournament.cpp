/*
 * Holds the progress of one tower tournament and decides how each match is dealt, what follows it
 * and what the climb earns. InitRewards has to fill the reward arrays before CalculateReward reads
 * them, and Start resets the run and draws its control floors. For a match, ChooseDeal names the
 * side to favour and FavouredSeat turns that into a seat; afterwards OnMatchEnd moves the floor up
 * or spends a revival and returns the next step. The revival countdown is advanced from outside
 * through TickReborn.
 */
#include "tower/climbing_tower_tournament.hpp"

#include <algorithm>

#include "rules/random_source.hpp"

namespace {

// Each control floor is drawn from its own range, lower bound included, upper excluded.
constexpr std::array<std::array<int, 2>, 4> kControlFloorRanges{
    {{6, 10}, {10, 13}, {13, 16}, {16, 18}}};

// The early floors dealt in the player's favour: up to 3 in the first two tournaments of a
// profile, up to 2 afterwards.
constexpr int kEarlyFloorsFirstTours = 3;
constexpr int kEarlyFloorsLater = 2;

}  // namespace

// Row 0 is floor 1. A gold entry of 0 is not paid as such: it makes CalculateReward fall back to
// the consolation gold.
const std::array<ClimbingTowerTournament::Floor, ClimbingTowerTournament::MAX_RANK>&
ClimbingTowerTournament::FloorTable() {
  //      gold         diamonds  revival
  static constexpr std::array<Floor, MAX_RANK> kFloors{{
      {0, 0, 2},
      {0, 0, 2},
      {0, 0, 2},
      {0, 0, 2},
      {0, 0, 2},
      {0, 0, 2},
      {100000, 0, 2},
      {200000, 0, 2},
      {400000, 0, 2},
      {800000, 0, 2},
      {1600000, 0, 2},
      {3200000, 0, 3},
      {6400000, 5, 3},
      {12800000, 10, 5},
      {25600000, 15, 8},
      {51200000, 20, 12},
      {102400000, 30, 16},
      {204800000, 40, 20},
  }};
  return kFloors;
}

// Floors count from 1 and rows from 0; clamping first keeps an out-of-range floor inside the
// table, so 0 gives row 0.
size_t ClimbingTowerTournament::Index(int floor) {
  return static_cast<size_t>(std::clamp(floor, 1, MAX_RANK) - 1);
}

void ClimbingTowerTournament::InitRewards() {
  const auto& floors = FloorTable();
  for (size_t i = 0; i < floors.size(); ++i) {
    g_GoldRewards[i] = static_cast<int>(floors[i].gold);
    g_DiamondRewards[i] = floors[i].diamonds;
    g_DiamondReborns[i] = floors[i].reborn;
  }
}

void ClimbingTowerTournament::Start(RandomSource& random) {
  g_CurRankClimbingTower = 1;
  m_fTimerReborn = -1.f;
  m_NumReborn = 0;
  m_CountNumMatch = 0;
  // A revival granted in a tournament that was then left must not carry into the next one.
  m_bReborned = false;
  // Cleared first so that a second Start does not add to the earlier floors. The ranges do not
  // overlap, which makes the four drawn floors distinct and ascending.
  g_RanksControlDealCard.clear();
  for (const auto& range : kControlFloorRanges) {
    g_RanksControlDealCard.push_back(random.RandomInt(range[0], range[1]));
  }
}

ClimbingTowerTournament::StartButtons ClimbingTowerTournament::ShowButtonStart(bool bStartTour,
                                                                               bool bStartMatch,
                                                                               int numTourStarted) {
  StartButtons b;
  b.match = bStartMatch;
  if (bStartTour) {
    b.free = FreeStart(numTourStarted);
    b.diamond = b.video = !b.free;
  }
  return b;
}

bool ClimbingTowerTournament::IsControlFloor(int floor) const {
  return std::find(g_RanksControlDealCard.begin(), g_RanksControlDealCard.end(), floor) !=
         g_RanksControlDealCard.end();
}

// Uses up the revival flag, so it must be called once per deal: a second call would lose the
// favour. A revival outranks the floor rules, so a player revived on a control floor is favoured
// there. Control floors start at 6 and cannot collide with the early floors.
ClimbingTowerTournament::Deal ClimbingTowerTournament::ChooseDeal(int numTourStarted) {
  if (m_bReborned) {
    m_bReborned = false;
    return Deal::kFavourPlayer;
  }
  const int earlyFloors =
      numTourStarted <= Sam_CL_Config::NUM_TOUR_FREE ? kEarlyFloorsFirstTours : kEarlyFloorsLater;
  if (g_CurRankClimbingTower <= earlyFloors) return Deal::kFavourPlayer;
  if (IsControlFloor(g_CurRankClimbingTower)) return Deal::kFavourOpponent;
  return Deal::kPlain;
}

int ClimbingTowerTournament::FavouredSeat(Deal deal) {
  switch (deal) {
    case Deal::kFavourPlayer:
      return 0;
    case Deal::kFavourOpponent:
      return 2;
    case Deal::kPlain:
      break;
  }
  return -1;
}

ClimbingTowerTournament::MatchEnd ClimbingTowerTournament::OnMatchEnd(int winnerSeat,
                                                                      bool instantWin) {
  MatchEnd end;
  // Seat 0 is the player; a negative seat also counts as a win here.
  const bool won = winnerSeat < 1;
  // An instant win against the player leads to a revival offer while one is left; the
  // interstitial waits for the end of the tournament then.
  end.interstitial = !instantWin || won || m_NumReborn >= MAX_NUM_REBORN_PER_TOUR;
  if (won) {
    // Reaching the top floor ends the climb without a match on it: a win on floor MAX_RANK - 1
    // returns kFinish, and the reward is that of MAX_RANK.
    g_CurRankClimbingTower += 1;
    if (g_CurRankClimbingTower >= MAX_RANK) {
      g_CurRankClimbingTower = MAX_RANK;
      end.next = Next::kFinish;
    } else {
      end.next = Next::kNextMatch;
    }
  } else if (m_NumReborn < MAX_NUM_REBORN_PER_TOUR) {
    // The revival is counted when it is offered, whether or not it is accepted. The interstitial
    // was decided above from the count before this step.
    m_NumReborn += 1;
    end.next = Next::kReborn;
  } else {
    end.next = Next::kFinish;
  }
  return end;
}

// The step that crosses zero still returns true: with 0.1 left and a delta of 0.2 the timer
// becomes -0.1, and only the next call returns false. The caller thus gets one last step to draw.
bool ClimbingTowerTournament::TickReborn(float delta) {
  if (m_fTimerReborn <= 0.f) return false;
  m_fTimerReborn -= delta;
  return true;
}

// The fill never drops below 0.01, even when the timer is at its idle -1.
float ClimbingTowerTournament::RebornFill() const {
  return std::max(0.01f, m_fTimerReborn / MAX_TIMER_REBORN);
}

// Cuts the fraction off, so 4.7 reads 4 and the last second reads 0 until the timer runs out.
std::optional<int> ClimbingTowerTournament::RebornSeconds() const {
  if (m_fTimerReborn <= 0.f) return std::nullopt;
  return static_cast<int>(m_fTimerReborn);
}

// Pays by the floor reached: floor 7 reads row 6 and gets 100000 gold, while floor 6 reads 0 and
// gets the consolation.
ClimbingTowerTournament::Reward ClimbingTowerTournament::CalculateReward() const {
  Reward r;
  r.floor = std::clamp(g_CurRankClimbingTower, 1, MAX_RANK);
  const size_t i = Index(r.floor);
  r.consolation = g_GoldRewards[i] == 0;
  r.gold = r.consolation ? CONSOLATION_GOLD : g_GoldRewards[i];
  r.diamonds = std::max(0, g_DiamondRewards[i]);
  return r;
}

std::string ClimbingTowerTournament::ResultText(const Reward& reward) {
  if (reward.consolation) return "Chúc bạn may mắn lần sau! Chúng tôi có quà cho bạn:";
  return "Chúc mừng bạn đã xuất sắc Leo Tháp lên Tầng " + std::to_string(reward.floor) + "/" +
         std::to_string(MAX_RANK) + ". Phần thưởng của bạn là:";
}

std::string ClimbingTowerTournament::FloorText(int floor) {
  return std::to_string(floor) + " / " + std::to_string(MAX_RANK);
}

std::string ClimbingTowerTournament::RankText(int floor) {
  return "Rank " + std::to_string(floor);
}
