// The tower screen's panels on their own templates, in the running game: the revival offer by
// floor, the result with and without diamonds, the leave confirmation and the detail panel's
// two pages and tower.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/node.hpp"
#include "engine/singleton.hpp"
#include "engine/widgets.hpp"
#include "lobby/hall_controller.hpp"
#include "services/resource_manager.hpp"
#include "services/scene_object_manager.hpp"
#include "support/headless_app.hpp"
#include "tower/climbing_tower_panels.hpp"
#include "tower/detail_climbing_tower_ui.hpp"

namespace {

using T = ClimbingTowerTournament;

// Boots the real game, then lets each test load one panel template and drive it directly, without
// a tower controller. Clicks and keys go through the script commands, so they take the same route
// as in a scripted run.
class TowerPanelsTest : public test_support::HeadlessApp {
 protected:
  void SetUp() override {
    HeadlessApp::SetUp();
    Boot();
    Advance(0.5);
    // The first launch's daily bonus holds Esc until it is claimed.
    if (Dump()["global"]["daily_bonus"] == true) {
      Run(R"({"cmd":"click","node":"DailyBonusPanel/Base/BtnClaim"})");
    }
    // The panels live on the tower's screen, where the lobby (and its Esc) is gone.
    Singleton<HallController>::Instance().Destroy();
  }
  // A failed load is reported here but does not stop the test, so each caller asserts on the
  // pointer before building a panel on it.
  engine::Node* Load(const std::string& name) {
    engine::Node* node = Singleton<ResourceManager>::Instance().Instantiate(
        "Game/Prefab/Sam_ClimbingTower/" + name,
        Singleton<SceneObjectManager>::Instance().UIPanelTransform());
    EXPECT_NE(node, nullptr) << name;
    return node;
  }
  // A missing label yields a text naming its path, so the comparison fails with a readable message
  // instead of a null access.
  static std::string Text(engine::Node* root, const std::string& path) {
    auto* label = root->FindComponent<engine::Label>(path);
    return label ? label->text() : "<no label " + path + ">";
  }
  // False for a node that is absent as well as for one hidden by itself or by a parent.
  static bool Active(engine::Node* root, const std::string& path) {
    engine::Node* n = root->Find(path);
    return n && n->ActiveInHierarchy();
  }
};

TEST_F(TowerPanelsTest, RevivalOffersTheVideoOnlyWhileTheCostIsLow) {
  engine::Node* root = Load("Sam_CL_Reborn");
  ASSERT_NE(root, nullptr);
  // The panel wraps an already loaded node, finds its parts there and starts hidden.
  ClimbingTowerRebornUI reborn(root);
  EXPECT_FALSE(reborn.Showing());
  ASSERT_NE(reborn.m_BtnRebornAds, nullptr);
  ASSERT_NE(reborn.m_BtnRebornDiamond, nullptr);
  ASSERT_NE(reborn.m_BtnCloseReborn, nullptr);

  struct Case {
    int floor;
    bool video;
    // With both buttons shown, diamonds sit at -160 and the video at 160; alone, the diamond
    // button moves to the centre at 0.
    float diamondX;
  };
  // Floors 11 and 12 lie on either side of the video limit. One panel serves all the cases in
  // turn, so Show must also undo the two-button layout of the case before.
  for (const Case& c : {Case{5, true, -160.f}, Case{11, true, -160.f}, Case{12, false, 0.f},
                        Case{14, false, 0.f}}) {
    T t;
    t.g_CurRankClimbingTower = c.floor;
    // The panel applies no cost rules of its own: price and video choice come from the tournament.
    reborn.Show(c.floor, t.RebornCost(), t.RebornByVideo());
    EXPECT_TRUE(reborn.Showing());
    EXPECT_EQ(Active(root, "Frame/BtnRebornAds"), c.video) << c.floor;
    EXPECT_EQ(reborn.m_BtnRebornDiamond->node()->position.x, c.diamondX) << c.floor;
    if (c.video) {
      EXPECT_EQ(reborn.m_BtnRebornAds->node()->position.x, 160.f);
    }
    EXPECT_EQ(Text(root, "Frame/BtnRebornDiamond/Cost"), std::to_string(t.RebornCost()));
    EXPECT_EQ(Text(root, "Frame/Content"), ClimbingTowerRebornUI::ContentText(c.floor));
    // Show itself resets the countdown display to the full 10 seconds, before any ShowCountdown
    // call.
    EXPECT_EQ(Text(root, "Frame/Timer/Seconds"), "10");
    EXPECT_EQ(reborn.m_SprTimerFill->fill_amount, 1.f);
  }
  // Fill and seconds are passed separately; 0.45 of 10 s is 4.5 s, shown as 4.
  reborn.ShowCountdown(0.45f, 4);
  EXPECT_EQ(Text(root, "Frame/Timer/Seconds"), "4");
  EXPECT_FLOAT_EQ(reborn.m_SprTimerFill->fill_amount, 0.45f);
  // At 0 the seconds stay as last shown and the panel stays open.
  reborn.ShowCountdown(0.01f, std::nullopt);
  EXPECT_EQ(Text(root, "Frame/Timer/Seconds"), "4");
  EXPECT_TRUE(reborn.Showing());
  reborn.Hide();
  EXPECT_FALSE(reborn.Showing());
}

TEST_F(TowerPanelsTest, ResultCentresTheGoldUnlessDiamondsAreDue) {
  engine::Node* root = Load("Sam_CL_Result");
  ASSERT_NE(root, nullptr);
  ClimbingTowerResultUI result(root);
  ASSERT_NE(result.m_GoldItem, nullptr);
  ASSERT_NE(result.m_DiamondItem, nullptr);
  ASSERT_NE(result.m_BtnClaim, nullptr);
  ASSERT_NE(result.m_BtnClose, nullptr);

  T top;
  top.g_CurRankClimbingTower = 18;
  result.Show(top.CalculateReward());
  EXPECT_TRUE(result.Showing());
  EXPECT_EQ(Text(root, "Frame/Content"),
            "Chúc mừng bạn đã xuất sắc Leo Tháp lên Tầng 18/18. Phần thưởng của bạn là:");
  // Gold is shortened on this panel: 204800000 becomes 204.8M, where the detail panel writes the
  // number in full.
  EXPECT_EQ(Text(root, "Frame/Items/Gold/Label"), "+204.8M");
  EXPECT_EQ(Text(root, "Frame/Items/Diamond/Label"), "+40");
  // The two items share the row, 125 to either side of its centre.
  EXPECT_EQ(result.m_GoldItem->position.x, -125.f);
  EXPECT_EQ(result.m_DiamondItem->position.x, 125.f);
  EXPECT_TRUE(Active(root, "Frame/Items/Diamond"));

  T first;
  // Shown right after the two-item result on the same panel, so the diamond item must be hidden
  // again and the gold moved back to 0.
  result.Show(first.CalculateReward());
  EXPECT_EQ(Text(root, "Frame/Content"), "Chúc bạn may mắn lần sau! Chúng tôi có quà cho bạn:");
  EXPECT_EQ(Text(root, "Frame/Items/Gold/Label"), "+5K");
  EXPECT_EQ(result.m_GoldItem->position.x, 0.f);
  EXPECT_FALSE(Active(root, "Frame/Items/Diamond"));

  T eleven;
  // A regular reward that has no diamonds: the layout depends on the diamonds due and not on the
  // consolation.
  eleven.g_CurRankClimbingTower = 11;
  result.Show(eleven.CalculateReward());
  EXPECT_EQ(Text(root, "Frame/Items/Gold/Label"), "+1.6M");
  EXPECT_FALSE(Active(root, "Frame/Items/Diamond"));
  result.Hide();
  EXPECT_FALSE(result.Showing());
}

TEST_F(TowerPanelsTest, LeaveConfirmationCancelsOnEscAndLeavesOnItsButton) {
  engine::Node* root = Load("Sam_CL_Leave");
  ASSERT_NE(root, nullptr);
  auto leave = std::make_unique<ClimbingTowerLeaveUI>(root);
  // Counts the callback's calls, which tells a cancelled panel from a confirmed one, as both end
  // up hidden.
  int left = 0;
  leave->on_leave = [&left] { ++left; };
  leave->Show();
  EXPECT_TRUE(leave->Showing());
  EXPECT_EQ(Text(root, "Frame/Content"), "Rời Leo Tháp? Bạn sẽ mất phần thưởng của tầng hiện tại.");
  Run(R"({"cmd":"key","key":"escape"})");
  EXPECT_FALSE(leave->Showing());
  EXPECT_EQ(left, 0);

  leave->Show();
  // The path is taken from the loaded node, so the click reaches this instance wherever it hangs
  // in the scene.
  Run(R"({"cmd":"click","node":")" + root->Path() + R"(/Frame/BtnCancel"})");
  EXPECT_FALSE(leave->Showing());
  EXPECT_EQ(left, 0);

  leave->Show();
  Run(R"({"cmd":"click","node":")" + root->Path() + R"(/Frame/BtnLeave"})");
  EXPECT_FALSE(leave->Showing());
  // Exactly 1: the two cancelled rounds added nothing and the confirmed one called back once.
  EXPECT_EQ(left, 1);
  // Hidden, Esc is no longer the panel's.
  Run(R"({"cmd":"key","key":"escape"})");
  EXPECT_EQ(left, 1);
}

TEST_F(TowerPanelsTest, DetailOpensOnTheRankingWithTheCurrentFloorHighlighted) {
  engine::Node* root = Load("DetailClimbingTower");
  ASSERT_NE(root, nullptr);
  DetailClimbingTowerUI detail(root);
  EXPECT_FALSE(detail.Showing());
  T t;
  t.g_CurRankClimbingTower = 5;
  // Takes the whole tournament and highlights its current floor.
  detail.Show(t);
  EXPECT_TRUE(detail.RankingShown());
  EXPECT_FALSE(detail.m_TogRule->is_on());
  EXPECT_TRUE(detail.m_TogRanking->is_on());
  // Must hold before the rows are indexed below, so it stops the test on failure.
  ASSERT_EQ(detail.m_Rows.size(), 18u);

  // Floor 18 on top, each row narrower than the one below.
  for (size_t i = 0; i < detail.m_Rows.size(); ++i) {
    // Rows run from the top down, so the index of a floor is 18 − floor: floor 18 is row 0 and
    // floor 1 is row 17.
    const int floor = 18 - static_cast<int>(i);
    engine::Node* row = detail.m_Rows[i];
    EXPECT_EQ(Text(row, "Floor"), "Tầng " + std::to_string(floor));
    // Each floor takes 4.8% of the full 760 off the bar: floor 5 is 0.808 × 760 = 614.08 wide.
    EXPECT_NEAR(row->Find("Bar")->size.x, 760.f * (1.f - 0.048f * (floor - 1)), 1e-3) << floor;
    if (i > 0) {
      EXPECT_LT(row->WorldPosition().y, detail.m_Rows[i - 1]->WorldPosition().y);
    }
  }
  // The narrowest row: 1 − 0.048 × 17 = 0.184.
  EXPECT_NEAR(DetailClimbingTowerUI::RowScale(18), 0.184f, 1e-6);
  engine::Node* top = detail.m_Rows[0];
  EXPECT_EQ(Text(top, "Gold/Label"), "+204.800.000");
  EXPECT_EQ(Text(top, "Diamond/Label"), "+40");
  engine::Node* seventh = detail.m_Rows[18 - 7];
  EXPECT_EQ(Text(seventh, "Gold/Label"), "+100.000");
  EXPECT_FALSE(Active(seventh, "Diamond"));
  engine::Node* first = detail.m_Rows[17];
  // Floor 1 lists no reward at all, although a tournament ending there pays the consolation.
  EXPECT_FALSE(Active(first, "Gold"));
  EXPECT_FALSE(Active(first, "Diamond"));

  // The highlight sits on floor 5: trunc(0.808 × 760 + 8) wide, 68 high.
  EXPECT_EQ(detail.HighlightedFloor(), 5);
  engine::Node* fifth = detail.m_Rows[18 - 5];
  // The highlight is a child of each row, and m_Highlight points at the one in use.
  EXPECT_EQ(detail.m_Highlight, fifth->Find("Highlight"));
  EXPECT_TRUE(Active(fifth, "Highlight"));
  EXPECT_EQ(fifth->Find("Highlight")->size.x, 622.f);
  EXPECT_EQ(fifth->Find("Highlight")->size.y, 68.f);

  // The rules page, then closed and opened again on a higher floor: the rows stay, only the
  // highlight moves.
  Run(R"({"cmd":"click","node":")" + root->Path() + R"(/Frame/Tabs/TabRule"})");
  EXPECT_TRUE(Active(root, "Frame/RulePage"));
  EXPECT_FALSE(detail.RankingShown());
  Run(R"({"cmd":"click","node":")" + root->Path() + R"(/Frame/BtnClose"})");
  EXPECT_FALSE(detail.Showing());
  t.g_CurRankClimbingTower = 14;
  // The panel was closed on the rules page, so Show must also turn it back to the ranking.
  detail.Show(t);
  EXPECT_TRUE(detail.RankingShown());
  ASSERT_EQ(detail.m_Rows.size(), 18u);
  // The same node as before, which shows that the rows were kept and not rebuilt; `fifth`
  // therefore still points at a live row.
  EXPECT_EQ(detail.m_Rows[0], top);
  EXPECT_FALSE(Active(fifth, "Highlight"));
  EXPECT_TRUE(Active(detail.m_Rows[18 - 14], "Highlight"));
  EXPECT_EQ(detail.m_Highlight->size.x,
            static_cast<float>(DetailClimbingTowerUI::HighlightWidth(14)));
  // Esc closes it.
  Run(R"({"cmd":"key","key":"escape"})");
  EXPECT_FALSE(detail.Showing());
}

}  // namespace
