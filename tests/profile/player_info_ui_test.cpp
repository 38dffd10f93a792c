/*
 * Drives the profile panel, its avatar shop and the nickname panel inside the whole application
 * running without a window. Some tests replay a script of JSON commands and examine the dumps it
 * prints; others open a panel directly, click its widgets and read its labels. Both ways go
 * through the real profile and wallet singletons, so what is on screen can be compared with what
 * is stored. Time moves only when a test or script advances it, and this is what lets pending
 * video outcomes and panel updates happen.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/singleton.hpp"
#include "profile/enter_nick_name_ui.hpp"
#include "profile/player_info_ui.hpp"
#include "services/ads_overlay_ui.hpp"
#include "services/config.hpp"
#include "services/player_info_controller.hpp"
#include "services/player_role.hpp"
#include "services/rewarded_video_request.hpp"
#include "support/headless_app.hpp"

namespace {

using nlohmann::json;
using PIC = PlayerInfoController;

// Every test starts in the lobby with a rewarded video ready; without that wait, the first request
// for a video could not be served.
class PlayerInfoUITest : public test_support::HeadlessApp {
 protected:
  void SetUp() override {
    HeadlessApp::SetUp();
    Boot();
    Advance(1.5);  // the lobby, and the first rewarded video loaded
  }
  // Runs a script from tests/data/headless and returns the dumps it printed, in order.
  std::vector<json> RunScript(const std::string& name) {
    std::ifstream in(std::string(SAMLOC_TEST_DATA_DIR) + "/headless/" + name);
    EXPECT_TRUE(in) << name;
    std::vector<json> dumps;
    std::string line;
    while (std::getline(in, line)) {
      // A line may name the output directory more than once, so the marker is replaced until none
      // is left. The loop ends because the directory path does not contain the marker.
      for (size_t at; (at = line.find("@OUT@")) != std::string::npos;)
        line.replace(at, 5, out_dir_.path());
      const std::string out = Run(line);
      // Commands that print nothing add no entry, so an index into the result counts dumps and not
      // script lines.
      if (out.empty()) continue;
      const json j = json::parse(out);
      EXPECT_FALSE(j.contains("error")) << line << " → " << out;
      // An error answer fails the test at once and is kept out of the result. The ASSERT on the
      // number of dumps then stops the caller before it indexes past the end.
      if (!j.contains("error")) dumps.push_back(j);
    }
    return dumps;
  }
  static bool Clickable(const json& d, const std::string& suffix) {
    for (const auto& p : d["clickable"]) {
      const std::string s = p.get<std::string>();
      // The length check comes first because the subtraction is unsigned: for a path shorter than
      // the suffix it would wrap to a huge position and compare() would throw.
      if (s.size() >= suffix.size() &&
          s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0) {
        return true;
      }
    }
    return false;
  }
  // Counts clickable paths, not avatars. The two agree as long as each shop entry has exactly one
  // button, either for video or for gold.
  static int ShopButtons(const json& d) {
    int n = 0;
    for (const auto& p : d["clickable"]) {
      const std::string s = p.get<std::string>();
      n += s.find("ShopPage/Scroll/Content/Avatar") != std::string::npos ? 1 : 0;
    }
    return n;
  }
  PIC& Profile() { return Singleton<PIC>::Instance(); }
  // A member and not a local of RunScript, because the screenshots are examined after the script
  // has ended.
  test_support::TempDir out_dir_;
};

TEST_F(PlayerInfoUITest, TheShopScriptListsTwelveAvatarsAndBuysOneByGold) {
  const std::vector<json> d = RunScript("profile_shop.jsonl");
  ASSERT_EQ(d.size(), 6u);
  // The day's bonus is claimed first, so no panel covers the profile in the screenshots.
  EXPECT_FALSE(Clickable(d[0], "DailyBonusPanel/Base/BtnClaim"));
  EXPECT_EQ(ShopButtons(d[0]), 12);
  EXPECT_TRUE(Clickable(d[0], "Avatar7/BtnVideo"));
  EXPECT_TRUE(Clickable(d[0], "Avatar14/BtnBuy"));
  // value() with a default turns a missing label into a plain mismatch against "100M".
  EXPECT_EQ(
      d[0]["labels"].value(
          "UIRoot/PanelRoot/Hall/PlayerInfoUI/Frame/ShopPage/Scroll/Content/Avatar14/BtnBuy/Price",
          ""),
      "100M");
  // 15.000 gold buys nothing.
  EXPECT_EQ(d[1]["toast"], PlayerInfoUI::kNotEnoughGold);
  EXPECT_EQ(d[1]["wallet"]["gold"], 15000);
  // With 250.000 the 100K avatar is bought: gold, collection and shop change.
  EXPECT_EQ(d[2]["toast"], PlayerInfoUI::kBuySuccess);
  // 250000 less the price of 100000. The wallet, the stored collection and the number of shop
  // buttons must all show the same purchase.
  EXPECT_EQ(d[2]["wallet"]["gold"], 150000);
  EXPECT_EQ(d[2]["prefs"]["collection_avatar_id"], "1#2#11");
  EXPECT_EQ(ShopButtons(d[2]), 11);
  EXPECT_EQ(d[3]["toast"], PlayerInfoUI::kNotEnoughGold);
  // The owned avatar becomes current from the info tab; its labels are up to date.
  EXPECT_EQ(d[4]["prefs"]["cur_avatar_id"], 11);
  const json& labels = d[4]["labels"];
  const std::string card = "UIRoot/PanelRoot/Hall/PlayerInfoUI/Frame/InfoPage/Card/";
  EXPECT_EQ(labels[card + "Gold/Value"], "150.000");
  EXPECT_EQ(labels[card + "Level"], "Lv. 1");
  EXPECT_EQ(labels[card + "NickName"], "Bạn");
  // Owned avatars out of all fourteen: the two starting ones and the purchased 11.
  EXPECT_EQ(labels["UIRoot/PanelRoot/Hall/PlayerInfoUI/Frame/InfoPage/Collection/Bar/Count"],
            "3/14");
  EXPECT_EQ(labels["UIRoot/PanelRoot/Hall/PlayerInfoUI/Frame/InfoPage/Stats/WinRatio"], "N/A");
  EXPECT_EQ(labels["UIRoot/PanelRoot/Hall/PlayerInfoUI/Frame/InfoPage/Stats/BestTower"], "1/18");
  // Esc closes the panel.
  EXPECT_FALSE(Clickable(d[5], "PlayerInfoUI/Frame/BtnClose"));
  // file_size throws when the file is missing, so a screenshot that was never written fails here
  // too. The lower bound catches an image with next to nothing in it.
  for (const char* shot : {"profile_info.png", "profile_shop.png", "profile_info_after.png"}) {
    EXPECT_GT(std::filesystem::file_size(out_dir_.path() + "/" + shot), 20000u) << shot;
  }
}

TEST_F(PlayerInfoUITest, TheVideoScriptAnswersEachOutcomeThroughTheAvatarShop) {
  const std::vector<json> d = RunScript("profile_avatar_video.jsonl");
  ASSERT_EQ(d.size(), 5u);
  EXPECT_EQ(d[0]["ads"]["overlay"]["kind"], "rewarded");
  EXPECT_EQ(d[0]["labels"]["UIRoot/Overlay/AdsOverlay/Video/Badge/Text"], "Quảng cáo");
  // A video that is not watched to the end gives nothing: the message appears and the collection
  // is still the starting pair.
  EXPECT_EQ(d[1]["toast"], RewardedVideoRequest::kNotCompleteMessage);
  EXPECT_EQ(d[1]["prefs"]["collection_avatar_id"], "1#2");
  EXPECT_EQ(d[2]["toast"], PlayerInfoUI::kBuySuccess);
  EXPECT_EQ(d[2]["prefs"]["collection_avatar_id"], "1#2#7");
  // The reward starts a waiting time, and the next dump shows the request made during it being
  // answered with the wait message.
  EXPECT_GT(d[2]["ads"]["cooldown"].get<float>(), 4.f);
  EXPECT_EQ(d[3]["toast"], RewardedVideoRequest::kWaitMessage);
  EXPECT_EQ(d[4]["toast"], RewardedVideoRequest::kErrorMessage);
  EXPECT_EQ(d[4]["prefs"]["collection_avatar_id"], "1#2#7");
  EXPECT_EQ(d[4]["wallet"]["gold"], 15000);  // videos cost nothing
}

TEST_F(PlayerInfoUITest, AnOutcomeArrivingWhileThePanelIsClosedWaitsForItsNextFrameShown) {
  ASSERT_EQ(PlayerInfoUI::Open(), "");
  PlayerInfoUI& ui = *PlayerInfoUI::instance;
  ui.ShowShopTab();
  // Price 0 is the purchase by video. The avatar is not granted by this call but only once the
  // outcome of the video has reached the panel.
  ui.OnBuyAvatar(9, 0);
  Advance(0.5);
  ASSERT_TRUE(AdsOverlayUI::Covering());
  Run(R"({"cmd":"key","key":"escape"})");  // the overlay is on top: the panel stays
  EXPECT_TRUE(ui.Showing());
  Run(R"({"cmd":"ad","outcome":"reward"})");
  // Hidden before time advances, so the outcome is decided while the panel cannot take it. It must
  // be neither lost nor applied until the panel is shown and a frame has run.
  ui.Hide();
  Advance(0.5);
  EXPECT_FALSE(Profile().Owns(9));
  ui.Show();
  Advance(0.05);
  EXPECT_TRUE(Profile().Owns(9));
}

TEST_F(PlayerInfoUITest, CollectionBoxFollowsTheStateFromPlayToClaimToClaimed) {
  ASSERT_EQ(PlayerInfoUI::Open(), "");
  PlayerInfoUI& ui = *PlayerInfoUI::instance;
  EXPECT_TRUE(ui.m_BtnPlayCollection->active());
  ui.m_BtnPlayCollection->Get<engine::Button>()->Click();
  EXPECT_TRUE(ui.ShopTabShown());
  Run(R"({"cmd":"wallet","gold":300000000})");
  while (!Profile().g_ShopItems.empty()) {
    // A copy, because BuyAvatar removes this entry from g_ShopItems and a reference to it would
    // dangle.
    const ShopAvatarItem item = Profile().g_ShopItems.front();
    Profile().BuyAvatar(item.g_AvaId, item.g_Gold);
  }
  EXPECT_TRUE(ui.m_BtnClaimCollection->active());  // followed the notification while shown
  ui.m_TabInfo->SetOn(true);
  EXPECT_EQ(ui.m_CollectionLB->text(), "14/14");
  // Read before the click, so that the 20 diamonds are checked as a difference, in the wallet and
  // in the label.
  const int diamonds = Singleton<PlayerRole>::Instance().GetDiamond();
  ASSERT_TRUE(ui.m_BtnClaimCollection->Get<engine::Button>()->Click());
  EXPECT_EQ(Singleton<PlayerRole>::Instance().GetDiamond(), diamonds + 20);
  EXPECT_TRUE(ui.m_ClaimedCollection->active());
  EXPECT_FALSE(ui.m_BtnClaimCollection->active());
  EXPECT_EQ(ui.m_DiamondLB->text(), std::to_string(diamonds + 20));
}

TEST_F(PlayerInfoUITest, TheNicknamePanelRefusesAnEmptyNameAndKeepsTheTrimmedOne) {
  ASSERT_EQ(EnterNickNameUI::Open(), "");
  EnterNickNameUI& ui = *EnterNickNameUI::instance;
  const std::string field = "EnterNickNameUI/Frame/Field";
  Run(R"({"cmd":"type","node":")" + field + R"(","text":"    "})");
  Run(R"({"cmd":"click","node":"EnterNickNameUI/Frame/BtnOK"})");
  // A refused name leaves the panel open, so the player can type again; only an accepted one
  // closes it.
  EXPECT_TRUE(ui.Showing());
  EXPECT_EQ(Dump()["toast"], EnterNickNameUI::kEmptyName);
  EXPECT_EQ(Profile().g_NickName, "Bạn");

  // "clear" removes the four spaces left from the first attempt, which would otherwise use up part
  // of the 16 characters. Two leading spaces plus the 14 characters of "Minh Anh rất l" fill the
  // field, so the control character takes no place in it.
  Run(R"({"cmd":"type","node":")" + field +
      R"(","clear":true,"text":"  Minh Anh\u0007 rất là dài quá  ","submit":true})");
  EXPECT_FALSE(ui.Showing());
  // The field holds 16 characters, the leading spaces among them; the name is what is left.
  EXPECT_EQ(Profile().g_NickName, "Minh Anh rất l");
  EXPECT_EQ(Dump()["toast"], EnterNickNameUI::Welcome("Minh Anh rất l"));
  EXPECT_EQ(Dump()["prefs"]["nick_name"].get<std::string>(), "Minh Anh rất l");
}

}  // namespace

namespace {

TEST_F(PlayerInfoUITest, TheInfoTabShowsMatchesRatioAndBothBarsAfterPlay) {
  // Two wins and a loss at the one-bot table: 3 + 3 + 1 experience of the first level's 10.
  Profile().HandleStatistic(Config::MODE_SOLO, 1000);
  Profile().HandleStatistic(Config::MODE_SOLO, 2500);
  Profile().HandleStatistic(Config::MODE_SOLO, -300);
  // Opened after the matches, so the panel has to fill its labels from the profile as it stands
  // and cannot rely on notifications.
  ASSERT_EQ(PlayerInfoUI::Open(), "");
  PlayerInfoUI& ui = *PlayerInfoUI::instance;
  EXPECT_EQ(ui.m_MatchesLB->text(), "3");
  EXPECT_EQ(ui.m_WinsLB->text(), "2");
  EXPECT_EQ(ui.m_WinRatioLB->text(), "66%");
  // The best single win, not the sum of 1000 and 2500.
  EXPECT_EQ(ui.m_BestWinLB->text(), "2.500");
  EXPECT_EQ(ui.m_ExpLB->text(), "7/10");
  EXPECT_FLOAT_EQ(ui.m_ExpFillSpr->fill_amount, 0.7f);
  EXPECT_EQ(ui.m_CollectionLB->text(), "2/14");
  // A new profile owns 2 of the 14 avatars, so this bar has a small fill before anything is
  // bought.
  EXPECT_FLOAT_EQ(ui.m_CollectionFillSpr->fill_amount, 2.f / 14.f);
}

}  // namespace
