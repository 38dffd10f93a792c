// Whole seeded matches on the real classic table, the local player's turns played by autoplay
// through the card taps and the fight and pass buttons. At every frame: every card exactly once,
// the views agree with the hands, and the turn moves by the rules.
#include <gtest/gtest.h>

#include <array>
#include <iostream>
#include <sstream>

#include "engine/widgets.hpp"
#include "services/config.hpp"
#include "table_fixture.hpp"

namespace {

using table_test::CardProblem;

struct Snapshot {
  int state = 0, turn = 0, lastBlock = -1, matchMode = 0, announcer = -1;
  std::array<int, 4> cards{-1, -1, -1, -1}, playState{0, 0, 0, 0};
  std::array<bool, 4> notifyOne{};
};

Snapshot Take(const SamController& t) {
  Snapshot s;
  s.state = t.TableState();
  s.turn = t.State().m_FightTurn;
  s.lastBlock = t.State().m_PlayerIdLastBlock;
  s.matchMode = t.State().m_MatchMode;
  s.announcer = t.State().m_PlayerIdNotifySam;
  for (int i = 0; i < 4; ++i) {
    if (const match::SeatState* seat = t.State().Seat(i)) {
      s.cards[i] = seat->CardCount();
      s.playState[i] = seat->g_PlayState;
      s.notifyOne[i] = seat->g_bNotifyOne;
    }
  }
  return s;
}

// The first seat after `from` that is occupied and still in the round; -1 if none.
int NextInRound(const Snapshot& s, int from) {
  for (int i = from + 1; i <= from + 3; ++i) {
    const int seat = i % 4;
    if (s.cards[seat] >= 0 && s.playState[seat] == match::PLAY_NORMAL) return seat;
  }
  return -1;
}

struct Totals {
  int matches = 0, instant = 0, sam = 0, samWon = 0, blocks = 0, rounds = 0, refused = 0;
};

class TableE2E : public table_test::TableTest, public ::testing::WithParamInterface<int> {
 protected:
  // One step's checks against the previous snapshot; empty when everything holds.
  std::string Check(const Snapshot& prev, const Snapshot& cur, int winnerBefore) {
    const SamController& t = table();
    std::ostringstream why;
    if (auto problem = CardProblem(t); !problem.empty()) return problem;
    if (cur.state == SamController::STATE_FIGHT_CARD) {
      const match::SeatState* local = t.State().Seat(0);
      if (t.HandViews().size() != static_cast<size_t>(local->CardCount())) {
        return "the hand shows " + std::to_string(t.HandViews().size()) + " cards for " +
               std::to_string(local->CardCount());
      }
      for (size_t i = 0; i < t.HandViews().size(); ++i) {
        if (t.HandViews()[i]->GetValue() != local->g_ListCards[static_cast<int>(i)]) {
          return "the hand views are not the hand in hand order";
        }
      }
      if (t.FightViews().size() != static_cast<size_t>(t.State().m_ListCardOnTable.size())) {
        return "the table shows other cards than were played this round";
      }
      if (cur.cards[cur.turn] < 0 || cur.playState[cur.turn] != match::PLAY_NORMAL) {
        return "the turn is at a seat that cannot play";
      }
      if (!t.Seat(cur.turn)->TimeBarShown()) return "no timer bar at the seat whose turn it is";
    }
    // The first turn of a match.
    if (prev.state == SamController::STATE_NOTIFY_SAM && cur.state != prev.state) {
      if (cur.lastBlock != -1) return "the first turn is not a lead";
      if (cur.matchMode == SamController::MATCH_NOTIFY_SAM && cur.turn != cur.announcer) {
        return "the announcer does not lead";
      }
      if (cur.matchMode == SamController::MATCH_NORMAL && winnerBefore != -1 &&
          cur.turn != winnerBefore) {
        why << "the first turn is " << cur.turn << ", not the last winner " << winnerBefore;
        return why.str();
      }
    }
    if (prev.state != SamController::STATE_FIGHT_CARD) return "";
    // What seat prev.turn did, if anything.
    const int t0 = prev.turn;
    for (int s = 0; s < 4; ++s) {
      if (s != t0 && cur.cards[s] != prev.cards[s]) {
        why << "seat " << s << " played out of turn (turn " << t0 << ")";
        return why.str();
      }
    }
    const bool played = cur.cards[t0] < prev.cards[t0];
    const bool roundEnded = prev.lastBlock != -1 && cur.lastBlock == -1;
    const bool passed =
        !played && (cur.playState[t0] == match::PLAY_SKIP || (roundEnded && prev.turn != cur.turn));
    if (cur.state == SamController::STATE_FINISH_MATCH) {
      if (!played) return "the match ended without a play";
      const bool samFailed =
          prev.matchMode == SamController::MATCH_NOTIFY_SAM && t0 != prev.announcer;
      if (cur.cards[t0] != 0 && !samFailed)
        return "the match ended with cards in the player's hand";
      return "";
    }
    if (played) {
      const bool lead = prev.lastBlock == -1;
      if (!lead && prev.lastBlock == t0) return "a seat beat its own play";
      if (cur.notifyOne[t0] && !prev.notifyOne[t0] && !(lead && cur.cards[t0] == 1)) {
        return "BÁO 1 raised by a play that is not a lead leaving one card";
      }
      const int next = NextInRound(cur, t0);
      if (next == -1) {
        if (cur.lastBlock != -1 || cur.turn != t0) return "a play by the last seat in the round";
      } else if (cur.turn != next || cur.lastBlock != t0) {
        why << "after seat " << t0 << " played the turn is " << cur.turn << ", expected " << next;
        return why.str();
      }
    } else if (passed) {
      if (prev.lastBlock == -1) return "a pass at a lead";
      Snapshot after = prev;
      after.playState[t0] = match::PLAY_SKIP;
      const int next = NextInRound(after, t0);
      if (next == prev.lastBlock || next == -1) {
        if (!roundEnded || cur.turn != prev.lastBlock) {
          why << "the round did not return to seat " << prev.lastBlock << " (turn " << cur.turn
              << ")";
          return why.str();
        }
        for (int s = 0; s < 4; ++s) {
          if (cur.cards[s] >= 0 && cur.playState[s] != match::PLAY_NORMAL) {
            return "a seat is still out after the round ended";
          }
        }
      } else if (cur.turn != next) {
        why << "after seat " << t0 << " passed the turn is " << cur.turn << ", expected " << next;
        return why.str();
      }
    } else if (cur.turn != prev.turn || cur.lastBlock != prev.lastBlock) {
      return "the turn moved without a play or a pass";
    }
    return "";
  }

  Totals PlayMatches(int mode, int count, double dt) {
    Enter(mode);
    Totals totals;
    test_support::LogCapture log;
    EXPECT_EQ(Run(R"({"cmd":"autoplay","on":true})"), "");
    int winner = -1;
    for (int m = 0; m < count && !HasFailure(); ++m) {
      SamController& t = table();
      EXPECT_TRUE(RunUntil([&] { return t.m_BtnStart->node()->active(); }, 30, dt));
      PressStart();
      Snapshot prev = Take(t);
      bool finished = false;
      for (int frame = 0; frame < 200000 && !finished; ++frame) {
        Step(dt);
        const Snapshot cur = Take(t);
        const std::string problem = Check(prev, cur, winner);
        if (!problem.empty()) {
          ADD_FAILURE() << "mode " << mode << ", match " << m << ", frame " << frame << ": "
                        << problem;
          return totals;
        }
        if (prev.lastBlock != -1 && cur.lastBlock == -1 && cur.state == prev.state) ++totals.rounds;
        if (cur.state == SamController::STATE_FINISH_MATCH) {
          finished = true;
          if (prev.state == SamController::STATE_DEAL_CARD) ++totals.instant;
          if (cur.matchMode == SamController::MATCH_NOTIFY_SAM) {
            ++totals.sam;
            if (t.Player(cur.announcer)->g_lGoldChange > 0) ++totals.samWon;
          }
          winner = t.State().m_Winner;
        }
        prev = cur;
      }
      EXPECT_TRUE(finished) << "mode " << mode << ", match " << m << " never ended";
      ++totals.matches;
    }
    for (const auto& line : log.lines()) {
      if (line.find("BOT đánh không hợp lệ!") != std::string::npos) ++totals.refused;
    }
    std::cout << "[ table ] mode " << mode << ": " << totals.matches << " matches, "
              << totals.instant << " instant wins, " << totals.sam << " Sâm announced ("
              << totals.samWon << " kept), " << totals.rounds << " rounds, " << totals.refused
              << " bot plays refused, " << app().game_time() << " s of play in " << app().frames()
              << " frames" << std::endl;
    return totals;
  }
};

TEST_P(TableE2E, TwoHundredSeededMatchesKeepEveryCardAndTheTurnOrderAndEveryOneEnds) {
  const Totals totals = PlayMatches(GetParam(), 200, 0.1);
  EXPECT_EQ(totals.matches, 200);
}

TEST_P(TableE2E, MatchesSteppedAtSixtyFramesASecondFollowTheSameRules) {
  const Totals totals = PlayMatches(GetParam(), 12, 1.0 / 60.0);
  EXPECT_EQ(totals.matches, 12);
}

INSTANTIATE_TEST_SUITE_P(Modes, TableE2E,
                         ::testing::Values(Config::MODE_SOLO, Config::MODE_3PLAYER,
                                           Config::MODE_FULL),
                         [](const auto& info) {
                           return info.param == Config::MODE_SOLO      ? std::string("OneBot")
                                  : info.param == Config::MODE_3PLAYER ? std::string("TwoBots")
                                                                       : std::string("ThreeBots");
                         });

}  // namespace
