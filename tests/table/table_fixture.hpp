#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/singleton.hpp"
#include "platform/prefs.hpp"
#include "services/player_role.hpp"
#include "support/fresh_app.hpp"
#include "support/headless_app.hpp"
#include "support/match_e2e.hpp"
#include "table/sam_controller.hpp"

namespace table_test {

// The real game booted headless, in the lobby, then on the classic table.
class TableTest : public test_support::HeadlessApp {
 protected:
  // Boots with table mode `mode` stored (0 keeps the default) and a wallet of `gold`, and
  // enters the classic table.
  void Enter(int mode = 0, int64_t gold = 1'000'000'000) {
    if (mode) platform::Prefs::SetInt("mode_sam", mode);
    Boot(true);
    Advance(0.1);
    ASSERT_EQ(app().main().m_GameState, GameState::HALL);
    PlayerRole& role = Singleton<PlayerRole>::Instance();
    role.UpdateGold(gold - role.GetGold(), false);
    ASSERT_EQ(Run(R"({"cmd":"goto","mode":"sam"})"), "");
    ASSERT_EQ(app().main().m_GameState, GameState::SAM);
  }

  SamController& table() { return Singleton<SamController>::Instance(); }

  // A documented script of scripts/headless, run from a fresh launch with seed 1.
  ScriptRun RunSeededScript(const std::string& name) {
    options_.seed = 1;
    Boot();
    test_support::TempDir shots;
    return RunDocumentedScript(name, shots.path());
  }

  void Step(double dt) { driver_->Advance(dt, dt); }

  // Frames of `dt` until `done` holds or `seconds` of game time passed; whether it held.
  bool RunUntil(const std::function<bool()>& done, double seconds, double dt = 1.0 / 60.0) {
    for (double t = 0; t < seconds; t += dt) {
      if (done()) return true;
      Step(dt);
    }
    return done();
  }

  // Presses the start button through the driver, as a script does.
  void PressStart() { ASSERT_EQ(Run(R"({"cmd":"click","node":"BtnStart"})"), ""); }

  // Presses the start button and runs to the Sâm phase (no instant win in the seeds used).
  void StartToNotifySam() {
    PressStart();
    ASSERT_TRUE(
        RunUntil([&] { return table().TableState() != SamController::STATE_DEAL_CARD; }, 5));
  }

  // The match state of a seat.
  const match::SeatState& SeatOf(int seat) { return table().State().seats[seat]; }

  // Gives `seat` of `m` the hand `cards`, in hand order.
  static void SetHand(match::MatchState& m, int seat, std::initializer_list<uint8_t> cards) {
    CardList& hand = m.seats[seat].g_ListCards;
    hand = CardList(cards);
    SortCard(std::span<uint8_t>(hand.data(), hand.size()));
  }

  // Changes the match state between matches, as a stored value the table takes.
  void EditState(const std::function<void(match::MatchState&)>& edit) {
    match::MatchState m = table().State();
    edit(m);
    table().LoadState(m);
  }

  // Puts the table in play with the given hands (in any order), nothing on the table and the
  // turn at `turn`, as a resumed match; `edit` may change the state further before.
  void SetUpPlay(const std::array<std::vector<uint8_t>, 4>& hands, int turn,
                 const std::function<void(match::MatchState&)>& edit = {}) {
    match::MatchState m = table().State();
    for (int s = 0; s < 4; ++s) {
      match::SeatState& seat = m.seats[s];
      if (!seat.occupied) continue;
      seat.g_ListCards.clear();
      for (uint8_t c : hands[s]) seat.g_ListCards.push_back(c);
      SortCard(std::span<uint8_t>(seat.g_ListCards.data(), seat.g_ListCards.size()));
      seat.g_PlayState = match::PLAY_NORMAL;
    }
    m.m_bMatchPlaying = true;
    m.m_FightTurn = turn;
    m.m_PlayerIdLastBlock = m.currentPlayerBlockCard = m.lastPlayerBlockCard = -1;
    m.m_CurrentSetOnTable.reset();
    m.m_CurSingleCardOnTable = NO_CARD;
    if (edit) edit(m);
    table().ResumeMatch(m);
  }

  // Plays `cards` for the seat whose turn it is, as the table accepts a play.
  void Play(std::initializer_list<uint8_t> cards) {
    const CardList list(cards);
    const std::span<const uint8_t> span(list.data(), list.size());
    ASSERT_EQ(table().DoCheckFightCard(span), SamController::FIGHT_GRANTED);
    table().DoPlayerFightGranted(span);
    table().FindNextFightTurn();
  }
  void Pass() { table().OnPlayerSkip(); }
};

// Every card of the deck exactly once, or none at all once the table is cleared; empty when
// it holds.
inline std::string CardProblem(const SamController& t) {
  return test_support::CardProblem(t.State());
}

}  // namespace table_test
