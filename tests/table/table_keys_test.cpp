// The table played from the keyboard: the focus, raising, playing and passing by key, the hint,
// the help strip, and the documented script that plays a whole match with keys.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/widgets.hpp"
#include "platform/prefs.hpp"
#include "services/config.hpp"
#include "services/global_controller.hpp"
#include "services/toast_ui.hpp"
#include "table_fixture.hpp"

namespace {

class TableKeysTest : public table_test::TableTest {
 protected:
  // Enters the table with the first launch's daily bonus claimed, which would hold the keys.
  void EnterClear(int mode = 0) {
    Enter(mode);
    Run(R"({"cmd":"click","node":"DailyBonusPanel/Base/BtnClaim"})");
    Step(0.5);
    ASSERT_FALSE(GlobalController::instance->Covering());
  }
  void Key(const std::string& name) {
    ASSERT_EQ(Run(R"({"cmd":"key","key":")" + name + "\"}"), "");
  }
  std::set<uint8_t> Raised() {
    std::set<uint8_t> out;
    for (const auto& v : table().HandViews()) {
      if (v->OnSelected()) out.insert(v->GetValue());
    }
    return out;
  }
  // Seat 1 leads `lead`, seats 2 and 3 pass: the local player follows holding `hand`.
  void FollowAfter(std::vector<uint8_t> hand, std::initializer_list<uint8_t> lead,
                   std::vector<uint8_t> leader) {
    EnterClear(Config::MODE_FULL);
    SetUpPlay({{hand, leader, {28, 29, 33}, {41, 42, 44}}}, 1);
    Play(lead);
    Pass();
    Pass();
    ASSERT_EQ(table().State().m_FightTurn, 0);
  }
};

TEST_F(TableKeysTest, TheHintRaisesExactlyThePlayTheBotsWouldMake) {
  // Follows of a single three (value 15): the bots' choice differs from the lowest card.
  FollowAfter({3, 4, 17, 30, 43, 9}, {15}, {15, 16, 20, 21});
  SamController& t = table();
  const CardList expected = t.ChooseBotPlay(0);
  ASSERT_FALSE(expected.empty());
  // A card raised beforehand is lowered unless it is part of the hint.
  ASSERT_TRUE(t.Widgets().m_BtnHint && t.Widgets().m_BtnHint->node()->ActiveInHierarchy());
  Key("right");
  Key("right");
  Key("space");
  Step(0.2);
  Key("h");
  Step(0.2);
  EXPECT_EQ(Raised(), std::set<uint8_t>(expected.begin(), expected.end()));
  // Enter plays what the hint raised.
  const size_t before = SeatOf(0).g_ListCards.size();
  Key("enter");
  EXPECT_NE(t.State().m_FightTurn, 0);
  EXPECT_EQ(SeatOf(0).g_ListCards.size(), before - expected.size());
  for (uint8_t c : expected) EXPECT_FALSE(SeatOf(0).g_ListCards.contains(c));
}

TEST_F(TableKeysTest, TheHintSaysWhenNothingBeatsTheTableAndRaisesNothing) {
  // A two led: three, four, five and no four of a kind cannot answer it.
  FollowAfter({2, 3, 4}, {1}, {1, 16, 20});
  Key("h");
  Step(0.2);
  EXPECT_TRUE(Raised().empty());
  EXPECT_EQ(ToastUI::instance->Text(), SamController::TEXT_NOTHING_BEATS);
  // P passes.
  Key("p");
  EXPECT_NE(table().State().m_FightTurn, 0);
}

TEST_F(TableKeysTest, ArrowsMoveAVisibleFocusAndSpaceRaisesTheFocusedCard) {
  FollowAfter({3, 4, 17, 30}, {15}, {15, 16, 20, 21});
  SamController& t = table();
  Key("left");  // the first press lands on the last card
  EXPECT_EQ(t.FocusIndex(), 3);
  Key("right");  // held at the end
  EXPECT_EQ(t.FocusIndex(), 3);
  Key("left");
  Step(0.05);
  ASSERT_TRUE(t.Widgets().m_FocusGO && t.Widgets().m_FocusGO->ActiveInHierarchy());
  const auto& card = t.HandViews()[2];
  EXPECT_NEAR(t.Widgets().m_FocusGO->World().position.x, card->m_Transform->World().position.x,
              0.5f);
  Key("space");
  Step(0.3);
  EXPECT_EQ(Raised(), std::set<uint8_t>{card->GetValue()});
  // The focus follows the card up.
  Step(0.05);
  EXPECT_NEAR(t.Widgets().m_FocusGO->World().position.y, card->m_Transform->World().position.y,
              0.5f);
  Key("space");
  Step(0.3);
  EXPECT_TRUE(Raised().empty());
}

TEST_F(TableKeysTest, TheHelpStripHidesAndStaysHiddenOnTheNextVisit) {
  EnterClear();
  SamController& t = table();
  ASSERT_TRUE(t.Widgets().m_KeyHelpGO);
  EXPECT_TRUE(t.Widgets().m_KeyHelpGO->active());
  Key("k");
  EXPECT_FALSE(t.Widgets().m_KeyHelpGO->active());
  EXPECT_EQ(platform::Prefs::GetInt(SamController::PREF_KEY_HELP_HIDDEN), 1);
  ASSERT_EQ(Run(R"({"cmd":"goto","mode":"lobby"})"), "");
  ASSERT_EQ(Run(R"({"cmd":"goto","mode":"sam"})"), "");
  ASSERT_TRUE(t.Widgets().m_KeyHelpGO);
  EXPECT_FALSE(t.Widgets().m_KeyHelpGO->active());
  Key("k");
  EXPECT_TRUE(t.Widgets().m_KeyHelpGO->active());
}

TEST_F(TableKeysTest, TheKeysScriptPlaysAWholeMatchWithoutTheMouse) {
  const ScriptRun run = RunSeededScript("table_keys.jsonl");
  ASSERT_EQ(run.dumps.size(), 3u);
  // Mid-match, the local player has played from the keyboard.
  const auto& play = run.dumps[0]["controller"];
  EXPECT_EQ(play["table_state"], "STATE_FIGHT_CARD");
  EXPECT_FALSE(play["autoplay"].get<bool>());
  const auto& end = run.dumps[1]["controller"];
  EXPECT_EQ(end["table_state"], "STATE_FINISH_MATCH");
  EXPECT_TRUE(end["board"]["shown"].get<bool>());
  // N on the results board: on to the next match.
  const auto& next = run.dumps[2]["controller"];
  EXPECT_FALSE(next["board"]["shown"].get<bool>());
  EXPECT_EQ(next["table_state"], "STATE_NEW_MATCH");
  // Only the lobby's daily bonus is claimed with the mouse; the match is played with keys.
  std::ifstream in(std::string(SAMLOC_TEST_DATA_DIR) + "/../../scripts/headless/table_keys.jsonl");
  int clicks = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.find("\"click\"") != std::string::npos) ++clicks;
  }
  EXPECT_EQ(clicks, 1);
}

}  // namespace
