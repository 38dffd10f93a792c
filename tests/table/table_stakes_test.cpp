// Stakes and seats on the real classic table: the stake at start and its correction, the aid
// gift, the table's name and look, the seats of each mode, the bots' identities and purses,
// bots leaving when broke, the stake-and-mode dialog and the seat gold widget.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/widgets.hpp"
#include "services/config.hpp"
#include "services/player_info_controller.hpp"
#include "services/toast_ui.hpp"
#include "table/sam_config.hpp"
#include "table/table_bet_option_controller.hpp"
#include "table_fixture.hpp"

namespace {

// Checks what a seat at the table costs and who sits there: the stake the wallet can carry, the
// gift for a broke player, the bots with their names and purses, and the dialog that changes stake
// and mode. Most tests enter a table with a chosen wallet, act through buttons or the controller,
// and read both the stored values and the visible nodes. Stake, wallet and labels change at once,
// whereas replaced bots need about a second of table time. Preferences are shared with the app, so
// a stored stake or gift flag must be written before Enter.
class TableStakesTest : public table_test::TableTest {
 protected:
  PlayerRole& role() { return Singleton<PlayerRole>::Instance(); }
  std::string Toast() { return ToastUI::instance->Showing() ? ToastUI::instance->Text() : ""; }
  TableBetOptionController& dialog() { return table().BetDialog(); }
  // The path starts at the dialog's root node, for example "Base/Modes/ModeSolo".
  engine::Node* DialogNode(const std::string& path) {
    return table().ClassicWidgets().m_BaseTableBetOptionGO->Find(path);
  }
  // The seats that are there, in seat order.
  std::vector<int> Seats() {
    std::vector<int> seats;
    for (int s = 0; s < 4; ++s) {
      if (table().Occupied(s)) seats.push_back(s);
    }
    return seats;
  }
  std::string SeatGoldText(int seat) {
    return table().Player(seat)->m_Transform->FindComponent<engine::Label>("Gold/Label")->text();
  }
  // The level whose highlighted label is shown; -1 unless exactly one is.
  int ShownLevel() {
    int shown = -1;
    for (int i = 0; i < 7; ++i) {
      const bool on = dialog().LevelLabel(i, false)->active();
      // Each level has two labels of which exactly one may be visible. Both shown or both hidden
      // is a broken display and gives −1, as does a second highlighted level further on.
      if (on == dialog().LevelLabel(i, true)->active()) return -1;
      if (on) {
        if (shown != -1) return -1;
        shown = i;
      }
    }
    return shown;
  }
};

TEST_F(TableStakesTest, TheBrokePlayerGetsTheAidOnceAndThenTheStartWorks) {
  // One coin below fifteen stakes of 1000, the lowest stake, so the stake cannot be lowered any
  // further and the gift of 20000 steps in: 14999 + 20000 = 34999.
  Enter(Config::MODE_FULL, 14999);
  SamController& t = table();
  EXPECT_EQ(t.Bet(), 1000);
  EXPECT_EQ(role().GetGold(), 34999);
  EXPECT_EQ(Toast(), "Chúc bạn giải trí vui vẻ. Xin gửi tặng bạn 20.000");
  EXPECT_EQ(platform::Prefs::GetInt("Aid", 0), 1);
  // Short amounts are cut and not rounded: 34999 reads 34.9K, not 35K.
  EXPECT_EQ(SeatGoldText(0), "34.9K");
  t.OnStartBtn();
  EXPECT_EQ(t.TableState(), SamController::STATE_DEAL_CARD);

  // Never a second time.
  Enter(Config::MODE_FULL, 14999);
  EXPECT_EQ(role().GetGold(), 14999);
  EXPECT_EQ(platform::Prefs::GetInt("Aid", 0), 1);
}

TEST_F(TableStakesTest, TheStoredStakeIsCorrectedDownToWhatTheWalletAffords) {
  struct Case {
    int64_t gold;
    int stored;
    int bet;
  };
  // A stored 10000 drops to 5000 for a wallet of 100000, while a rich wallet keeps its stake. With
  // no gold and nothing stored the result is still 1000, the lowest stake, even though the wallet
  // cannot cover it.
  const Case cases[] = {{100000, 10000, 5000}, {1'000'000'000, 50000, 50000}, {0, 0, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gold);
    // Marks the gift as already given, so it cannot change the wallet in the case without gold.
    platform::Prefs::SetInt("Aid", 1);
    platform::Prefs::SetInt("tb_sam", c.stored);
    Enter(Config::MODE_FULL, c.gold);
    EXPECT_EQ(table().Bet(), c.bet);
    EXPECT_EQ(role().GetTableBet(Config::GAME_ID_SAM), c.bet);
  }
}

TEST_F(TableStakesTest, SevenTableNamesTheVipLookAboveFiveThousandAndTheStakeLabel) {
  Enter(Config::MODE_FULL);
  SamController& t = table();
  struct Case {
    int bet;
    const char* name;
    bool vip;
    const char* label;
  };
  const Case cases[] = {{1000, "Nghiệp dư", false, "1K"},   {5000, "Tập sự", false, "5K"},
                        {10000, "Cao thủ", true, "10K"},    {50000, "PRO", true, "50K"},
                        {100000, "Thần bài", true, "100K"}, {500000, "VIP", true, "500K"},
                        {1000000, "SUPER VIP", true, "1M"}};
  for (const Case& c : cases) {
    t.ChangeBet(c.bet);
    EXPECT_EQ(t.ClassicWidgets().m_LBTableInfo->text(), c.name);
    EXPECT_EQ(t.ClassicWidgets().m_TableVipGO->active(), c.vip) << c.bet;
    EXPECT_EQ(t.ClassicWidgets().m_TableNormalGO->active(), !c.vip) << c.bet;
    EXPECT_EQ(t.ClassicWidgets().m_LBBetInfo->text(), c.label);
    EXPECT_EQ(t.ClassicWidgets().m_LBBetInfo->node()->position.x, 18.f);
    // The coin follows the width of the centred text: a label 40 wide puts it at −20 − 1 = −21.
    EXPECT_EQ(t.ClassicWidgets().m_SprGoldBetInfo->position.x,
              -(t.ClassicWidgets().m_LBBetInfo->TextWidth() / 2.f) - 1.f);
  }
}

TEST_F(TableStakesTest, EachModeSeatsItsSeatsTheLocalPlayerAndBotsOfItsAvatarRanges) {
  struct Case {
    int mode;
    std::vector<int> seats;
    std::map<int, std::pair<int, int>> avatars;  // seat → id range
  };
  // Within a mode the ranges do not overlap, so two bots at one table cannot show the same avatar.
  const Case cases[] = {
      {Config::MODE_SOLO, {0, 2}, {{2, {3, 14}}}},
      {Config::MODE_3PLAYER, {0, 1, 2}, {{1, {3, 8}}, {2, {9, 14}}}},
      {Config::MODE_FULL, {0, 1, 2, 3}, {{1, {3, 5}}, {2, {9, 14}}, {3, {6, 8}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Enter(c.mode);
    SamController& t = table();
    EXPECT_EQ(Seats(), c.seats);
    const SamPlayer* local = t.Player(0);
    EXPECT_EQ(local->g_Name, "Bạn");
    EXPECT_EQ(local->g_lGold, role().GetGold());
    EXPECT_EQ(local->g_AvatarId, Singleton<PlayerInfoController>::Instance().g_AvatarID);
    for (const auto& [seat, range] : c.avatars) {
      std::set<int> seen;
      // SetInfo draws a new identity on every call. With at most six ids in a range, 300 draws
      // make it practically certain that each one turns up, which the count after the loop relies
      // on.
      for (int i = 0; i < 300; ++i) {
        t.Player(seat)->SetInfo(seat, t.Bet(), c.mode);
        const int id = t.Player(seat)->g_AvatarId;
        ASSERT_GE(id, range.first) << seat;
        ASSERT_LE(id, range.second) << seat;
        seen.insert(id);
        EXPECT_EQ(
            t.Player(seat)->m_Transform->FindComponent<engine::Sprite>("Avatar/Image")->sprite_name,
            "avatar_id_" + std::to_string(id));
      }
      EXPECT_EQ(static_cast<int>(seen.size()), range.second - range.first + 1) << seat;
    }
  }
}

TEST_F(TableStakesTest,
       EveryAvatarHasItsOwnSixToFourteenNicknamesAndABotHasTwentyToFiftyNineStakes) {
  // Remembers which avatar a nickname was first seen with. emplace fails on a name that is already
  // there, so a nickname shared by two avatars is reported with both ids.
  std::map<std::string, int> owner;
  for (int id = 3; id <= 14; ++id) {
    std::set<std::string> names;
    for (int i = 0; i < 600; ++i) names.insert(SamPlayer::RandomName(id));
    EXPECT_GE(names.size(), 6u) << id;
    EXPECT_LE(names.size(), 14u) << id;
    for (const std::string& n : names) {
      EXPECT_FALSE(n.empty());
      EXPECT_TRUE(owner.emplace(n, id).second)
          << n << " is a name of " << owner[n] << " and " << id;
    }
  }
  // Ids just outside 3 to 14 have no list of their own and get one common name.
  EXPECT_EQ(SamPlayer::RandomName(2), SamPlayer::RandomName(15));
  std::set<int64_t> purses;
  for (int i = 0; i < 2000; ++i) purses.insert(SamPlayer::RandomGoldBot(5000));
  // The set is sorted, so its ends are the smallest and largest purse. 20 to 59 stakes are 40
  // different values, and 2000 draws are plenty to meet them all.
  EXPECT_EQ(*purses.begin(), 20 * 5000);
  EXPECT_EQ(*purses.rbegin(), 59 * 5000);
  EXPECT_EQ(purses.size(), 40u);
}

TEST_F(TableStakesTest, BotsBelowTwentyStakesLeaveAfterTheMatchOthersKeepTheirPurse) {
  Enter(Config::MODE_FULL);
  SamController& t = table();
  SetUpPlay({{{15}, {2}, {18}, {28}}}, 0);
  Play({15});
  Advance(7.1);
  ASSERT_TRUE(t.BoardShown());
  // Set while the board is up, after the match has paid out, because the purses are looked at when
  // it closes. At a stake of 1000 the limit is 20000: one coin less leaves, the exact amount
  // stays.
  t.Player(1)->g_lGold = 19999;
  t.Player(3)->g_lGold = 20000;
  const std::string name3 = t.Player(3)->g_Name;
  t.Board().CloseButton()->Click();
  Advance(0.3);
  // After 0.3 seconds the broke bot is on its way out to the right while its neighbour has not
  // moved.
  EXPECT_GT(t.Player(1)->m_Transform->position.x, SamConfig::Layout().seats[1].waiting.x + 100.f);
  EXPECT_EQ(t.Player(3)->m_Transform->position, SamConfig::Layout().seats[3].waiting);
  Advance(0.8);
  // By 1.1 seconds a new bot has taken the seat, with 20 to 59 stakes of its own.
  const int64_t purse = t.Player(1)->g_lGold;
  EXPECT_GE(purse, 20000);
  EXPECT_LE(purse, 59000);
  EXPECT_EQ(t.Player(3)->g_lGold, 20000);
  EXPECT_EQ(t.Player(3)->g_Name, name3);
  Advance(1);
  EXPECT_EQ(t.Player(1)->m_Transform->position, SamConfig::Layout().seats[1].waiting);
  EXPECT_TRUE(t.Widgets().m_BtnStart->node()->active());
}

TEST_F(TableStakesTest, AfterAMatchTheWalletThatNoLongerAffordsTheStakeIsCorrectedAndAided) {
  platform::Prefs::SetInt("tb_sam", 5000);
  Enter(Config::MODE_FULL, 80000);
  SamController& t = table();
  ASSERT_EQ(t.Bet(), 5000);
  // Ten cards left: 20 stakes, more than the wallet.
  SetUpPlay({{{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {15}, {18}, {28}}}, 1);
  Play({15});
  // 20 stakes of 5000 are 100000, more than the 80000 in the wallet, so it ends at zero.
  EXPECT_EQ(role().GetGold(), 0);
  Advance(7.1);
  t.Board().CloseButton()->Click();
  // No time passes between the click and these checks: the stake is corrected, stored and shown,
  // and the gift paid, as part of closing the board.
  EXPECT_EQ(t.Bet(), 1000);
  EXPECT_EQ(role().GetTableBet(Config::GAME_ID_SAM), 1000);
  EXPECT_EQ(role().GetGold(), 20000);
  EXPECT_EQ(Toast(), "Chúc bạn giải trí vui vẻ. Xin gửi tặng bạn 20.000");
  EXPECT_EQ(SeatGoldText(0), "20K");
  EXPECT_EQ(t.ClassicWidgets().m_LBTableInfo->text(), "Nghiệp dư");
  EXPECT_FALSE(t.ClassicWidgets().m_TableVipGO->active());
}

TEST_F(TableStakesTest, TheSeatGoldWidgetFollowsTheWalletAtSeatZeroOnly) {
  Enter(Config::MODE_FULL, 1'000'000);
  SamController& t = table();
  const std::string bot = SeatGoldText(1);
  // The amount is added to the wallet: 1000000 + 1500000 reads "2.5M" without a frame in between.
  role().UpdateGold(1'500'000, true);
  EXPECT_EQ(SeatGoldText(0), "2.5M");
  EXPECT_EQ(SeatGoldText(1), bot);
  auto* label = t.Player(0)->m_Transform->FindComponent<engine::Label>("Gold/Label");
  EXPECT_EQ(label->node()->position.x, 17.f);
  EXPECT_EQ(t.Player(0)->m_Transform->Find("Gold/Coin")->position.x,
            -(label->TextWidth() / 2.f) - 1.f);
}

// ------------------------------------------------------------------ the dialog

TEST_F(TableStakesTest, TheSliderReachesOnlyAffordableLevelsAndSnapsToTheChosenOne) {
  Enter(Config::MODE_FULL, 20000);
  SamController& t = table();
  ASSERT_EQ(Run(R"({"cmd":"click","node":"BtnChooseBet"})"), "");
  ASSERT_TRUE(dialog().Showing());
  EXPECT_EQ(dialog().MaxIndex(), 0);
  EXPECT_EQ(ShownLevel(), 0);
  // Pulling the slider to its end must not select a stake the wallet cannot carry; the handle
  // springs back to the only level allowed.
  dialog().StakeSlider()->SetValue(1.f);
  EXPECT_EQ(dialog().GetCurrentBetIndex(), 0);
  EXPECT_EQ(ShownLevel(), 0);
  EXPECT_EQ(dialog().StakeSlider()->value(), 0.f);

  // UpdateGold takes a difference, so subtracting the present gold brings the wallet to exactly
  // 1000000000. The dialog is then opened again, as the highest level is worked out on opening.
  role().UpdateGold(1'000'000'000 - role().GetGold(), false);
  t.OnChooseTableBetBtn();
  EXPECT_EQ(dialog().MaxIndex(), 6);
  // Seven levels lie one sixth apart and the nearest one wins: 0.1 × 6 = 0.6 goes to level 1, 0.9
  // × 6 = 5.4 to level 5 and 0.95 × 6 = 5.7 to level 6.
  const std::pair<float, int> moves[] = {{0.05f, 0}, {0.1f, 1},  {0.5f, 3}, {0.7f, 4},
                                         {0.9f, 5},  {0.95f, 6}, {1.f, 6}};
  for (const auto& [value, level] : moves) {
    dialog().StakeSlider()->SetValue(value);
    EXPECT_EQ(dialog().GetCurrentBetIndex(), level) << value;
    EXPECT_EQ(ShownLevel(), level) << value;
  }
  EXPECT_EQ(dialog().StakeSlider()->value(), 1.f);
  // Cancel: nothing changes.
  dialog().CancelButton()->Click();
  EXPECT_FALSE(dialog().Showing());
  EXPECT_EQ(t.Bet(), 1000);
}

TEST_F(TableStakesTest, ConfirmingNothingNewChangesNothing) {
  Enter(Config::MODE_FULL);
  SamController& t = table();
  t.OnChooseTableBetBtn();
  const std::string name2 = t.Player(2)->g_Name;
  const int64_t purse2 = t.Player(2)->g_lGold;
  t.ClassicWidgets().m_BtnChooseTableBetOk->Click();
  EXPECT_FALSE(dialog().Showing());
  EXPECT_TRUE(t.Widgets().m_BtnStart->node()->active());
  EXPECT_TRUE(t.ClassicWidgets().m_BtnChooseTableBet->active());
  // Longer than replacing the bots would take, so an unwanted exchange would show in the name or
  // the purse.
  Advance(1.5);
  EXPECT_EQ(t.Player(2)->g_Name, name2);
  EXPECT_EQ(t.Player(2)->g_lGold, purse2);
}

TEST_F(TableStakesTest, AModeChangeRemovesOrAddsSeatsAndReplacesEveryBot) {
  struct Case {
    int from, to;
    const char* button;
    std::vector<int> seats;
  };
  const Case cases[] = {
      {Config::MODE_FULL, Config::MODE_SOLO, "Base/Modes/ModeSolo", {0, 2}},
      {Config::MODE_SOLO, Config::MODE_FULL, "Base/Modes/ModeFull", {0, 1, 2, 3}},
      {Config::MODE_SOLO, Config::MODE_3PLAYER, "Base/Modes/Mode3Player", {0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    Enter(c.from);
    SamController& t = table();
    t.OnChooseTableBetBtn();
    // The chosen mode's tile shows its selected look instead of its button.
    ASSERT_TRUE(DialogNode(c.button)->active());
    EXPECT_FALSE(DialogNode(std::string(c.button) + "On")->active());
    DialogNode(c.button)->Get<engine::Button>()->Click();
    EXPECT_FALSE(DialogNode(c.button)->active());
    EXPECT_TRUE(DialogNode(std::string(c.button) + "On")->active());
    for (int s = 1; s < 4; ++s) {
      // A new bot has at least 20 stakes, so a purse of 1 that is still there afterwards would
      // betray a bot that was not replaced.
      if (SamPlayer* p = t.Player(s)) p->g_lGold = 1;  // a purse no new bot has
    }
    t.ClassicWidgets().m_BtnChooseTableBetOk->Click();
    EXPECT_EQ(t.Mode(), c.to);
    EXPECT_EQ(role().GetMode(Config::GAME_ID_SAM), c.to);
    // Start is hidden as soon as the choice is confirmed. It is still hidden at 1.1 seconds, when
    // the new bots already sit in place, and returns by 1.3, so no match can start with seats half
    // filled.
    EXPECT_FALSE(t.Widgets().m_BtnStart->node()->active());
    Advance(1.1);
    EXPECT_EQ(Seats(), c.seats);
    for (int s : c.seats) {
      if (s == 0) continue;
      EXPECT_GE(t.Player(s)->g_lGold, 20 * t.Bet()) << s;
      EXPECT_EQ(t.Player(s)->m_Transform->position, SamConfig::Layout().seats[s].waiting) << s;
    }
    EXPECT_FALSE(t.Widgets().m_BtnStart->node()->active());
    Advance(0.2);
    EXPECT_TRUE(t.Widgets().m_BtnStart->node()->active());
    // With one bot the top seat's played cards sit nearer the middle.
    const std::array<float, 4> solo{0.f, 0.f, -20.f, 0.f}, flat{0.f, 0.f, 0.f, 0.f};
    // Only seat 2 in the two-player mode is shifted, by −20. The other modes must show no offset,
    // also after leaving the two-player mode.
    const std::array<float, 4>& offset = c.to == Config::MODE_SOLO ? solo : flat;
    for (int s = 0; s < 4; ++s) {
      EXPECT_EQ(t.FightPosition(s, 0).y, SamConfig::Layout().seats[s].fight.y + offset[s]) << s;
    }
  }
}

TEST_F(TableStakesTest, AStakeChangeIsStoredShownAndReplacesTheBots) {
  Enter(Config::MODE_3PLAYER);
  SamController& t = table();
  t.OnChooseTableBetBtn();
  // The middle of the slider is level 3, the fourth stake in the row 1000, 5000, 10000, 50000.
  dialog().StakeSlider()->SetValue(0.5f);
  t.ClassicWidgets().m_BtnChooseTableBetOk->Click();
  EXPECT_EQ(t.Bet(), 50000);
  EXPECT_EQ(role().GetTableBet(Config::GAME_ID_SAM), 50000);
  EXPECT_EQ(t.ClassicWidgets().m_LBTableInfo->text(), "PRO");
  EXPECT_TRUE(t.ClassicWidgets().m_TableVipGO->active());
  Advance(1.3);
  EXPECT_EQ(Seats(), (std::vector<int>{0, 1, 2}));
  for (int s : {1, 2}) {
    // The purses follow the new stake: at least 20 × 50000 = 1000000, far above the 59000 a bot
    // could have had at the old stake of 1000.
    EXPECT_GE(t.Player(s)->g_lGold, 20 * 50000) << s;
    EXPECT_LE(t.Player(s)->g_lGold, 59 * 50000) << s;
  }
  EXPECT_TRUE(t.Widgets().m_BtnStart->node()->active());
}

}  // namespace
