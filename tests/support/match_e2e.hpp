#pragma once

// Whole seeded matches of a mode on the real application, the local player's turns played by
// autoplay through the card taps and the fight and pass buttons. At every frame: every card
// exists once, the views agree with the hands, and the turn moves by the rules.
//
// Each mode's test folder instantiates the typed test with a fixture of its own:
//
//   struct MyMode {
//     static constexpr const char* kName = "...";  // in the test's output
//     // `app` is the test (a test_support::HeadlessApp): Boot, Advance, Run and app() serve.
//     template <class App> void Enter(App& app);   // boots and enters the mode's table
//     MatchTable& Table();                         // its presenter
//     bool CanStart();                             // a new match can be started now
//     template <class App> void Start(App& app);   // starts one, as a player would
//   };
//   using MyModes = ::testing::Types<MyMode>;
//   INSTANTIATE_TYPED_TEST_SUITE_P(MyMode, MatchE2E, MyModes);

#include <gtest/gtest.h>

#include <array>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/widgets.hpp"
#include "match/match_table.hpp"
#include "services/global_controller.hpp"
#include "support/headless_app.hpp"

namespace test_support {

// Every card of the deck exactly once among the hands, the table, the earlier rounds and the
// undealt cards; or no card at all once the table is cleared. Empty when it holds.
inline std::string CardProblem(const match::MatchState& m) {
  std::array<int, NUMBER_CARDS> seen{};
  int total = 0;
  auto count = [&](const CardList& list, const char* where) -> std::string {
    for (uint8_t c : list) {
      if (c >= NUMBER_CARDS) return std::string("card ") + std::to_string(c) + " in " + where;
      ++seen[c];
      ++total;
    }
    return "";
  };
  for (int s = 0; s < match::MAX_PLAYER; ++s) {
    if (const match::SeatState* seat = m.Seat(s)) {
      if (auto e = count(seat->g_ListCards, "a hand"); !e.empty()) return e;
    }
  }
  for (auto [list, where] : {std::pair{&m.m_ListCardOnTable, "the table"},
                             {&m.m_ListCardPlayed, "the played cards"},
                             {&m.m_ListCardUndealt, "the undealt cards"}}) {
    if (auto e = count(*list, where); !e.empty()) return e;
  }
  if (total == 0) return "";
  for (int c = 0; c < NUMBER_CARDS; ++c) {
    if (seen[c] != 1) {
      return "card " + std::to_string(c) + " seen " + std::to_string(seen[c]) + " times (" +
             std::to_string(total) + " cards)";
    }
  }
  return "";
}

// What the checks compare from one frame to the next.
struct MatchSnapshot {
  int state = 0, turn = 0, lastBlock = -1, matchMode = 0, announcer = -1;
  std::array<int, 4> cards{-1, -1, -1, -1}, playState{0, 0, 0, 0};
  std::array<bool, 4> notifyOne{};

  static MatchSnapshot Take(const MatchTable& t) {
    const match::MatchState& m = t.State();
    MatchSnapshot s;
    s.state = t.TableState();
    s.turn = m.m_FightTurn;
    s.lastBlock = m.m_PlayerIdLastBlock;
    s.matchMode = m.m_MatchMode;
    s.announcer = m.m_PlayerIdNotifySam;
    for (int i = 0; i < 4; ++i) {
      if (const match::SeatState* seat = m.Seat(i)) {
        s.cards[i] = seat->CardCount();
        s.playState[i] = seat->g_PlayState;
        s.notifyOne[i] = seat->g_bNotifyOne;
      }
    }
    return s;
  }
  // The first seat after `from` that is occupied and still in the round; -1 if none.
  int NextInRound(int from) const {
    for (int i = from + 1; i <= from + 3; ++i) {
      const int seat = i % 4;
      if (cards[seat] >= 0 && playState[seat] == match::PLAY_NORMAL) return seat;
    }
    return -1;
  }
};

// Whether a match is over in this state: its end, or any state the mode moves on to after it in
// the same frame (the tower's tournament decides at once what follows a match).
inline bool MatchOver(const MatchTable::States& st, int state) {
  return state != st.DEAL_CARD && state != st.NOTIFY_SAM && state != st.FIGHT_CARD &&
         state != st.FINISH_ROUND;
}

// One frame's checks against the previous snapshot; empty when everything holds.
inline std::string CheckMatchFrame(const MatchTable& t, const MatchSnapshot& prev,
                                   const MatchSnapshot& cur, int winnerBefore) {
  const MatchTable::States& st = t.states();
  std::ostringstream why;
  if (auto problem = CardProblem(t.State()); !problem.empty()) return problem;
  if (cur.state == st.FIGHT_CARD) {
    const CardList& local = t.Hand(0);
    if (t.HandViews().size() != static_cast<size_t>(local.size())) {
      return "the hand shows " + std::to_string(t.HandViews().size()) + " cards for " +
             std::to_string(local.size());
    }
    for (size_t i = 0; i < t.HandViews().size(); ++i) {
      if (t.HandViews()[i]->GetValue() != local[static_cast<int>(i)]) {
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
  if (prev.state == st.NOTIFY_SAM && cur.state != prev.state) {
    if (cur.lastBlock != -1) return "the first turn is not a lead";
    if (cur.matchMode == match::MATCH_NOTIFY_SAM && cur.turn != cur.announcer) {
      return "the announcer does not lead";
    }
    if (cur.matchMode == match::MATCH_NORMAL && winnerBefore != -1 && cur.turn != winnerBefore) {
      why << "the first turn is " << cur.turn << ", not the last winner " << winnerBefore;
      return why.str();
    }
  }
  if (prev.state != st.FIGHT_CARD) return "";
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
  if (MatchOver(st, cur.state)) {
    if (!played) return "the match ended without a play";
    const bool samFailed = prev.matchMode == match::MATCH_NOTIFY_SAM && t0 != prev.announcer;
    if (cur.cards[t0] != 0 && !samFailed) return "the match ended with cards in the player's hand";
    return "";
  }
  if (played) {
    const bool lead = prev.lastBlock == -1;
    if (!lead && prev.lastBlock == t0) return "a seat beat its own play";
    if (cur.notifyOne[t0] && !prev.notifyOne[t0] && !(lead && cur.cards[t0] == 1)) {
      return "BÁO 1 raised by a play that is not a lead leaving one card";
    }
    const int next = cur.NextInRound(t0);
    if (next == -1) {
      if (cur.lastBlock != -1 || cur.turn != t0) return "a play by the last seat in the round";
    } else if (cur.turn != next || cur.lastBlock != t0) {
      why << "after seat " << t0 << " played the turn is " << cur.turn << ", expected " << next;
      return why.str();
    }
  } else if (passed) {
    if (prev.lastBlock == -1) return "a pass at a lead";
    MatchSnapshot after = prev;
    after.playState[t0] = match::PLAY_SKIP;
    const int next = after.NextInRound(t0);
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

template <class Mode>
class MatchE2E : public HeadlessApp {
  friend Mode;

 protected:
  struct Totals {
    int matches = 0, instant = 0, sam = 0, rounds = 0, refused = 0;
  };

  void Step(double dt) { driver_->Advance(dt, dt); }

  // `count` matches of the mode stepped at `dt`; stops at the first fault.
  Totals PlayMatches(int count, double dt) {
    mode_.Enter(*this);
    Totals totals;
    if (::testing::Test::HasFatalFailure()) return totals;
    LogCapture log;
    EXPECT_EQ(Run(R"({"cmd":"autoplay","on":true})"), "");
    MatchTable& t = mode_.Table();
    const MatchTable::States& st = t.states();
    int winner = -1;
    for (int m = 0; m < count && !::testing::Test::HasFailure(); ++m) {
      bool ready = false;
      for (double waited = 0; waited < 30 && !(ready = mode_.CanStart()); waited += dt) Step(dt);
      EXPECT_TRUE(ready) << Mode::kName << ", match " << m << " cannot start";
      mode_.Start(*this);
      MatchSnapshot prev = MatchSnapshot::Take(t);
      bool finished = false;
      for (int frame = 0; frame < 200000 && !finished; ++frame) {
        Step(dt);
        const MatchSnapshot cur = MatchSnapshot::Take(t);
        const std::string problem = CheckMatchFrame(t, prev, cur, winner);
        if (!problem.empty()) {
          ADD_FAILURE() << Mode::kName << ", match " << m << ", frame " << frame << ": " << problem;
          return totals;
        }
        if (prev.lastBlock != -1 && cur.lastBlock == -1 && cur.state == prev.state) {
          ++totals.rounds;
        }
        if (MatchOver(st, cur.state)) {
          finished = true;
          if (prev.state == st.DEAL_CARD) ++totals.instant;
          if (cur.matchMode == match::MATCH_NOTIFY_SAM) ++totals.sam;
          winner = t.State().m_Winner;
        }
        prev = cur;
      }
      EXPECT_TRUE(finished) << Mode::kName << ", match " << m << " never ended";
      ++totals.matches;
    }
    for (const auto& line : log.lines()) {
      if (line.find("BOT đánh không hợp lệ!") != std::string::npos) ++totals.refused;
    }
    std::cout << "[ match ] " << Mode::kName << ": " << totals.matches << " matches, "
              << totals.instant << " instant wins, " << totals.sam << " Sâm announced, "
              << totals.rounds << " rounds, " << totals.refused << " bot plays refused, "
              << app().game_time() << " s of play in " << app().frames() << " frames" << std::endl;
    return totals;
  }

  // Enters the mode, deals a match and runs it to its first turn.
  void ReachPlay() {
    mode_.Enter(*this);
    if (::testing::Test::HasFatalFailure()) return;
    MatchTable& t = mode_.Table();
    for (double waited = 0; waited < 30 && !mode_.CanStart(); waited += 0.1) Step(0.1);
    mode_.Start(*this);
    for (double waited = 0; waited < 30 && t.TableState() != t.states().FIGHT_CARD; waited += 0.1) {
      Step(0.1);
    }
    ASSERT_EQ(t.TableState(), t.states().FIGHT_CARD) << Mode::kName;
  }

  Mode mode_;
};

TYPED_TEST_SUITE_P(MatchE2E);

TYPED_TEST_P(MatchE2E, TwoHundredSeededMatchesKeepEveryCardAndTheTurnOrderAndEveryOneEnds) {
  EXPECT_EQ(this->PlayMatches(200, 0.1).matches, 200);
}

TYPED_TEST_P(MatchE2E, MatchesSteppedAtSixtyFramesASecondFollowTheSameRules) {
  EXPECT_EQ(this->PlayMatches(12, 1.0 / 60.0).matches, 12);
}

// Every mode's table shows a chop (a four of a kind on a two) with its flash and stamp, lights
// the seat whose turn it is, and carries the keyboard's focus and strip, the hint button, the
// lasting Sâm mark and the timer's seconds.
TYPED_TEST_P(MatchE2E, AChopShowsItsStampAndTheTurnSeatIsLit) {
  this->ReachPlay();
  if (::testing::Test::HasFatalFailure()) return;
  MatchTable& t = this->mode_.Table();
  engine::Node* root = t.TableNode();
  for (const char* path : {"Cards/Focus", "KeyHelp", "KeyHelp/BtnClose", "Buttons/BtnHint"}) {
    EXPECT_TRUE(root->Find(path)) << TypeParam::kName << ": " << path;
  }
  int opponent = -1;
  for (int s = 1; s < match::MAX_PLAYER && opponent < 0; ++s) {
    if (t.Occupied(s)) opponent = s;
  }
  ASSERT_GT(opponent, 0);
  for (int s : {0, opponent}) {
    for (const char* path : {"SamMark", "TimeBar/Seconds", "TurnGlow"}) {
      EXPECT_TRUE(t.Seat(s)->m_Transform->Find(path)) << TypeParam::kName << ": seat " << s << path;
    }
  }
  // The opponent led the two of spades; the local player holds four sevens.
  match::MatchState m = t.State();
  for (int s = 0; s < match::MAX_PLAYER; ++s) {
    if (!m.Occupied(s)) continue;
    m.seats[s].g_ListCards.clear();
    m.seats[s].g_PlayState = match::PLAY_NORMAL;
  }
  for (uint8_t c : {2, 45, 32, 19, 6}) m.seats[0].g_ListCards.push_back(c);
  m.seats[static_cast<size_t>(opponent)].g_ListCards.push_back(42);
  m.m_FightTurn = 0;
  m.m_PlayerIdLastBlock = m.currentPlayerBlockCard = opponent;
  m.lastPlayerBlockCard = -1;
  m.m_CurrentSetOnTable.reset();
  m.m_CurSingleCardOnTable = 40;
  t.ResumeMatch(m);
  this->Step(0.1);
  EXPECT_TRUE(t.Seat(0)->TurnLit()) << TypeParam::kName;
  EXPECT_FALSE(t.Seat(opponent)->TurnLit()) << TypeParam::kName;
  EXPECT_FALSE(t.ChopShown());
  const std::array<uint8_t, 4> four{45, 32, 19, 6};
  const std::span<const uint8_t> play(four.data(), four.size());
  ASSERT_EQ(t.DoCheckFightCard(play), MatchTable::FIGHT_GRANTED);
  t.DoPlayerFightGranted(play);
  t.FindNextFightTurn();
  this->Step(0.5);
  ASSERT_TRUE(t.ChopEffect()) << TypeParam::kName << " has no chop effect";
  EXPECT_TRUE(t.ChopShown()) << TypeParam::kName;
  EXPECT_EQ(t.ChopEffect()->parent(), root);
  const auto* stamp = t.ChopEffect()->template FindComponent<engine::Sprite>("Stamp");
  ASSERT_TRUE(stamp);
  EXPECT_EQ(stamp->sprite_name, MatchTable::CHOP_TWO_SPRITE);
  EXPECT_TRUE(t.ChopEffect()->Find("Flash"));
  EXPECT_FALSE(t.Seat(0)->TurnLit()) << TypeParam::kName;
  EXPECT_TRUE(t.Seat(t.State().m_FightTurn)->TurnLit()) << TypeParam::kName;
  this->Step(MatchTable::CHOP_HOLD + MatchTable::CHOP_FADE);
  EXPECT_FALSE(t.ChopShown()) << TypeParam::kName;
}

// Every seat's status, with the longest texts, stays inside the 16:9 screen and off every seat's
// avatar and name plate.
TYPED_TEST_P(MatchE2E, StatusPillsStayOnScreenAndOffTheSeats) {
  this->ReachPlay();
  if (::testing::Test::HasFatalFailure()) return;
  MatchTable& t = this->mode_.Table();
  struct Box {
    float l, r, b, t;
  };
  auto overlap = [](const Box& a, const Box& o) {
    return a.l < o.r && o.l < a.r && a.b < o.t && o.b < a.t;
  };
  // A seat's part on the canvas (the layers sit at its origin).
  auto part = [](const engine::Node& seat, const char* path) {
    const engine::Node* n = seat.Find(path);
    const engine::Vec2 c{seat.position.x + n->position.x * seat.scale.x,
                         seat.position.y + n->position.y * seat.scale.y};
    const float w = n->size.x * seat.scale.x / 2.f, h = n->size.y * seat.scale.y / 2.f;
    return Box{c.x - w, c.x + w, c.y - h, c.y + h};
  };
  std::vector<Box> seats;
  for (int s = 0; s < match::MAX_PLAYER; ++s) {
    if (!t.Occupied(s)) continue;
    const engine::Node& seat = *t.Seat(s)->m_Transform;
    seats.push_back(part(seat, "Avatar"));
    seats.push_back(part(seat, "Name"));
  }
  for (const char* text : {MatchTable::TEXT_NOTIFY_SAM, MatchTable::TEXT_CANCEL_SAM}) {
    for (int s = 0; s < match::MAX_PLAYER; ++s) {
      if (t.Occupied(s)) t.ShowStatus(s, text, 5.f);
    }
    this->Step(0.1);
    for (int s = 0; s < match::MAX_PLAYER; ++s) {
      if (!t.Occupied(s)) continue;
      const engine::Node* pill = t.TableNode()->Find("Labels/Status" + std::to_string(s));
      ASSERT_TRUE(pill && pill->active()) << TypeParam::kName << ": seat " << s;
      const float w = pill->size.x / 2.f, h = pill->size.y / 2.f;
      const Box b{pill->position.x - w, pill->position.x + w, pill->position.y - h,
                  pill->position.y + h};
      EXPECT_TRUE(b.l >= -640.f && b.r <= 640.f && b.b >= -360.f && b.t <= 360.f)
          << TypeParam::kName << ": seat " << s << " " << text;
      for (const Box& o : seats) {
        EXPECT_FALSE(overlap(b, o)) << TypeParam::kName << ": seat " << s << " " << text;
      }
    }
  }
}

// Every mode's table has the "?" that opens the rules, and it answers a click during play.
TYPED_TEST_P(MatchE2E, ItsRulesButtonOpensTheRulesDuringPlay) {
  this->ReachPlay();
  if (::testing::Test::HasFatalFailure()) return;
  const engine::Node* button = this->mode_.Table().TableNode()->Find("Buttons/BtnRules");
  ASSERT_TRUE(button && button->ActiveInHierarchy()) << TypeParam::kName;
  ASSERT_TRUE(GlobalController::instance);
  ASSERT_FALSE(GlobalController::instance->RulesShowing());
  EXPECT_EQ(this->Run(R"({"cmd":"click","node":")" + button->Path() + "\"}"), "")
      << TypeParam::kName;
  EXPECT_TRUE(GlobalController::instance->RulesShowing()) << TypeParam::kName;
}

REGISTER_TYPED_TEST_SUITE_P(MatchE2E, StatusPillsStayOnScreenAndOffTheSeats,
                            TwoHundredSeededMatchesKeepEveryCardAndTheTurnOrderAndEveryOneEnds,
                            MatchesSteppedAtSixtyFramesASecondFollowTheSameRules,
                            AChopShowsItsStampAndTheTurnSeatIsLit,
                            ItsRulesButtonOpensTheRulesDuringPlay);

}  // namespace test_support
