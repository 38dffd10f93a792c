// A running match stored in the preference store and continued when the table is built: the
// stored turn moves next, an announcer keeps its announcement, the cards on the table must be
// beaten as they lay, and stored texts that cannot be trusted start a new match.
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/widgets.hpp"
#include "services/config.hpp"
#include "stored_match.hpp"
#include "support/fresh_app.hpp"
#include "table_fixture.hpp"

namespace {

using platform::Prefs;
using table_test::TableTest;

struct Stored {
  int mode;
  std::vector<std::pair<const char*, const char*>> texts;
  std::vector<std::pair<const char*, int>> ints;
};

void Store(const Stored& s) {
  Prefs::SetInt("mode_sam", s.mode);
  table_test::StoreRunningMatchAtALead();
  for (auto [k, v] : s.texts) Prefs::SetString(k, v);
  for (auto [k, v] : s.ints) Prefs::SetInt(k, v);
}

class TableResumeTest : public TableTest {
 protected:
  void ExpectResumedInPlay() {
    EXPECT_EQ(table().TableState(), SamController::STATE_FIGHT_CARD);
    EXPECT_TRUE(table().State().m_bMatchPlaying);
    EXPECT_FALSE(table().Widgets().m_BtnBackToLobby->interactable);
    EXPECT_FALSE(table().Widgets().m_BtnStart->node()->active());
  }
  void Click(const std::string& node) {
    ASSERT_EQ(Run(R"({"cmd":"click","node":")" + node + "\"}"), "") << node;
  }
};

TEST_F(TableResumeTest, TheStoredTurnMovesNext) {
  // Four seats at a lead of the bot at seat 2.
  Store({Config::MODE_FULL,
         {{"sam_player_0", "3-17-40-0"},
          {"sam_player_1", "4-5-0"},
          {"sam_player_2", "6-19-33-0"},
          {"sam_player_3", "7-0"}},
         {{"sam_fight_turn", 2}}});
  Enter();
  ExpectResumedInPlay();
  EXPECT_EQ(table().State().m_FightTurn, 2);
  EXPECT_EQ(table().Hand(0), (CardList{3, 17, 40}));
  EXPECT_EQ(table().HandViews().size(), 3u);
  EXPECT_TRUE(table().Seat(2)->TimeBarShown());
  EXPECT_TRUE(table_test::CardProblem(table()).empty()) << table_test::CardProblem(table());
  // The bot leads once the table's first think time has run out, with no Sâm phase before.
  ASSERT_TRUE(RunUntil([&] { return table().State().m_PlayerIdLastBlock == 2; }, 3));
  EXPECT_LT(table().Hand(2).size(), 3);
  EXPECT_NE(table().State().m_FightTurn, 2);
}

TEST_F(TableResumeTest, AnAnnouncedMatchKeepsItsAnnouncerAndTheStraightOnTheTable) {
  // The bot at seat 2 announced Sâm and led Ah 2d 3c; the local player is to beat it.
  Store({Config::MODE_FULL,
         {{"sam_player_0", "1-15-29-43-5-0"},  // 2h 3d 4c 5s 6h
          {"sam_player_1", "4-8-0"},
          {"sam_player_2", "32-45-0"},
          {"sam_player_3", "7-9-0"},
          {"sam_card_in_table", "0-14-28"}},
         {{"sam_match_mode", 1},
          {"sam_p_notify", 2},
          {"sam_id_last_block", 2},
          {"sam_cp_block", 2},
          {"sam_fight_turn", 0}}});
  Enter();
  ExpectResumedInPlay();
  ASSERT_TRUE(table().State().m_CurrentSetOnTable);
  EXPECT_EQ(table().State().m_CurrentSetOnTable->GetType(), SamCardSet::STRAIGHT);
  EXPECT_EQ(table().FightViews().size(), 3u);
  EXPECT_TRUE(table().Widgets().m_BtnPass->node()->active());
  // A longer straight is refused; the player's selection and turn stay.
  for (const char* c : {"Card1", "Card15", "Card29", "Card43"}) Click(std::string("Hand/") + c);
  Click("BtnFight");
  EXPECT_EQ(table().State().m_FightTurn, 0);
  EXPECT_EQ(table().Hand(0).size(), 5);
  // The bigger straight of the same length beats the announcer: the announcement fails.
  Click("Hand/Card43");
  Click("BtnFight");
  EXPECT_EQ(table().TableState(), SamController::STATE_FINISH_MATCH);
  EXPECT_EQ(table().Player(2)->g_lGoldChange, -60 * table().Bet());
  EXPECT_EQ(table().Player(0)->g_lGoldChange, 20 * table().Bet());
  EXPECT_EQ(Prefs::GetInt("sam_imp"), 0);
}

struct Corrupt {
  const char* name;
  Stored stored;
  const char* key;  // the key the log names
};

class TableResumeCorrupt : public TableResumeTest, public ::testing::WithParamInterface<Corrupt> {};

void PrintTo(const Corrupt& c, std::ostream* os) {
  *os << c.name;
}

// The four-seat lead of the first test, spoilt.
Stored Spoilt(std::vector<std::pair<const char*, const char*>> texts,
              std::vector<std::pair<const char*, int>> ints = {}) {
  Stored s{Config::MODE_FULL,
           {{"sam_player_0", "3-17-40-0"},
            {"sam_player_1", "4-5-0"},
            {"sam_player_2", "6-19-33-0"},
            {"sam_player_3", "7-0"}},
           {{"sam_fight_turn", 2}}};
  s.texts.insert(s.texts.end(), texts.begin(), texts.end());
  s.ints.insert(s.ints.end(), ints.begin(), ints.end());
  return s;
}

TEST_P(TableResumeCorrupt, StartsANewMatch) {
  Store(GetParam().stored);
  test_support::LogCapture log;
  Enter();
  EXPECT_TRUE(log.Contains(std::string("\"") + GetParam().key + "\""));
  // Given up for good: the flag is cleared, so no later table resumes what is left of it.
  EXPECT_EQ(Prefs::GetInt("sam_imp", -1), 0);
  EXPECT_TRUE(log.Contains("given up"));
  EXPECT_EQ(table().TableState(), SamController::STATE_NEW_MATCH);
  EXPECT_FALSE(table().State().m_bMatchPlaying);
  EXPECT_TRUE(table().Widgets().m_BtnStart->node()->active());
  EXPECT_TRUE(table().HandViews().empty());
  // And that new match runs: dealt in full and on into play.
  PressStart();
  ASSERT_TRUE(RunUntil([&] { return table().TableState() != SamController::STATE_DEAL_CARD; }, 5));
  EXPECT_EQ(table().Hand(0).size(), 10);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TableResumeCorrupt,
    ::testing::Values(Corrupt{"NoCards", Spoilt({{"sam_player_1", "0"}}), "sam_player_1"},
                      Corrupt{"NotACard", Spoilt({{"sam_player_3", "77-0"}}), "sam_player_3"},
                      Corrupt{"CardTwice", Spoilt({{"sam_player_3", "40-0"}}), "sam_player_3"},
                      Corrupt{"TableNoPlay",
                              Spoilt({{"sam_card_in_table", "8-9"}}, {{"sam_id_last_block", 2},
                                                                      {"sam_cp_block", 2},
                                                                      {"sam_fight_turn", 3}}),
                              "sam_card_in_table"},
                      Corrupt{"AnnouncerAway", Spoilt({}, {{"sam_match_mode", 1}}), "sam_p_notify"},
                      // A four-seat save read by a two-seat table after a play: seat 3's turn.
                      Corrupt{"TurnOfASeatGone",
                              {Config::MODE_SOLO,
                               {{"sam_player_0", "0-1-2-3-4-5-6-7-8-0"},
                                {"sam_player_2", "13-14-15-16-17-18-19-20-21-22-0"}},
                               {{"sam_fight_turn", 3}}},
                              "sam_fight_turn"}),
    [](const auto& info) { return std::string(info.param.name); });

// Closing the application during the deal stores the match; the next table continues it in
// play, at a lead of the stored turn, with no Sâm phase and no instant-win check.
TEST_F(TableResumeTest, AMatchSavedDuringTheDealResumesInPlay) {
  Enter(Config::MODE_3PLAYER);
  PressStart();
  Step(0.5);
  ASSERT_EQ(table().TableState(), SamController::STATE_DEAL_CARD);
  std::array<CardList, 4> hands;
  for (int s = 0; s < 4; ++s) {
    hands[s] = table().Hand(s);
  }
  ASSERT_EQ(Run(R"({"cmd":"event","name":"quit"})"), "");
  EXPECT_EQ(Prefs::GetInt("sam_imp"), 1);
  // The first match of a table starts at a random seat of it.
  const int turn = Prefs::GetInt("sam_fight_turn", -1);
  EXPECT_TRUE(turn >= 0 && turn <= 2) << turn;
  EXPECT_EQ(Prefs::GetString("sam_player_3", "absent"), "");
  Enter(Config::MODE_3PLAYER);
  ExpectResumedInPlay();
  EXPECT_EQ(table().State().m_FightTurn, turn);
  EXPECT_EQ(table().State().m_PlayerIdLastBlock, -1);
  for (int s = 0; s < 3; ++s) EXPECT_EQ(table().Hand(s), hands[s]) << s;
  EXPECT_FALSE(table().Widgets().m_NotifySamGO->active());
  // Between matches a save stores no match.
  EditState([&](match::MatchState& m) { m.m_bMatchPlaying = false; });
  ASSERT_EQ(Run(R"({"cmd":"event","name":"pause"})"), "");
  EXPECT_EQ(Prefs::GetInt("sam_imp"), 0);
}

// A four-seat match saved in play, won by seat 3; the table becomes a two-seat one and the game
// is closed during the next deal. That save stores the turn the new match starts with and no
// seat of the older save, so the reopened table continues the two-seat match as dealt; after
// it, back at four seats, nothing of either match is resumed.
TEST_F(TableResumeTest, AModeChangeBetweenSavesNeverStitchesTwoMatches) {
  Enter(Config::MODE_FULL);
  SamController& t = table();
  for (int s = 1; s < 4; ++s) t.Player(s)->g_lGold = 1'000'000'000;
  SetUpPlay(
      {{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {11}, {13, 14, 15, 16, 17, 18, 19, 20, 21, 22}, {30}}}, 3);
  ASSERT_EQ(Run(R"({"cmd":"event","name":"pause"})"), "");
  ASSERT_EQ(Prefs::GetString("sam_player_3"), "30-0");
  Play({30});  // seat 3 plays its last card and wins
  ASSERT_EQ(t.TableState(), SamController::STATE_FINISH_MATCH);
  ASSERT_EQ(t.State().m_FightTurn, 3);
  EXPECT_EQ(Prefs::GetInt("sam_imp"), 0);
  Step(7.1);
  ASSERT_TRUE(t.BoardShown());
  t.Board().CloseButton()->Click();
  Step(2.5);
  ASSERT_EQ(t.TableState(), SamController::STATE_NEW_MATCH);

  t.OnChooseTableBetBtn();
  t.ClassicWidgets()
      .m_BaseTableBetOptionGO->Find("Base/Modes/ModeSolo")
      ->Get<engine::Button>()
      ->Click();
  t.ClassicWidgets().m_BtnChooseTableBetOk->Click();
  Step(1.3);
  ASSERT_EQ(t.Mode(), Config::MODE_SOLO);
  PressStart();
  Step(0.5);
  ASSERT_EQ(t.TableState(), SamController::STATE_DEAL_CARD);
  const CardList hand0 = t.Hand(0), hand2 = t.Hand(2);
  ASSERT_EQ(Run(R"({"cmd":"event","name":"quit"})"), "");
  EXPECT_EQ(Prefs::GetInt("sam_imp"), 1);
  const int stored_turn = Prefs::GetInt("sam_fight_turn", -1);
  EXPECT_TRUE(stored_turn == 0 || stored_turn == 2) << stored_turn;
  EXPECT_EQ(Prefs::GetString("sam_player_1", "absent"), "");
  EXPECT_EQ(Prefs::GetString("sam_player_3", "absent"), "");

  // Reopened: the two-seat match as dealt, at the stored turn.
  Enter();
  ExpectResumedInPlay();
  EXPECT_EQ(table().Mode(), Config::MODE_SOLO);
  EXPECT_EQ(table().Hand(0), hand0);
  EXPECT_EQ(table().Hand(2), hand2);
  EXPECT_EQ(table().State().m_FightTurn, stored_turn);
  EXPECT_TRUE(table_test::CardProblem(table()).empty()) << table_test::CardProblem(table());

  // Played to its end; then four seats again, the lobby and the table: a new match waits.
  ASSERT_EQ(Run(R"({"cmd":"autoplay","on":true})"), "");
  ASSERT_TRUE(
      RunUntil([&] { return table().TableState() == SamController::STATE_FINISH_MATCH; }, 600));
  ASSERT_EQ(Run(R"({"cmd":"autoplay","on":false})"), "");
  EXPECT_EQ(Prefs::GetInt("sam_imp"), 0);
  Step(7.1);
  ASSERT_TRUE(table().BoardShown());
  table().Board().CloseButton()->Click();
  Step(2.5);
  ASSERT_EQ(table().TableState(), SamController::STATE_NEW_MATCH);
  table().OnChooseTableBetBtn();
  table()
      .ClassicWidgets()
      .m_BaseTableBetOptionGO->Find("Base/Modes/ModeFull")
      ->Get<engine::Button>()
      ->Click();
  table().ClassicWidgets().m_BtnChooseTableBetOk->Click();
  Step(1.3);
  ASSERT_EQ(table().Mode(), Config::MODE_FULL);
  table().OnBackToLobby();
  Step(0.1);
  ASSERT_EQ(Run(R"({"cmd":"goto","mode":"sam"})"), "");
  EXPECT_EQ(table().TableState(), SamController::STATE_NEW_MATCH);
  EXPECT_TRUE(table().HandViews().empty());
}

// An older game's save from the deal after a change to the two-seat table names seat 3's turn;
// the match is whole, so it resumes with its first turn given by the first-turn rule.
TEST_F(TableResumeTest, AStaleTurnBeforeTheFirstPlayGetsTheFirstTurnByTheRule) {
  std::set<int> turns;
  for (int run = 0; run < 12; ++run) {
    Store({Config::MODE_SOLO,
           {{"sam_player_0", "0-1-2-3-4-5-6-7-8-9-0"},
            {"sam_player_2", "13-14-15-16-17-18-19-20-21-22-0"},
            {"sam_player_3", "30-0"}},
           {{"sam_fight_turn", 3}}});
    options_.seed = static_cast<uint64_t>(run) + 1;
    Enter();
    ExpectResumedInPlay();
    EXPECT_EQ(table().Hand(0).size(), 10);
    EXPECT_EQ(table().Hand(2).size(), 10);
    EXPECT_FALSE(table().Occupied(3));
    turns.insert(table().State().m_FightTurn);
  }
  EXPECT_EQ(turns, (std::set<int>{0, 2}));
}

}  // namespace

namespace {

// The documented resume script: an announced match continued with its Ace-low straight on the
// table, then a spoilt seat text and a deal's save with a turn of a seat the table no longer has.
TEST_F(TableResumeTest, TheResumeScript) {
  const auto run = RunSeededScript("table_resume.jsonl");
  ASSERT_EQ(run.dumps.size(), 5u);
  auto c = [&](size_t i) { return run.dumps[i]["controller"]; };
  EXPECT_EQ(c(0)["table_state"], "STATE_FIGHT_CARD");
  EXPECT_EQ(c(0)["turn"], 0);
  EXPECT_EQ(c(0)["notify_sam_seat"], 2);
  EXPECT_EQ(c(0)["table"]["set"], nlohmann::json::parse("[0, 14, 28]"));
  // The longer straight is refused; the same length beats the announcer, who pays.
  EXPECT_EQ(c(1)["seats"][0]["hand"].size(), 5u);
  EXPECT_EQ(c(1)["turn"], 0);
  EXPECT_EQ(c(2)["table_state"], "STATE_FINISH_MATCH");
  EXPECT_EQ(c(2)["seats"][2]["gold_change"], -60000);
  EXPECT_EQ(run.dumps[2]["prefs"]["sam_imp"], 0);
  // The spoilt save leaves the table waiting for a new match and is given up; the deal's save
  // with a stale turn is whole and resumes in play at a seat of the two-seat table.
  EXPECT_EQ(c(3)["table_state"], "STATE_NEW_MATCH");
  EXPECT_EQ(run.dumps[3]["prefs"]["sam_imp"], 0);
  EXPECT_EQ(c(4)["table_state"], "STATE_FIGHT_CARD");
  EXPECT_EQ(c(4)["table_mode"], 1);
  EXPECT_TRUE(c(4)["turn"] == 0 || c(4)["turn"] == 2) << c(4)["turn"];
  EXPECT_EQ(c(4)["seats"][0]["hand"].size(), 10u);
}

}  // namespace
