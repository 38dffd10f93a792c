/*
 * Drives the lobby the way a player would, inside an app that runs without a window. A test may
 * seed stored preferences, then boots, sends clicks and keys as JSON commands, advances the clock,
 * and reads back labels, nodes, toasts and panel states through the hall. Tests that write
 * preferences before booting pass true to BootLobby so that the boot keeps them. The state is
 * shared: the hall, the wallet, the profile and the reward controllers are singletons, so a test
 * can change one directly and then see whether the lobby follows at once or waits until Init runs
 * again.
 */
#include "lobby/hall_controller.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>

#include "engine/input.hpp"
#include "engine/singleton.hpp"
#include "engine/widgets.hpp"
#include "lobby/daily_mission_button_ui.hpp"
#include "lobby/hall_player_info.hpp"
#include "lobby/leader_board_manager.hpp"
#include "lobby/leader_board_ui.hpp"
#include "lobby/online_reward_button_ui.hpp"
#include "lobby/time_bonus_button_ui.hpp"
#include "platform/prefs.hpp"
#include "platform/reachability.hpp"
#include "profile/enter_nick_name_ui.hpp"
#include "services/config.hpp"
#include "services/daily_mission_manager.hpp"
#include "services/global_controller.hpp"
#include "services/online_reward_controller.hpp"
#include "services/player_info_controller.hpp"
#include "services/player_role.hpp"
#include "services/rules_panel_ui.hpp"
#include "services/shop_panel_ui.hpp"
#include "services/time_bonus_controller.hpp"
#include "services/toast_ui.hpp"
#include "support/headless_app.hpp"

namespace {

using platform::Prefs;

class HallTest : public test_support::HeadlessApp {
 protected:
  // Looked up on each call, not held in a field, because some tests boot twice and should not lean
  // on a reference taken before the second boot.
  HallController& Hall() { return Singleton<HallController>::Instance(); }
  // Boots and runs the first frames, which build the lobby.
  void BootLobby(bool keep_store = false) {
    Boot(keep_store);
    Advance(0.1);
    // A failed ASSERT leaves this helper but not the test that called it, and it compiles here
    // because the helper returns void.
    ASSERT_TRUE(Hall().built());
    // A new day's bonus sits over the lobby until claimed.
    if (GlobalController::instance && GlobalController::instance->HasOpenPanel()) {
      // The claim also pays the day's bonus into the wallet. Later checks count on it, such as the
      // 25.000 gold on the player card.
      Run(R"({"cmd":"click","node":"DailyBonusPanel/Base/BtnClaim"})");
      Advance(0.5);
    }
  }
  engine::Node* Node(const std::string& path) { return Hall().root()->Find(path); }
  std::string Text(const std::string& path) {
    auto* l = Hall().root()->FindComponent<engine::Label>(path);
    return l ? l->text() : "<none>";
  }
  // A panel that is not attached counts as not shown, so a false result does not prove that the
  // panel exists.
  bool Shown(HallController::PanelId id) {
    HallPanel* p = Hall().GetPanel(id);
    return p && p->IsShown();
  }
  // Reads empty once the toast has gone, so one comparison can check both its words and its end.
  // ToastUI::instance must exist, so this is for use after a boot.
  std::string ToastText() {
    return ToastUI::instance->Showing() ? ToastUI::instance->Text() : std::string();
  }
};

TEST_F(HallTest, TheNicknamePromptWaitsForTheSecondLaunchAndOneSecond) {
  BootLobby();
  Advance(2.0);
  EXPECT_FALSE(Shown(HallController::kEnterNickName)) << "first launch";

  // The kept store carries the launch count over, which makes this launch number 2. BootLobby has
  // already used 0.1 seconds, so the waits below look at about 0.9 and 1.1 seconds, either side of
  // the one-second mark. The bonus was claimed in the first boot; claiming again here would add
  // 0.5 seconds and spoil the first check.
  BootLobby(true);
  EXPECT_EQ(Singleton<PlayerRole>::Instance().g_CountLauch, 2);
  Advance(0.8);
  EXPECT_FALSE(Shown(HallController::kEnterNickName));
  Advance(0.2);
  EXPECT_TRUE(Shown(HallController::kEnterNickName)) << "one second after the lobby";
}

TEST_F(HallTest, APlayerWithANicknameIsNeverPrompted) {
  // Five launches are more than the prompt waits for, so the stored nickname is the one thing left
  // to hold it back.
  Prefs::SetInt(PlayerRole::KEY_COUNT_LAUNCH, 5);
  Prefs::SetString(PlayerInfoController::KEY_NICK_NAME, "Sâm Thủ");
  BootLobby(true);
  Advance(2.0);
  EXPECT_FALSE(Shown(HallController::kEnterNickName));
  EXPECT_EQ(Text("PlayerInfo/Name"), "Sâm Thủ");
}

TEST_F(HallTest, LeavingTheLobbyWithinTheSecondCancelsThePrompt) {
  Prefs::SetInt(PlayerRole::KEY_COUNT_LAUNCH, 3);
  BootLobby(true);
  Advance(0.5);
  Run(R"({"cmd":"click","node":"Modes/BtnPlaySam"})");
  EXPECT_EQ(Dump()["state"], "__SAM__");
  // Runs well past the moment at which the prompt was due, so a timer left behind by the lobby
  // would have fired by now.
  Advance(1.5);
  EXPECT_FALSE(Hall().built());
  // The hall is torn down at this point, so the check asks the prompt's own instance pointer and
  // not the hall's panels.
  EXPECT_EQ(EnterNickNameUI::instance, nullptr) << "no prompt over the match";
}

TEST_F(HallTest, ReturningFromAMatchRebuildsTheCardWithTheLevelEarned) {
  Prefs::SetInt(PlayerInfoController::KEY_EXP, 9);
  BootLobby(true);
  EXPECT_EQ(Text("PlayerInfo/Level"), "Lv. 1");
  EXPECT_FLOAT_EQ(Hall().player_info()->m_ExpFillSpr->fill_amount, 0.9f);
  Run(R"({"cmd":"click","node":"Modes/BtnPlaySam"})");
  ASSERT_EQ(Dump()["state"], "__SAM__");
  // The table reports a won four-seat match: 9 + 5 experience passes the 10 of level 1.
  Singleton<PlayerInfoController>::Instance().HandleStatistic(Config::MODE_FULL, 4000);
  // The result is reported before the return, so the rebuilt card reads the new profile: 9 + 5 =
  // 14 experience, 10 of it spent on leaving level 1, 4 left of the 14 that level 2 asks for.
  Run(R"({"cmd":"click","node":"BtnBackToLobby"})");
  Advance(0.1);
  ASSERT_TRUE(Hall().built());
  EXPECT_EQ(Text("PlayerInfo/Level"), "Lv. 2");
  EXPECT_FLOAT_EQ(Hall().player_info()->m_ExpFillSpr->fill_amount, 4.f / 14.f);
}

TEST_F(HallTest, ModeButtonsWithoutTheirModeStayHidden) {
  BootLobby();
  // A mode that is not registered has no button: no dead buttons. The league is registered.
  EXPECT_FALSE(Node("Modes/BtnPlaySamClimbingTower")->active());
  EXPECT_TRUE(Node("Modes/BtnPlaySamLeague")->active());
  int entered = 0;
  Hall().AttachMode(Config::GAME_ID_SAM_CLIMBING_TOWER, [&] { ++entered; });
  // Init runs again so that the mode buttons are set up with the newly attached mode. Nodes are
  // looked up afresh afterwards by path.
  Hall().Init();
  ASSERT_TRUE(Node("Modes/BtnPlaySamClimbingTower")->active());
  EXPECT_FALSE(Node("Modes/BtnPlaySamClimbingTower/Lock")->active());
  Run(R"({"cmd":"click","node":"Modes/BtnPlaySamClimbingTower"})");
  EXPECT_EQ(entered, 1) << "unlock level 1 and a level-1 player: the mode opens at once";
}

TEST_F(HallTest, AnUnlockLevelAboveThePlayersLocksTheModeWithItsToast) {
  BootLobby();
  int tower = 0, league = 0;
  Hall().AttachMode(Config::GAME_ID_SAM_CLIMBING_TOWER, [&] { ++tower; });
  Hall().AttachMode(Config::GAME_ID_SAM_LEAGUE, [&] { ++league; });
  // Both levels are set before Init, which is where the lock and its text are worked out. The
  // player is still at level 1, below 5 and 12.
  Config::LEVEL_UNLOCK_SAM_CLIMBING_TOWER = 5;
  Config::LEVEL_UNLOCK_SAM_LEAGUE = 12;
  Hall().Init();
  EXPECT_TRUE(Node("Modes/BtnPlaySamClimbingTower/Lock")->active());
  EXPECT_EQ(Text("Modes/BtnPlaySamClimbingTower/Lock/Text"), "Mở khóa Lv.5");
  EXPECT_EQ(Text("Modes/BtnPlaySamLeague/Lock/Text"), "Mở khóa Lv.12");

  Run(R"({"cmd":"click","node":"Modes/BtnPlaySamClimbingTower"})");
  EXPECT_EQ(tower, 0);
  EXPECT_EQ(ToastText(), "Bạn phải lên Lv.5 để mở khóa chế độ chơi Leo Tháp!");
  // Letting the first toast run out also means that the next text read must come from the league
  // button.
  Advance(2.1);
  EXPECT_EQ(ToastText(), "") << "the locked toast lasts 2 seconds";
  Run(R"({"cmd":"click","node":"Modes/BtnPlaySamLeague"})");
  EXPECT_EQ(league, 0);
  EXPECT_EQ(ToastText(), "Bạn phải lên Lv.12 để mở khóa Giải đấu!");

  // A player at the tower's level gets in; the league stays locked.
  Singleton<PlayerInfoController>::Instance().g_Level = 5;
  Hall().Init();
  EXPECT_FALSE(Node("Modes/BtnPlaySamClimbingTower/Lock")->active());
  EXPECT_TRUE(Node("Modes/BtnPlaySamLeague/Lock")->active());
  Run(R"({"cmd":"click","node":"Modes/BtnPlaySamClimbingTower"})");
  EXPECT_EQ(tower, 1);
}

TEST_F(HallTest, ThePlayerCardShowsTheWalletAndProfileAndFollowsTheirChanges) {
  Prefs::SetInt(PlayerInfoController::KEY_LEVEL, 3);
  Prefs::SetInt(PlayerInfoController::KEY_EXP, 8);
  // The owned avatars are joined with '#', and the avatar chosen on the next line, 4, is among
  // them.
  Prefs::SetString(PlayerInfoController::KEY_COLLECTION_AVATAR_ID, "1#2#4");
  Prefs::SetInt(PlayerInfoController::KEY_AVATAR_ID, 4);
  BootLobby(true);
  // This reference holds for the card of the current build. After the later Init the test asks
  // player_info() again and leaves this one alone.
  HallPlayerInfo& card = *Hall().player_info();
  PlayerRole& role = Singleton<PlayerRole>::Instance();
  EXPECT_EQ(role.GetGold(), 25000);  // with the first day's bonus
  EXPECT_EQ(Text("Gold/Amount"), "25.000");
  EXPECT_EQ(Text("Diamond/Amount"), "5");
  EXPECT_EQ(Text("PlayerInfo/Level"), "Lv. 3");
  EXPECT_FLOAT_EQ(card.m_ExpFillSpr->fill_amount, 8.f / 16.f);  // 2 × 3 + 10 to leave level 3
  EXPECT_EQ(card.m_AvatarSpr->sprite_name, "avatar_id_4");
  EXPECT_EQ(Text("PlayerInfo/Name"), "Bạn");

  // UpdateGold takes a change, not a new balance: 25,000 + 1,975,000 gives the 2.000.000 expected,
  // and the label follows without another Init.
  role.UpdateGold(1'975'000, true);
  EXPECT_EQ(Text("Gold/Amount"), "2.000.000");
  role.UpdateDiamond(1000);
  EXPECT_EQ(Text("Diamond/Amount"), "1.005");
  PlayerInfoController& profile = Singleton<PlayerInfoController>::Instance();
  profile.SetNickName("Vua Bài");
  EXPECT_EQ(Text("PlayerInfo/Name"), "Vua Bài");
  // What does not fit its box shrinks a little, then takes the short form; names only shrink.
  const auto fits = [&](const std::string& path) {
    auto* label = Hall().root()->FindComponent<engine::Label>(path);
    return label->TextWidth() * label->node()->scale.x <= label->node()->Width() + 0.01f;
  };
  // Subtracting the current gold turns the change into a set-to-this-value. The short form cuts
  // and does not round: 123.456 billion shows as 123.4B, where rounding would give 123.5B.
  role.UpdateGold(123'456'789'012 - role.GetGold(), true);
  EXPECT_EQ(Text("Gold/Amount"), "123.4B");
  EXPECT_TRUE(fits("Gold/Amount"));
  role.UpdateGold(25'000 - role.GetGold(), true);
  EXPECT_EQ(Text("Gold/Amount"), "25.000");
  // The shrink must be undone when a shorter text arrives, or the label would stay small after one
  // large balance.
  EXPECT_FLOAT_EQ(Node("Gold/Amount")->scale.x, 1.f);
  profile.SetNickName("WWWWWWWWWWWWWWWW");
  EXPECT_EQ(Text("PlayerInfo/Name"), "WWWWWWWWWWWWWWWW");
  EXPECT_TRUE(fits("PlayerInfo/Name"));
  // Setting the id changes nothing on the card by itself; ChangeAvatar is the call that makes the
  // picture follow.
  profile.g_AvatarID = 9;
  profile.ChangeAvatar();
  EXPECT_EQ(card.m_AvatarSpr->sprite_name, "avatar_id_9");

  // Level and experience are read when the lobby is built, not on every change.
  profile.g_Exp = 12;
  // The fill still shows 8 / 16, although 12 / 16 would now be due. The Init that follows brings
  // it to 0.75.
  EXPECT_FLOAT_EQ(card.m_ExpFillSpr->fill_amount, 0.5f);
  Hall().Init();
  EXPECT_FLOAT_EQ(Hall().player_info()->m_ExpFillSpr->fill_amount, 12.f / 16.f);

  // A lobby torn down listens no more.
  Hall().Destroy();
  // The count belongs to the whole event, not just to the card, so zero also requires that nothing
  // else is subscribed to gold changes here.
  const size_t listeners = PlayerRole::OnNotifyUpdateGoldUI.Count();
  EXPECT_EQ(listeners, 0u);
}

TEST_F(HallTest, TheLeaderboardNeedsANetworkAndRanksThePlayer) {
  BootLobby();
  platform::FakeReachability& net = *platform::Reachability::GetFake();
  net.SetReachable(false);
  Run(R"({"cmd":"click","node":"Buttons/BtnLeaderBoard"})");
  EXPECT_FALSE(Shown(HallController::kLeaderBoard));
  EXPECT_EQ(ToastText(), "Vui lòng kiểm tra lại kết nối mạng của bạn!");

  net.SetReachable(true);
  Run(R"({"cmd":"click","node":"Buttons/BtnLeaderBoard"})");
  ASSERT_TRUE(Shown(HallController::kLeaderBoard));
  // The downcast relies on the panel under this id being a LeaderBoardUI. Closing hides the panel
  // without replacing it, so the same reference serves the second showing below.
  auto& board = static_cast<LeaderBoardUI&>(*Hall().GetPanel(HallController::kLeaderBoard));
  // 25000 gold is below the whole field: the top fifty, a gap, the bottom three.
  ASSERT_EQ(board.rows().size(), 54u);
  EXPECT_EQ(board.rows()[50].g_Name, "");
  EXPECT_EQ(board.rows()[51].g_Rank, 198);
  EXPECT_EQ(board.m_YourRankLB->text(), "~200.");
  EXPECT_EQ(board.m_YourGoldLB->text(), "25.000");
  EXPECT_EQ(Text("LeaderBoardUI/Frame/List/Content/Rank_1/Rank"), "1.");
  EXPECT_EQ(Text("LeaderBoardUI/Frame/List/Content/Rank_200/Rank"), "200.");
  // Rows alternate, brighter first.
  EXPECT_EQ(Node("LeaderBoardUI/Frame/List/Content/Rank_1")->color, Config::FRAME_ITEM_2);
  EXPECT_EQ(Node("LeaderBoardUI/Frame/List/Content/Rank_2")->color, Config::FRAME_ITEM_1);

  // Shown again richer than everyone: first, and the rows of the previous showing are gone.
  Run(R"({"cmd":"click","node":"LeaderBoardUI/Frame/BtnClose"})");
  EXPECT_FALSE(Shown(HallController::kLeaderBoard));
  // Ten billion is far above the richest fresh rival, who has about 5.6 billion. With the player
  // inside the top fifty there is no gap and no second list, so 50 rows remain.
  Singleton<PlayerRole>::Instance().UpdateGold(10'000'000'000, true);
  Hall().ShowLeaderBoardPanel();
  Advance(0.05);
  ASSERT_EQ(board.rows().size(), 50u);
  EXPECT_EQ(board.rows()[0].g_Name, "Bạn");
  EXPECT_EQ(board.m_YourRankLB->text(), "1.");
  // Counts the nodes as well as the row data, since rows left over from the first showing would
  // still be drawn even if rows() were right.
  EXPECT_EQ(Node("LeaderBoardUI/Frame/List/Content")->ChildCount(), 50u);
}

TEST_F(HallTest, EscClosesTheTopPanelThenOpensAndClosesTheMenu) {
  BootLobby();
  // The order of these two calls sets which panel is on top, and Esc has to take them off in
  // reverse.
  Hall().ShowPanel(HallController::kLeaderBoard);
  Hall().ShowPanel(HallController::kDailyMission);
  auto esc = [&] { Run(R"({"cmd":"key","key":"escape"})"); };
  esc();
  EXPECT_FALSE(Shown(HallController::kDailyMission)) << "the one on top goes first";
  EXPECT_TRUE(Shown(HallController::kLeaderBoard));
  esc();
  EXPECT_FALSE(Shown(HallController::kLeaderBoard));
  EXPECT_FALSE(Shown(HallController::kMenu));
  esc();
  EXPECT_TRUE(Shown(HallController::kMenu)) << "nothing open: Esc opens the menu";
  esc();
  EXPECT_FALSE(Shown(HallController::kMenu));
  // A panel opened after the menu sits above it.
  Hall().ShowPanel(HallController::kMenu);
  Hall().ShowPanel(HallController::kLeaderBoard);
  esc();
  EXPECT_TRUE(Shown(HallController::kMenu));
  EXPECT_FALSE(Shown(HallController::kLeaderBoard));
  // A cross-screen panel that closed itself on the key keeps it: the lobby does nothing more.
  Hall().GetPanel(HallController::kMenu)->Hide();
  // Plays the part of a panel outside the lobby that uses up the key. Listeners run in the order
  // they subscribed, so this one gets the key before the lobby only once the lobby has subscribed
  // anew.
  engine::Subscription shop(engine::Input::Get().on_key, std::function<void(int)>([](int) {
                              engine::Input::Get().ConsumeKey();
                            }));
  Hall().Init();  // the lobby now listens after that panel
  esc();
  EXPECT_FALSE(Shown(HallController::kMenu));
  // Without this the handler would go on swallowing the key, and the last Esc would say nothing
  // about the lobby itself.
  shop.Reset();
  // Torn down, the lobby no longer takes the key.
  Hall().Destroy();
  esc();
  EXPECT_FALSE(Hall().built());
}

TEST_F(HallTest, TheMenuOpensTheRulesWhoseSectionsStackWithTheirCardsAndEscClosesThem) {
  BootLobby(true);
  Run(R"({"cmd":"click","node":"Hall/BtnMenu"})");
  Run(R"({"cmd":"click","node":"MenuPanel/Frame/BtnRules"})");
  GlobalController& global = *GlobalController::instance;
  ASSERT_TRUE(global.RulesShowing());
  EXPECT_FALSE(Shown(HallController::kMenu)) << "the menu makes way for the rules";
  engine::Node* content = global.root()->Find("RulesPanel/Base/List/Content");
  ASSERT_NE(content, nullptr);
  ASSERT_EQ(content->ChildCount(), RulesPanelUI::Sections().size());
  // The vertical axis points up, so a lower box has smaller values. Starting from the top of the
  // content makes the first section obey the same rule as the others: its top may not lie above
  // the last bottom, give or take 0.01.
  float last_bottom = content->WorldRect().top + 0.01f;
  for (size_t i = 0; i < content->ChildCount(); ++i) {
    engine::Node* section = content->GetChild(i);
    const engine::Rect box = section->WorldRect();
    EXPECT_LE(box.top, last_bottom) << "section " << i << " overlaps the one above";
    last_bottom = box.bottom + 0.01f;
    // The text and the cards stay inside their section, one under the other.
    const engine::Rect body = section->Find("Body")->WorldRect();
    EXPECT_GE(body.bottom, box.bottom);
    engine::Node* cards = section->Find("Cards");
    // Entries of 52 or more in a section's list make no card node, so the expected count takes in
    // just the values below 52.
    ASSERT_EQ(cards->ChildCount(),
              static_cast<size_t>(std::count_if(RulesPanelUI::Sections()[i].cards.begin(),
                                                RulesPanelUI::Sections()[i].cards.end(),
                                                [](uint8_t c) { return c < 52; })));
    for (const auto& card : cards->children()) {
      const engine::Rect r = card->WorldRect();
      EXPECT_LE(r.top, body.bottom + 0.01f);
      EXPECT_GE(r.bottom, box.bottom - 0.01f);
      EXPECT_TRUE(card->Get<engine::Sprite>()->sprite_name.starts_with("card_id_"));
    }
  }
  Run(R"({"cmd":"key","key":"escape"})");
  EXPECT_FALSE(global.RulesShowing());
  EXPECT_FALSE(Shown(HallController::kMenu)) << "Esc closed the rules only";
}

TEST_F(HallTest, TheMenuSetsBothVolumesAndQuitsThroughTheQuitStep) {
  Prefs::SetFloat(Config::KEY_MUSIC, 0.25f);
  BootLobby(true);
  Run(R"({"cmd":"click","node":"Hall/BtnMenu"})");
  ASSERT_TRUE(Shown(HallController::kMenu));
  auto* sound = Hall().root()->FindComponent<engine::Slider>("MenuPanel/Frame/SoundRow/Slider");
  auto* music = Hall().root()->FindComponent<engine::Slider>("MenuPanel/Frame/MusicRow/Slider");
  ASSERT_TRUE(sound && music);
  // No sound volume was seeded, so 0.5 is the default, while the music slider must show the stored
  // 0.25.
  EXPECT_FLOAT_EQ(sound->value(), 0.5f);
  EXPECT_FLOAT_EQ(music->value(), 0.25f);
  sound->SetValue(0.f);
  // The fallback of -1 tells a stored 0 from no value at all, so this proves that moving the
  // slider wrote the preference.
  EXPECT_FLOAT_EQ(Prefs::GetFloat(Config::KEY_SOUND, -1.f), 0.f);
  EXPECT_FLOAT_EQ(Config::SOUND, 0.f);
  Run(R"({"cmd":"click","node":"MenuPanel/Frame/BtnClose"})");
  EXPECT_FALSE(Shown(HallController::kMenu));

  Hall().ShowPanel(HallController::kMenu);
  EXPECT_FALSE(app().quitting());
  Run(R"({"cmd":"click","node":"MenuPanel/Frame/BtnQuit"})");
  // Quitting raises a flag on the app and does not end the process, which is what lets the test
  // look at it.
  EXPECT_TRUE(app().quitting());
}

TEST_F(HallTest, PanelButtonsShowOnlyWithTheirPanelAndOpenIt) {
  // Plain Boot is enough here, because this part reads node states and clicks nothing that the
  // bonus panel could cover.
  Boot();
  Advance(0.1);
  for (const char* path : {"Buttons/BtnDailyMission", "Buttons/BtnLeaderBoard",
                           "Buttons/BtnTimeBonus", "Buttons/BtnOnlineReward"}) {
    EXPECT_TRUE(Node(path)->active()) << path;
  }
  // A panel that is not part of the game keeps its button hidden.
  Hall().AttachPanel(HallController::kDailyMission, nullptr);
  Hall().Init();
  EXPECT_FALSE(Node("Buttons/BtnDailyMission")->active());

  // A second boot brings back the mission panel detached above, whose button is the first one
  // clicked below.
  BootLobby();
  const std::pair<const char*, HallController::PanelId> buttons[] = {
      {"Buttons/BtnDailyMission", HallController::kDailyMission},
      {"Buttons/BtnTimeBonus", HallController::kTimeBonus},
      {"Buttons/BtnOnlineReward", HallController::kOnlineReward},
      {"Hall/PlayerInfo", HallController::kProfile},
  };
  for (const auto& [path, id] : buttons) {
    Run(std::string(R"({"cmd":"click","node":")") + path + "\"}");
    EXPECT_TRUE(Shown(id)) << path;
    // Closed again so that the next click meets the bare lobby and not this panel.
    Hall().GetPanel(id)->Hide();
  }
}

TEST_F(HallTest, TheShopButtonOpensTheDiamondPageAndEachCounterItsOwn) {
  BootLobby();
  ShopPanelUI& shop = *GlobalController::instance->m_ShopPanel;
  // The flag says whether the button should land on the gold page; false stands for the diamond
  // page.
  const std::pair<const char*, bool> buttons[] = {
      {"Buttons/BtnShop", false}, {"Gold/BtnAdd", true}, {"Diamond/BtnAdd", false}};
  for (const auto& [path, gold] : buttons) {
    Run(std::string(R"({"cmd":"click","node":"Hall/)") + path + "\"}");
    ASSERT_TRUE(shop.Showing()) << path;
    EXPECT_EQ(shop.ShowingGoldPage(), gold) << path;
    shop.Hide();
    Advance(0.5);
  }
}

TEST_F(HallTest, TheDotsFollowTheirManagers) {
  BootLobby();
  DailyMissionButtonUI& missions = *Hall().daily_mission_button();
  TimeBonusButtonUI& bonus = *Hall().time_bonus_button();
  // The event is raised by hand with the number of rewards to claim, so the dot is tested without
  // completing a mission: 2 lights it, 0 puts it out.
  DailyMissionManager::OnDailyMissionNotifyClaimReward.Invoke(2);
  EXPECT_TRUE(missions.m_NotifyGO->active());
  DailyMissionManager::OnDailyMissionNotifyClaimReward.Invoke(0);
  EXPECT_FALSE(missions.m_NotifyGO->active());

  TimeBonusController& packs = Singleton<TimeBonusController>::Instance();
  // The first state is compared with the controller's own flags, because the dot must be right
  // from the build, before a notification arrives.
  EXPECT_EQ(bonus.m_NotifyGO->active(), packs.g_bValidCurrentPack && packs.g_bFreePack);
  packs.g_bValidCurrentPack = false;
  TimeBonusController::OnNotifyFreePack.Invoke(true);
  EXPECT_FALSE(bonus.m_NotifyGO->active())
      << "no valid pack: no dot, whatever the notification says";
  packs.g_bValidCurrentPack = true;
  TimeBonusController::OnNotifyFreePack.Invoke(true);
  EXPECT_TRUE(bonus.m_NotifyGO->active());
  TimeBonusController::OnNotifyFreePack.Invoke(false);
  EXPECT_FALSE(bonus.m_NotifyGO->active());
}

TEST_F(HallTest, TheOnlineCountdownIsRewrittenOnceASecondAndHiddenWhenAllAreReached) {
  BootLobby();
  OnlineRewardButtonUI& online = *Hall().online_reward_button();
  OnlineRewardController& rewards = Singleton<OnlineRewardController>::Instance();
  ASSERT_TRUE(online.m_TimerGO->active());
  const std::string first = online.m_TimerLB->text();
  EXPECT_NE(first.find("phút"), std::string::npos) << first;
  // Within the same second the label keeps its text even if something else wrote it.
  online.m_TimerLB->SetText("x");
  // Puts the countdown in the middle of its current whole second. One frame takes off about 0.017,
  // from .5 to about .483, so the second does not change and the "x" must survive; the full second
  // after that forces a rewrite.
  rewards.g_CountdownTimer = std::floor(rewards.g_CountdownTimer) + 0.5;
  Advance(1.0 / 60.0);
  EXPECT_EQ(online.m_TimerLB->text(), "x");
  Advance(1.0);
  EXPECT_NE(online.m_TimerLB->text(), "x");

  rewards.g_RewardNum = 1;
  OnlineRewardController::OnNotifyChangeStatus.Invoke();
  EXPECT_TRUE(online.m_NotifyGO->active());
  // Finished with nothing left to claim: the dot and the timer must both go.
  rewards.g_RewardNum = 0;
  rewards.g_bFinished = true;
  OnlineRewardController::OnNotifyChangeStatus.Invoke();
  EXPECT_FALSE(online.m_NotifyGO->active());
  EXPECT_FALSE(online.m_TimerGO->active());
}

TEST_F(HallTest, TheLeaderboardDriftsOnEveryScreenEvery180Seconds) {
  BootLobby();
  const std::string start = Prefs::GetString(LeaderBoardManager::KEY_TOP);
  ASSERT_FALSE(start.empty()) << "stored at start-up";
  // The boot took well under a second, so this stops short of 180. The next 15 seconds pass that
  // mark once, far from a second drift at 360.
  Advance(170);
  EXPECT_EQ(Prefs::GetString(LeaderBoardManager::KEY_TOP), start);
  Advance(15);
  EXPECT_NE(Prefs::GetString(LeaderBoardManager::KEY_TOP), start);
}

}  // namespace
