// The tournament around the tower's matches: entry, the control floors, the choice of each deal,
// what a match's end leads to, revival offers and their cost, the countdown and the reward of
// the floor reached.
#include "tower/climbing_tower_tournament.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <utility>
#include <vector>

#include "engine/random.hpp"
#include "rules/random_source.hpp"

namespace {

using T = ClimbingTowerTournament;
using Deal = T::Deal;
using Next = T::Next;

// Answers RandomInt with the given values in turn and records the ranges asked for.
class ScriptedRandom final : public RandomSource {
 public:
  // The deque is taken by value and moved in, so each test can write its answers inline.
  explicit ScriptedRandom(std::deque<int> answers) : answers_(std::move(answers)) {}
  // Gives the answers back unchecked against the range, so a script must itself hold values that
  // fit. Once the answers run out, the lower bound is returned instead of failing.
  int RandomInt(int a, int b) override {
    asked.emplace_back(a, b);
    if (answers_.empty()) return a;
    const int v = answers_.front();
    answers_.pop_front();
    return v;
  }
  // Real draws take the lower bound and leave no entry in `asked`, which lists integer draws.
  float RandomReal(float a, float) override { return a; }
  std::vector<std::pair<int, int>> asked;

 private:
  std::deque<int> answers_;
};

// A tournament started with the control floors 7, 11, 14 and 17.
T Started() {
  // One answer for each control floor, in the order Start draws them: 7 from 6..9, 11 from 10..12,
  // 14 from 13..15 and 17 from 16..17.
  ScriptedRandom random({7, 11, 14, 17});
  T t;
  t.Start(random);
  return t;
}

// Wins matches until the player stands on `floor`.
void ClimbTo(T& t, int floor) {
  while (t.g_CurRankClimbingTower < floor) ASSERT_EQ(t.OnMatchEnd(0, false).next, Next::kNextMatch);
}

TEST(ClimbingTowerTournamentTest, ControlFloorsAreDrawnInOrderFromTheirRanges) {
  ScriptedRandom scripted({9, 12, 15, 17});
  T t;
  t.Start(scripted);
  // The pairs are the raw arguments of RandomInt, whose upper bound is exclusive: {6, 10} can give
  // 6 to 9. The ranges meet without overlapping, so the four floors come out distinct and
  // ascending without a sort.
  EXPECT_EQ(scripted.asked,
            (std::vector<std::pair<int, int>>{{6, 10}, {10, 13}, {13, 16}, {16, 18}}));
  EXPECT_EQ(t.g_RanksControlDealCard, (std::vector<int>{9, 12, 15, 17}));

  // Drawn by the engine's generator, every tournament's floors stay in their ranges.
  engine::Random::Get().Seed(17);
  // The same object is started again each time, so a Start that appended to the old floors instead
  // of replacing them would fail the size check.
  for (int i = 0; i < 500; ++i) {
    t.Start(engine::Random::Get());
    // ASSERT rather than EXPECT, because the lines below index the four entries.
    ASSERT_EQ(t.g_RanksControlDealCard.size(), 4u);
    const std::vector<int>& f = t.g_RanksControlDealCard;
    EXPECT_TRUE(f[0] >= 6 && f[0] <= 9) << f[0];
    EXPECT_TRUE(f[1] >= 10 && f[1] <= 12) << f[1];
    EXPECT_TRUE(f[2] >= 13 && f[2] <= 15) << f[2];
    EXPECT_TRUE(f[3] >= 16 && f[3] <= 17) << f[3];
  }
}

// Dirties the tournament first: floor 9, one revival offer used by the loss, the revival flag, a
// running timer and a dealt match. Each must be back at its initial value after the second Start.
TEST(ClimbingTowerTournamentTest, StartForgetsTheTournamentBefore) {
  T t = Started();
  ClimbTo(t, 9);
  t.OnMatchEnd(2, false);
  t.m_bReborned = true;  // revived, then left for the lobby before the next deal
  t.m_fTimerReborn = 3.f;
  t.OnDealt();
  ScriptedRandom random({6, 10, 13, 16});
  t.Start(random);
  EXPECT_EQ(t.g_CurRankClimbingTower, 1);
  EXPECT_EQ(t.m_NumReborn, 0);
  EXPECT_FALSE(t.m_bReborned);
  // -1 marks an idle countdown; 0 would not do, as the check is for exactly -1.
  EXPECT_EQ(t.m_fTimerReborn, -1.f);
  EXPECT_EQ(t.m_CountNumMatch, 0);
  EXPECT_EQ(t.g_RanksControlDealCard, (std::vector<int>{6, 10, 13, 16}));
}

TEST(ClimbingTowerTournamentTest, StartButtonsFollowTheFreeStartsLeft) {
  struct Case {
    bool tour, match;
    // Tournaments begun before this one, so 0 and 1 still give a free start and 2 is the first
    // paid one. ChooseDeal counts differently: its argument includes the running tournament.
    int started;
    bool free, diamond, video, matchShown;
  };
  const Case cases[] = {
      {true, false, 0, true, false, false, false},  // a new profile
      {true, false, 1, true, false, false, false},  // the second start is still free
      {true, false, 2, false, true, true, false},   // the third is paid
      {true, false, 40, false, true, true, false},
      {false, true, 0, false, false, false, true},   // between two matches
      {false, false, 5, false, false, false, false}  // a match running
  };
  for (const Case& c : cases) {
    // The count matters while a tournament may be started. With both flags false no button shows,
    // whatever the count.
    const T::StartButtons b = T::ShowButtonStart(c.tour, c.match, c.started);
    EXPECT_EQ(b.free, c.free) << c.started;
    EXPECT_EQ(b.diamond, c.diamond) << c.started;
    EXPECT_EQ(b.video, c.video) << c.started;
    EXPECT_EQ(b.match, c.matchShown) << c.started;
  }
}

TEST(ClimbingTowerTournamentTest, DealChoiceTestsRevivalThenEarlyFloorsThenControlFloors) {
  // Control floors 7, 11, 14 and 17; `started` includes the running tournament.
  struct Case {
    const char* name;
    int started, floor;
    bool reborned;
    Deal deal;
  };
  const Case cases[] = {
      {"first tournament, floor 1", 1, 1, false, Deal::kFavourPlayer},
      {"second tournament, floor 3", 2, 3, false, Deal::kFavourPlayer},
      {"third tournament, floor 2", 3, 2, false, Deal::kFavourPlayer},
      {"third tournament, floor 3", 3, 3, false, Deal::kPlain},
      {"first tournament, floor 4", 1, 4, false, Deal::kPlain},
      {"control floor", 1, 7, false, Deal::kFavourOpponent},
      {"last control floor", 9, 17, false, Deal::kFavourOpponent},
      {"floor beside a control floor", 1, 8, false, Deal::kPlain},
      {"revived on a control floor", 5, 14, true, Deal::kFavourPlayer},
      {"revived on a plain floor", 5, 9, true, Deal::kFavourPlayer},
  };
  // The early floors reach up to 3 in the first two tournaments and up to 2 in the third. A
  // pending revival comes before the control floors, which is why floor 14 favours the player when
  // revived.
  for (const Case& c : cases) {
    // A fresh tournament for each case, since ChooseDeal changes the object by clearing the
    // revival flag.
    T t = Started();
    t.g_CurRankClimbingTower = c.floor;
    t.m_bReborned = c.reborned;
    EXPECT_EQ(t.ChooseDeal(c.started), c.deal) << c.name;
    EXPECT_FALSE(t.m_bReborned) << c.name << ": the revival's deal is used up";
  }
  // Seat 0 is the local player and seat 2 the opponent, the same numbers OnMatchEnd takes as the
  // winner. -1 means that no seat is favoured.
  EXPECT_EQ(T::FavouredSeat(Deal::kFavourPlayer), 0);
  EXPECT_EQ(T::FavouredSeat(Deal::kFavourOpponent), 2);
  EXPECT_EQ(T::FavouredSeat(Deal::kPlain), -1);
}

TEST(ClimbingTowerTournamentTest, ReplayOfARevivedControlFloorFavoursThePlayerOnce) {
  T t = Started();
  ClimbTo(t, 11);
  ASSERT_EQ(t.ChooseDeal(3), Deal::kFavourOpponent);
  // A loss leaves the floor at 11, so the replay meets the same control floor.
  ASSERT_EQ(t.OnMatchEnd(2, false).next, Next::kReborn);
  // OnMatchEnd just makes the offer; accepting it is a separate step, played here by setting the
  // flag.
  t.m_bReborned = true;  // revived
  EXPECT_EQ(t.ChooseDeal(3), Deal::kFavourPlayer);
  // The favour lasts one deal: the next deal on that floor is the control floor's again.
  EXPECT_EQ(t.ChooseDeal(3), Deal::kFavourOpponent);
}

TEST(ClimbingTowerTournamentTest, WinningOnFloor17EndsOnTheTopFloorWithItsReward) {
  T t = Started();
  ClimbTo(t, 17);
  // The floor is raised before the tournament ends, so the reward is that of floor 18 and not of
  // floor 17, where the match was played.
  const T::MatchEnd end = t.OnMatchEnd(0, false);
  EXPECT_EQ(end.next, Next::kFinish) << "no match is played on floor 18";
  EXPECT_TRUE(end.interstitial);
  EXPECT_EQ(t.g_CurRankClimbingTower, 18);
  const T::Reward r = t.CalculateReward();
  EXPECT_EQ(r.floor, 18);
  EXPECT_EQ(r.gold, 204800000);
  EXPECT_EQ(r.diamonds, 40);
  EXPECT_FALSE(r.consolation);
  EXPECT_EQ(T::ResultText(r),
            "Chúc mừng bạn đã xuất sắc Leo Tháp lên Tầng 18/18. Phần thưởng của bạn là:");
}

TEST(ClimbingTowerTournamentTest, LossesUseTwoRevivalOffersThenEndTheTournament) {
  T t = Started();
  EXPECT_EQ(t.OnMatchEnd(2, false).next, Next::kReborn);
  // Counts offers made, not revivals taken: it is already 1 before anyone has accepted.
  EXPECT_EQ(t.m_NumReborn, 1);
  ClimbTo(t, 5);  // revived and climbing again
  EXPECT_EQ(t.OnMatchEnd(2, false).next, Next::kReborn);
  EXPECT_EQ(t.m_NumReborn, 2);
  // Whether the second offer was taken or not, the next loss ends the tournament at once.
  const T::MatchEnd end = t.OnMatchEnd(2, false);
  EXPECT_EQ(end.next, Next::kFinish);
  EXPECT_EQ(t.m_NumReborn, 2);
  EXPECT_EQ(t.g_CurRankClimbingTower, 5);
}

TEST(ClimbingTowerTournamentTest, FirstMatchLostWithoutRevivalPaysTheConsolation) {
  T t = Started();
  ASSERT_EQ(t.OnMatchEnd(2, false).next, Next::kReborn);
  // The revival panel is closed: the reward of floor 1.
  const T::Reward r = t.CalculateReward();
  EXPECT_EQ(r.floor, 1);
  EXPECT_TRUE(r.consolation);
  EXPECT_EQ(r.gold, 5000);
  EXPECT_EQ(r.diamonds, 0);
  EXPECT_EQ(T::ResultText(r), "Chúc bạn may mắn lần sau! Chúng tôi có quà cho bạn:");
}

TEST(ClimbingTowerTournamentTest, RewardOfEachFinalFloor) {
  struct Case {
    int floor;
    int64_t gold;
    int diamonds;
    bool consolation;
  };
  // Floors below 7 pay the consolation. From 7 on the gold doubles with each floor: floor 11 gives
  // 100000 × 2^4 = 1600000 and floor 18 gives 100000 × 2^11 = 204800000. Diamonds begin at floor
  // 13.
  const Case cases[] = {
      {1, 5000, 0, true},         {6, 5000, 0, true},        {7, 100000, 0, false},
      {11, 1600000, 0, false},    {12, 3200000, 0, false},   {13, 6400000, 5, false},
      {14, 12800000, 10, false},  {15, 25600000, 15, false}, {16, 51200000, 20, false},
      {17, 102400000, 30, false}, {18, 204800000, 40, false}};
  for (const Case& c : cases) {
    // Start is not needed here, as the reward depends on the floor and not on the control floors
    // drawn.
    T t;
    t.g_CurRankClimbingTower = c.floor;
    const T::Reward r = t.CalculateReward();
    EXPECT_EQ(r.gold, c.gold) << c.floor;
    EXPECT_EQ(r.diamonds, c.diamonds) << c.floor;
    EXPECT_EQ(r.consolation, c.consolation) << c.floor;
  }
}

TEST(ClimbingTowerTournamentTest, RevivalCostAndVideoByFloor) {
  struct Case {
    int floor, cost;
    bool video;
  };
  // Floors 11 and 12 are the boundary: the cost goes from 2 to 3 and the video is withdrawn at the
  // same step.
  const Case cases[] = {{1, 2, true},   {5, 2, true},    {11, 2, true},
                        {12, 3, false}, {13, 3, false},  {14, 5, false},
                        {15, 8, false}, {16, 12, false}, {17, 16, false}};
  for (const Case& c : cases) {
    T t;
    t.g_CurRankClimbingTower = c.floor;
    EXPECT_EQ(t.RebornCost(), c.cost) << c.floor;
    EXPECT_EQ(t.RebornByVideo(), c.video) << c.floor;
  }
}

TEST(ClimbingTowerTournamentTest, InterstitialAfterAMatch) {
  struct Case {
    const char* name;
    int winner;
    bool instant;
    int offersBefore;
    bool scheduled;
  };
  // The one case without an interstitial is a loss by the opponent's instant win that still leads
  // to a revival offer. With both offers used, the same loss ends the tournament and the
  // interstitial is back.
  const Case cases[] = {
      {"a win", 0, false, 0, true},
      {"a loss with offers left", 2, false, 0, true},
      {"the player's instant win", 0, true, 1, true},
      {"the opponent's instant win, an offer left", 2, true, 1, false},
      {"the opponent's instant win, no offer left", 2, true, 2, true},
  };
  for (const Case& c : cases) {
    T t = Started();
    ClimbTo(t, 4);
    // Set after the climb and just before the match end that reads it. The limit is two, so 1
    // leaves one offer and 2 leaves none.
    t.m_NumReborn = c.offersBefore;
    EXPECT_EQ(t.OnMatchEnd(c.winner, c.instant).interstitial, c.scheduled) << c.name;
  }

  struct Due {
    int launches, matches;
    bool due;
  };
  // Nothing is due in the first launch. From the second on, the due counts are 1, 4 and 7, those
  // leaving remainder 1 when divided by 3; 0 matches is not due.
  const Due dues[] = {{1, 1, false}, {1, 4, false}, {2, 1, true}, {2, 2, false},
                      {2, 3, false}, {2, 4, true},  {9, 7, true}, {9, 0, false}};
  for (const Due& d : dues) {
    EXPECT_EQ(T::InterstitialDue(d.launches, d.matches), d.due) << d.launches << " " << d.matches;
  }
}

TEST(ClimbingTowerTournamentTest, RevivalCountdownShowsAndNeverCloses) {
  T t = Started();
  EXPECT_FALSE(t.TickReborn(0.1f)) << "idle";
  t.StartRebornTimer();
  EXPECT_EQ(t.RebornFill(), 1.f);
  EXPECT_EQ(t.RebornSeconds(), 10);
  // 10 − 0.5 leaves 9.5 s: the fill is 9.5 / 10 = 0.95 and the seconds are rounded down to 9.
  EXPECT_TRUE(t.TickReborn(0.5f));
  EXPECT_FLOAT_EQ(t.RebornFill(), 0.95f);
  EXPECT_EQ(t.RebornSeconds(), 9);
  // About 0.1 s is left, which shows as 0 seconds while the countdown still runs.
  EXPECT_TRUE(t.TickReborn(9.4f));
  EXPECT_EQ(t.RebornSeconds(), 0);
  // This tick passes 0 and still returns true, so the caller gets one last update. The fill stops
  // at 0.01 instead of going negative, and the seconds become empty rather than 0.
  EXPECT_TRUE(t.TickReborn(0.2f));
  EXPECT_FLOAT_EQ(t.RebornFill(), 0.01f);
  EXPECT_EQ(t.RebornSeconds(), std::nullopt);
  EXPECT_FALSE(t.TickReborn(0.2f)) << "at 0 it stops counting";
}

TEST(ClimbingTowerTournamentTest, Labels) {
  // The total is part of the text, so callers pass just the floor.
  EXPECT_EQ(T::FloorText(1), "1 / 18");
  EXPECT_EQ(T::FloorText(18), "18 / 18");
  EXPECT_EQ(T::RankText(7), "Rank 7");
}

}  // namespace
