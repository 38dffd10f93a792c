// The stored running match: its texts, a save read back, and stored values that must not be
// resumed (each with the key the log names).
#include "table/sam_match_save.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "platform/prefs.hpp"
#include "rules/card_notation.hpp"
#include "rules/sam_fight_check.hpp"
#include "services/config.hpp"
#include "stored_match.hpp"
#include "support/fresh_app.hpp"

namespace {

using platform::Prefs;
using S = SamMatchSave;

class SamMatchSaveTest : public test_support::FreshApp {
 protected:
  // A running four-seat match at a lead of seat 2.
  void StoreLead() {
    table_test::StoreRunningMatchAtALead();
    Prefs::SetString("sam_player_0", "3-17-40-0");
    Prefs::SetString("sam_player_1", "4-5-0");
    Prefs::SetString("sam_player_2", "6-19-32-45-0");
    Prefs::SetString("sam_player_3", "7-0");
    Prefs::SetInt("sam_fight_turn", 2);
  }
  // The same match after seat 2 led a pair and seat 3 passed; seat 0 to play.
  void StoreFollow() {
    StoreLead();
    Prefs::SetString("sam_player_2", "32-45-0");
    Prefs::SetString("sam_player_3", "7-1");
    Prefs::SetString("sam_card_in_table", "6-19");
    Prefs::SetInt("sam_id_last_block", 2);
    Prefs::SetInt("sam_cp_block", 2);
    Prefs::SetInt("sam_fight_turn", 0);
  }
};

TEST_F(SamMatchSaveTest, Texts) {
  const CardList hand{3, 17, 40};
  EXPECT_EQ(S::SeatText(std::span<const uint8_t>(hand.data(), 3), 0), "3-17-40-0");
  EXPECT_EQ(S::SeatText({}, 1), "1");
  EXPECT_EQ(S::TableText(std::nullopt, NO_CARD), "255");
  EXPECT_EQ(S::TableText(std::nullopt, 14), "14");
  const CardList cards = Cards("Ah 2d 3c");
  const auto set = ClassifyFightCards(std::span<const uint8_t>(cards.data(), 3));
  ASSERT_TRUE(set);
  EXPECT_EQ(S::TableText(set, NO_CARD), "0-14-28");
}

TEST_F(SamMatchSaveTest, SaveReadsBack) {
  S::Match m;
  m.m_bMatchPlaying = true;
  for (auto [seat, hand] : {std::pair{0, "3h 5d 9c"}, {1, "6h"}, {2, "4s 8s"}}) {
    m.seats[seat].occupied = true;
    m.seats[seat].g_ListCards = Hand(hand);
  }
  m.seats[1].g_PlayState = 1;
  m.m_FightTurn = 0;
  m.m_PlayerIdLastBlock = m.currentPlayerBlockCard = 2;
  const CardList set = Cards("Jh Qh Kh");
  m.m_CurrentSetOnTable = ClassifyFightCards(std::span<const uint8_t>(set.data(), 3));
  S::Save(m);
  EXPECT_EQ(Prefs::GetInt("sam_imp"), 1);
  EXPECT_EQ(Prefs::GetString("sam_player_3", "absent"), "");  // an empty seat's key is emptied
  const auto back = S::Load(Config::MODE_3PLAYER);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->seats[0].g_ListCards, m.seats[0].g_ListCards);
  EXPECT_EQ(back->seats[1].g_PlayState, 1);
  EXPECT_EQ(back->seats[2].g_PlayState, 0);
  EXPECT_FALSE(back->Occupied(3));
  EXPECT_TRUE(back->m_bMatchPlaying);
  EXPECT_EQ(back->m_FightTurn, 0);
  ASSERT_TRUE(back->m_CurrentSetOnTable);
  EXPECT_EQ(back->m_CurrentSetOnTable->GetType(), SamCardSet::STRAIGHT);
  EXPECT_EQ(back->m_CurSingleCardOnTable, NO_CARD);

  m.m_bMatchPlaying = false;
  S::Save(m);
  EXPECT_EQ(Prefs::GetInt("sam_imp"), 0);
  EXPECT_FALSE(S::Load(Config::MODE_3PLAYER));
}

TEST_F(SamMatchSaveTest, ValidSavesLoad) {
  StoreLead();
  auto m = S::Load(Config::MODE_FULL);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->m_FightTurn, 2);
  EXPECT_EQ(Text(m->seats[2].g_ListCards), Text(Hand("7s 7c 7d 7h")));
  StoreFollow();
  m = S::Load(Config::MODE_FULL);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->seats[3].g_PlayState, 1);
  ASSERT_TRUE(m->m_CurrentSetOnTable);
  EXPECT_EQ(m->m_CurrentSetOnTable->GetType(), SamCardSet::PAIR);
  // The three-seat mode reads seats 0..2 only and ignores an old seat 3.
  Prefs::SetString("sam_player_3", "rubbish");
  EXPECT_TRUE(S::Load(Config::MODE_3PLAYER));
}

TEST_F(SamMatchSaveTest, AceLowStraightComesBackAsAStraight) {
  StoreFollow();
  Prefs::SetString("sam_player_2", "32-45-0");
  Prefs::SetString("sam_card_in_table", "0-14-28");  // Ah 2d 3c
  Prefs::SetString("sam_player_0", "3-17-40-0");     // 4h 5d 2s
  Prefs::SetString("sam_player_1", "4-5-0");
  Prefs::SetString("sam_player_3", "7-1");
  const auto m = S::Load(Config::MODE_FULL);
  ASSERT_TRUE(m);
  ASSERT_TRUE(m->m_CurrentSetOnTable);
  EXPECT_EQ(m->m_CurrentSetOnTable->GetType(), SamCardSet::STRAIGHT);
  const CardList bigger = Cards("2h 3d 4c");
  const CardList longer = Cards("2h 3d 4c 5s");
  EXPECT_EQ(DoCheckFightCard(std::span<const uint8_t>(bigger.data(), 3), NO_CARD,
                             &*m->m_CurrentSetOnTable)
                .result,
            SamFightCheck::FIGHT_GRANTED);
  EXPECT_NE(DoCheckFightCard(std::span<const uint8_t>(longer.data(), 4), NO_CARD,
                             &*m->m_CurrentSetOnTable)
                .result,
            SamFightCheck::FIGHT_GRANTED);
}

struct Corruption {
  const char* name;
  std::function<void()> edit;
  const char* key;  // the key the log names
};

class SamMatchSaveCorrupt : public SamMatchSaveTest,
                            public ::testing::WithParamInterface<Corruption> {};

TEST_P(SamMatchSaveCorrupt, IsNotResumed) {
  StoreFollow();
  ASSERT_TRUE(S::Load(Config::MODE_FULL));
  GetParam().edit();
  test_support::LogCapture log;
  EXPECT_FALSE(S::Load(Config::MODE_FULL));
  EXPECT_TRUE(log.Contains(std::string("\"") + GetParam().key + "\""))
      << (log.lines().empty() ? "nothing logged" : log.lines().back());
  // Given up: no later table, of whatever mode, resumes what is left of it.
  EXPECT_EQ(Prefs::GetInt("sam_imp", -1), 0);
  EXPECT_TRUE(log.Contains("\"sam_imp\" = 0"));
  for (int mode : {Config::MODE_SOLO, Config::MODE_3PLAYER, Config::MODE_FULL}) {
    EXPECT_FALSE(S::Load(mode)) << mode;
  }
}

auto SetS(const char* key, const char* value) {
  return [=] { Prefs::SetString(key, value); };
}
auto SetI(const char* key, int value) {
  return [=] { Prefs::SetInt(key, value); };
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SamMatchSaveCorrupt,
    ::testing::Values(
        Corruption{"EmptySeat", SetS("sam_player_1", "0"), "sam_player_1"},
        Corruption{"MissingSeat", [] { Prefs::DeleteKey("sam_player_3"); }, "sam_player_3"},
        Corruption{"SeatNotText", SetI("sam_player_3", 7), "sam_player_3"},
        Corruption{"NotACard", SetS("sam_player_1", "4-52-0"), "sam_player_1"},
        Corruption{"Letters", SetS("sam_player_1", "4-x-0"), "sam_player_1"},
        Corruption{"EmptyPart", SetS("sam_player_1", "4--5-0"), "sam_player_1"},
        Corruption{"Negative", SetS("sam_player_1", "-4-5-0"), "sam_player_1"},
        Corruption{"PlayState", SetS("sam_player_1", "4-5-2"), "sam_player_1"},
        Corruption{"ElevenCards", SetS("sam_player_1", "4-5-8-9-10-11-12-13-14-15-16-0"),
                   "sam_player_1"},
        Corruption{"CardTwiceInHands", SetS("sam_player_1", "3-5-0"), "sam_player_1"},
        Corruption{"CardInHandAndTable", SetS("sam_card_in_table", "6-32"), "sam_card_in_table"},
        Corruption{"TableNoPlay", SetS("sam_card_in_table", "8-9"), "sam_card_in_table"},
        Corruption{"TableNotACard", SetS("sam_card_in_table", "60"), "sam_card_in_table"},
        Corruption{"TableEmptyAfterPlay", SetS("sam_card_in_table", "255"), "sam_card_in_table"},
        Corruption{"TableHoldsCardsAtLead",
                   [] {
                     Prefs::SetInt("sam_id_last_block", -1);
                     Prefs::SetInt("sam_cp_block", -1);
                     Prefs::SetString("sam_player_3", "7-0");
                   },
                   "sam_card_in_table"},
        Corruption{"TurnOutside", SetI("sam_fight_turn", 4), "sam_fight_turn"},
        Corruption{"TurnNone", SetI("sam_fight_turn", -1), "sam_fight_turn"},
        Corruption{"TurnAtPassedSeat", SetI("sam_fight_turn", 3), "sam_fight_turn"},
        Corruption{"TurnMissing", [] { Prefs::DeleteKey("sam_fight_turn"); }, "sam_fight_turn"},
        Corruption{"TurnNotInt", SetS("sam_fight_turn", "0"), "sam_fight_turn"},
        Corruption{"LastBlockOutside", SetI("sam_id_last_block", 7), "sam_id_last_block"},
        Corruption{"CurrentBlockDisagrees", SetI("sam_cp_block", 1), "sam_cp_block"},
        Corruption{"PreviousBlockOutside", SetI("sam_lp_block", 9), "sam_lp_block"},
        Corruption{"TurnAtLastPlay", SetI("sam_fight_turn", 2), "sam_fight_turn"},
        Corruption{"LastPlayPassed", SetS("sam_player_2", "32-45-1"), "sam_player_2"},
        Corruption{"AnnouncerBeaten",
                   [] {
                     Prefs::SetInt("sam_match_mode", 1);
                     Prefs::SetInt("sam_p_notify", 1);
                   },
                   "sam_id_last_block"},
        Corruption{"MatchMode", SetI("sam_match_mode", 2), "sam_match_mode"},
        Corruption{"AnnouncerWithoutAnnouncement", SetI("sam_p_notify", 1), "sam_p_notify"},
        Corruption{"AnnouncerMissing", SetI("sam_match_mode", 1), "sam_p_notify"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SamMatchSaveTest, AnnouncedMatchLeadsWithItsAnnouncer) {
  StoreLead();
  Prefs::SetInt("sam_match_mode", 1);
  Prefs::SetInt("sam_p_notify", 2);
  const auto m = S::Load(Config::MODE_FULL);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->m_PlayerIdNotifySam, 2);
  Prefs::SetInt("sam_fight_turn", 1);
  test_support::LogCapture log;
  EXPECT_FALSE(S::Load(Config::MODE_FULL));
  EXPECT_TRUE(log.Contains("\"sam_fight_turn\""));
  // An announcer not seated at this table (the refusal gave the save up: store it again).
  Prefs::SetInt("sam_imp", 1);
  Prefs::SetInt("sam_fight_turn", 2);
  EXPECT_TRUE(S::Load(Config::MODE_3PLAYER));
  Prefs::SetInt("sam_p_notify", 3);
  Prefs::SetInt("sam_fight_turn", 3);
  EXPECT_FALSE(S::Load(Config::MODE_3PLAYER));
}

// Every save writes all four seats: a two-seat save over a four-seat one leaves nothing of the
// older match, which a four-seat table would otherwise stitch to the newer one.
TEST_F(SamMatchSaveTest, ASaveLeavesNoSeatOfAnOlderSave) {
  StoreLead();
  S::Match m;
  m.m_bMatchPlaying = true;
  for (auto [seat, hand] : {std::pair{0, "3h 5d 9c"}, {2, "4s 8s"}}) {
    m.seats[seat].occupied = true;
    m.seats[seat].g_ListCards = Hand(hand);
  }
  m.m_FightTurn = 2;
  S::Save(m);
  EXPECT_EQ(Prefs::GetString("sam_player_1", "absent"), "");
  EXPECT_EQ(Prefs::GetString("sam_player_3", "absent"), "");
  EXPECT_TRUE(S::Load(Config::MODE_SOLO));
  test_support::LogCapture log;
  EXPECT_FALSE(S::Load(Config::MODE_FULL));
  EXPECT_TRUE(log.Contains("\"sam_player_1\""));
}

// An older game's save taken during the deal holds the previous match's turn, which after a
// change to the two-seat table can name seat 3: before the first play the match is whole and
// only its first turn is to be given; once cards are played such a turn is a fault.
TEST_F(SamMatchSaveTest, TurnOfASeatTheModeDoesNotUse) {
  table_test::StoreRunningMatchAtALead();
  Prefs::SetString("sam_player_0", "0-1-2-3-4-5-6-7-8-9-0");
  Prefs::SetString("sam_player_2", "13-14-15-16-17-18-19-20-21-22-0");
  Prefs::SetInt("sam_fight_turn", 3);
  test_support::LogCapture log;
  auto m = S::Load(Config::MODE_SOLO);
  ASSERT_TRUE(m);
  EXPECT_TRUE(m->m_bFirstTurnByRule);
  EXPECT_TRUE(log.Contains("first-turn rule"));
  // Announced before the first play: the announcer leads.
  Prefs::SetInt("sam_match_mode", 1);
  Prefs::SetInt("sam_p_notify", 2);
  m = S::Load(Config::MODE_SOLO);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->m_FightTurn, 2);
  Prefs::SetInt("sam_match_mode", 0);
  Prefs::SetInt("sam_p_notify", -1);
  // A seat's turn that this table has is the stored one.
  Prefs::SetInt("sam_fight_turn", 2);
  m = S::Load(Config::MODE_SOLO);
  ASSERT_TRUE(m);
  EXPECT_FALSE(m->m_bFirstTurnByRule);
  EXPECT_EQ(m->m_FightTurn, 2);
  // After a play, it is a fault.
  Prefs::SetString("sam_player_2", "13-14-15-16-17-18-19-20-21-0");
  Prefs::SetInt("sam_fight_turn", 3);
  EXPECT_FALSE(S::Load(Config::MODE_SOLO));
  EXPECT_TRUE(log.Contains("is not resumed: \"sam_fight_turn\" names seat 3"));
}

TEST_F(SamMatchSaveTest, HandsComeBackInHandOrder) {
  StoreLead();
  Prefs::SetString("sam_player_2", "45-6-32-19-0");
  const auto m = S::Load(Config::MODE_FULL);
  ASSERT_TRUE(m);
  EXPECT_EQ(Text(m->seats[2].g_ListCards), Text(Hand("7h 7d 7c 7s")));
}

}  // namespace
