// Whole seeded tournaments on the real tower screen: the local player's turns played by
// autoplay, the tournament's own buttons clicked by path as a script does (every kind of start,
// revivals by diamonds and by video, closed offers, claimed and closed results). At every step:
// every card of a match exactly once, the floor in 1..18, at most two revival offers, the
// control floors in their ranges; at the end of each tournament the wallet moved by exactly the
// reward booked less the diamonds paid, and the screen is back to a new tournament.
#include <gtest/gtest.h>

#include <array>
#include <iostream>
#include <string>

#include "engine/singleton.hpp"
#include "engine/widgets.hpp"
#include "lobby/hall_controller.hpp"
#include "services/config.hpp"
#include "services/player_info_controller.hpp"
#include "services/player_role.hpp"
#include "support/headless_app.hpp"
#include "tower/climbing_tower_panels.hpp"
#include "tower/sam_climbing_tower_controller.hpp"

namespace {

using C = SamClimbingTowerController;

// Every card exactly once among the hands, the table, the earlier rounds and the undealt cards.
std::string CardProblem(const C& t) {
  std::array<int, 52> seen{};
  int total = 0;
  auto count = [&](const CardList& list) {
    for (uint8_t c : list) {
      if (c >= 52) return false;
      ++seen[c];
      ++total;
    }
    return true;
  };
  const match::MatchState& m = t.State();
  for (int s = 0; s < 4; ++s) {
    if (m.Occupied(s) && !count(m.seats[s].g_ListCards)) return "a bad card";
  }
  for (const CardList* list : {&m.m_ListCardOnTable, &m.m_ListCardPlayed, &m.m_ListCardUndealt}) {
    if (!count(*list)) return "a bad card";
  }
  for (int c = 0; c < 52; ++c) {
    if (seen[c] != 1) {
      return "card " + std::to_string(c) + " seen " + std::to_string(seen[c]) + " times (" +
             std::to_string(total) + " cards)";
    }
  }
  return "";
}

std::string TourProblem(const C& t) {
  const ClimbingTowerTournament& tour = t.m_Tour;
  if (tour.g_CurRankClimbingTower < 1 || tour.g_CurRankClimbingTower > 18) {
    return "floor " + std::to_string(tour.g_CurRankClimbingTower);
  }
  if (tour.m_NumReborn < 0 || tour.m_NumReborn > 2) {
    return std::to_string(tour.m_NumReborn) + " revival offers";
  }
  const auto& f = tour.g_RanksControlDealCard;
  if (f.size() != 4 || f[0] < 6 || f[0] > 9 || f[1] < 10 || f[1] > 12 || f[2] < 13 || f[2] > 15 ||
      f[3] < 16 || f[3] > 17) {
    return "control floors out of their ranges";
  }
  return "";
}

class TowerE2E : public test_support::HeadlessApp {
 protected:
  C& tower() { return Singleton<C>::Instance(); }
  void Step(double dt) { driver_->Advance(dt, dt); }
  // The rewarded video's reward arrives 0.2 s after it and is handled on the next frame.
  void AnswerVideo() {
    ASSERT_EQ(Run(R"({"cmd":"ad","outcome":"reward"})"), "");
    driver_->Advance(0.5, 0.1);
  }
  bool Shown(engine::Button* b) { return b && b->node()->ActiveInHierarchy() && b->interactable; }
  void Click(const std::string& path) {
    const std::string out = Run(R"({"cmd":"click","node":")" + path + R"("})");
    ASSERT_EQ(out, "") << path;
  }
};

TEST_F(TowerE2E, TwoHundredSeededTournamentsEndBackAtTheStartWithTheirRewardPaid) {
  Boot();
  Advance(0.5);
  if (Dump()["global"]["daily_bonus"] == true) {
    Run(R"({"cmd":"click","node":"DailyBonusPanel/Base/BtnClaim"})");
    Advance(1.5);
  }
  PlayerRole& role = Singleton<PlayerRole>::Instance();
  role.UpdateDiamond(100000);
  ASSERT_EQ(Run(R"({"cmd":"goto","mode":"tower"})"), "");
  ASSERT_EQ(app().main().m_GameState, GameState::SAM_CT);
  ASSERT_EQ(Run(R"({"cmd":"autoplay","on":true})"), "");
  C& t = tower();
  const double dt = 0.1;

  int matches = 0, revivals = 0, videos = 0, topFloor = 0, reached18 = 0, consolations = 0;
  for (int n = 0; n < 200 && !HasFailure(); ++n) {
    ASSERT_EQ(t.TableState(), C::STATE_NEW_TOURNAMENT) << "tournament " << n;
    const int64_t goldBefore = role.GetGold();
    const int diamondsBefore = role.m_Diamond;
    const int spentBefore = t.m_DiamondsSpent;
    // Starts: the free ones while they last, then diamonds and videos in turn.
    if (Shown(t.m_BtnStartFree)) {
      Click("Buttons/BtnStartFree");
    } else if (n % 2 == 0 || Config::WAITTING_TIME_FOR_ADS > 0.f) {
      Click("Buttons/BtnStartDiamond");
    } else {
      Click("Buttons/BtnStartVideo");
      Step(0.5);
      AnswerVideo();
      ++videos;
    }
    bool ended = false;
    int offers = 0;
    for (int step = 0; step < 200000 && !ended; ++step) {
      Step(dt);
      if (const std::string p = TourProblem(t); !p.empty()) {
        FAIL() << "tournament " << n << ", step " << step << ": " << p;
      }
      const int s = t.TableState();
      if (s == C::STATE_NOTIFY_SAM || s == C::STATE_FIGHT_CARD || s == C::STATE_FINISH_MATCH) {
        if (const std::string p = CardProblem(t); !p.empty()) {
          FAIL() << "tournament " << n << ", step " << step << ": " << p;
        }
      }
      if (s == C::STATE_NEW_MATCH && Shown(t.Widgets().m_BtnStart)) {
        Click("Buttons/BtnStart");
      } else if (s == C::STATE_REBORN && t.m_RebornPanel->Showing()) {
        ++offers;
        // Revive by diamonds, by video where offered, or close the offer, in turn.
        const int choice = (n + offers) % 3;
        if (choice == 2) {
          Click("Reborn/Frame/BtnClose");
        } else if (choice == 1 && t.m_Tour.RebornByVideo() &&
                   Config::WAITTING_TIME_FOR_ADS <= 0.f) {
          Click("Reborn/Frame/BtnRebornAds");
          Step(0.5);
          AnswerVideo();
          ASSERT_FALSE(t.m_RebornPanel->Showing()) << "tournament " << n;
          ++videos;
          ++revivals;
        } else {
          Click("Reborn/Frame/BtnRebornDiamond");
          ++revivals;
        }
      } else if (s == C::STATE_FINISH_TOURNAMENT && t.m_ResultPanel->Showing()) {
        ASSERT_TRUE(t.m_LastReward.has_value());
        const ClimbingTowerTournament::Reward reward = *t.m_LastReward;
        Click(n % 2 ? "Result/Frame/BtnClose" : "Result/Frame/BtnClaim");
        EXPECT_EQ(t.TableState(), C::STATE_NEW_TOURNAMENT) << "tournament " << n;
        EXPECT_EQ(role.GetGold() - goldBefore, reward.gold) << "tournament " << n;
        EXPECT_EQ(role.m_Diamond - diamondsBefore,
                  reward.diamonds - (t.m_DiamondsSpent - spentBefore))
            << "tournament " << n;
        EXPECT_LE(offers, 2) << "tournament " << n;
        topFloor = std::max(topFloor, reward.floor);
        if (reward.floor == 18) ++reached18;
        if (reward.consolation) ++consolations;
        ended = true;
      }
    }
    ASSERT_TRUE(ended) << "tournament " << n << " never ended";
    matches += t.m_Tour.m_CountNumMatch;
  }
  EXPECT_EQ(Singleton<PlayerInfoController>::Instance().GetNumCLTour(), 200);
  EXPECT_EQ(Singleton<PlayerInfoController>::Instance().g_BestClimbingTower, topFloor);
  std::cout << "[ tower ] 200 tournaments, " << matches << " matches, " << revivals << " revivals, "
            << videos << " videos, best floor " << topFloor << ", " << reached18
            << " reached floor 18, " << consolations << " consolations, " << app().game_time()
            << " s of play" << std::endl;
}

}  // namespace
