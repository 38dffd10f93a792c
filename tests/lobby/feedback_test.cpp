/*
 * Checks the feedback the player sees and hears: toasts, flying reward icons, sounds, music and
 * the volume sliders. Tests call the shared UI instances directly, advance time, and then compare
 * node geometry, the audio device's record of what it played, and stored preferences. Positions
 * are in screen units on a 720-high view with zero at the middle, so a place given as a fraction
 * is multiplied by 720. Volume changes pass from the slider or audio manager to `Config`, the
 * device and the preferences.
 */
#include <gtest/gtest.h>

#include "engine/singleton.hpp"
#include "platform/audio_device.hpp"
#include "platform/prefs.hpp"
#include "services/audio_manager.hpp"
#include "services/config.hpp"
#include "services/effect_claim_reward_ui.hpp"
#include "services/toast_ui.hpp"
#include "support/headless_app.hpp"

namespace {

class FeedbackTest : public test_support::HeadlessApp {
 protected:
  void SetUp() override {
    HeadlessApp::SetUp();
    Boot();
    Advance(0.1);
  }
};

TEST_F(FeedbackTest, ToastFrameIsWiderThanItsTextBy120OrWithAnIconBy180) {
  ToastUI& toast = *ToastUI::instance;
  toast.Toast("Bài đánh không hợp lệ!");
  // The width can be read only after `Toast` has set the text, since the frame is sized from it.
  const float w = toast.m_ContentLB->TextWidth();
  EXPECT_GT(w, 100.f);
  EXPECT_FLOAT_EQ(toast.m_FrameGO->size.x, w + 120.f);
  EXPECT_FLOAT_EQ(toast.m_ContentLB->node()->position.x, 0.f);
  EXPECT_FALSE(toast.m_ItemSpr->node()->active());

  toast.Toast("+20.000", EItemType::IT_Gold);
  const float w2 = toast.m_ContentLB->TextWidth();
  EXPECT_FLOAT_EQ(toast.m_FrameGO->size.x, w2 + 180.f);
  EXPECT_FLOAT_EQ(toast.m_ContentLB->node()->position.x, -20.f);
  // The text moves left to make room for the icon. With a text 100 wide, the frame is 280, the
  // label sits at -20 and the icon at 54.
  EXPECT_FLOAT_EQ(toast.m_ItemSpr->node()->position.x, w2 * 0.5f + 4.f);
  EXPECT_EQ(toast.m_ItemSpr->sprite_name, "item_gold");
  EXPECT_FLOAT_EQ(toast.m_FrameGO->position.y, -0.2f * 720.f);
}

TEST_F(FeedbackTest, AToastMovesOffTheCardsInPlayAndBackWhenTheyAreGone) {
  ToastUI& toast = *ToastUI::instance;
  engine::Node* root = toast.m_FrameGO->Root();
  // A row of cards across the toast's usual place (y = -144) and a second one below it.
  engine::Node* row = root->CreateChild("CardsInPlay");
  for (float y : {-144.f, -240.f}) {
    for (int i = 0; i < 8; ++i) {
      engine::Node* card = row->CreateChild("Card");
      card->size = {76.f, 106.f};
      // Cards are 80 apart and 76 wide, leaving gaps of only 4. The rows are 96 apart with cards
      // 106 high, so they overlap and leave no free strip between them.
      card->position = {-300.f + 80.f * i, y};
      card->Add<engine::Sprite>("card_id_" + std::to_string(i));
    }
  }
  toast.Toast("Bài đánh không hợp lệ!");
  const engine::Rect frame = toast.m_FrameGO->WorldRect();
  for (const auto& card : row->children()) {
    EXPECT_TRUE(frame.Intersect(card->WorldRect()).Empty()) << frame.bottom << " " << frame.top;
  }
  // Half of 720 is 360, so the moved toast must still lie wholly on the screen.
  EXPECT_GT(frame.bottom, -360.f);
  EXPECT_LT(frame.top, 360.f);

  row->Destroy();
  // A few frames pass after the row is destroyed, before the next toast chooses its place.
  Advance(0.05);
  toast.Toast("Bài đánh không hợp lệ!");
  EXPECT_FLOAT_EQ(toast.m_FrameGO->position.y, -0.2f * 720.f);
}

TEST_F(FeedbackTest, ANewerToastIsNotHiddenByAnEarlierTimer) {
  ToastUI& toast = *ToastUI::instance;
  toast.Toast("một");
  Advance(2.0);
  toast.Toast("hai");
  // At 3.5 s the first toast's time is over, but the second is only 1.5 s old. It must go by its
  // own time, which runs out during the next wait.
  Advance(1.5);  // past the first toast's 3.2 s
  EXPECT_TRUE(toast.Showing());
  EXPECT_EQ(toast.Text(), "hai");
  Advance(2.0);
  EXPECT_FALSE(toast.Showing());
}

TEST_F(FeedbackTest, RewardIconsCountFlyAndLeaveWithTheirSounds) {
  // The second argument is a cap: small amounts give one icon per unit, 10000 is cut to 24, and
  // zero gives none.
  EXPECT_EQ(EffectClaimRewardUI::IconCount(2, 20), 2);
  EXPECT_EQ(EffectClaimRewardUI::IconCount(1, 16), 1);
  EXPECT_EQ(EffectClaimRewardUI::IconCount(10000, 24), 24);
  EXPECT_EQ(EffectClaimRewardUI::IconCount(0, 16), 0);

  EffectClaimRewardUI& fx = *EffectClaimRewardUI::instance;
  auto& audio = platform::AudioDevice::Get();
  fx.ShowEffect(EItemType::IT_Diamond, 2);
  EXPECT_EQ(fx.FlyingCount(), 2u);
  EXPECT_EQ(audio.last_effect(), "gifteffect");
  Advance(1.1);
  EXPECT_EQ(audio.last_effect(), "claim_reward_end");
  Advance(1.0);  // 0.6 s out, up to 0.19 s wait, 0.8 s home
  Advance(0.1);
  EXPECT_EQ(fx.FlyingCount(), 0u);

  fx.ShowEffect(EItemType::IT_Gold, 10000);
  // The number of icons for a large amount is not fixed, so only its range, 16 to 24, is checked.
  EXPECT_GE(fx.FlyingCount(), 16u);
  EXPECT_LE(fx.FlyingCount(), 24u);
}

TEST_F(FeedbackTest, ASingleIconStartsExactlyAtTheSource) {
  EffectClaimRewardUI& fx = *EffectClaimRewardUI::instance;
  fx.ShowEffect(EItemType::IT_Gold, 1);
  ASSERT_EQ(fx.FlyingCount(), 1u);
  // The icon's parent is a sibling of the source, so the two local positions can be compared
  // directly only while "Icons" itself has no offset.
  engine::Node* icon = fx.m_TransfSource->parent()->Find("Icons")->GetChild(0);
  EXPECT_EQ(icon->position.x, fx.m_TransfSource->position.x);
  EXPECT_EQ(icon->position.y, fx.m_TransfSource->position.y);
  EXPECT_FLOAT_EQ(fx.m_TransfSource->position.y, -0.25f * 720.f);
  EXPECT_FLOAT_EQ(icon->scale.x, 1.4f);
}

TEST_F(FeedbackTest, VolumesPersistAndUnknownSoundsAreSilent) {
  AudioManager& audio = Singleton<AudioManager>::Instance();
  auto& device = platform::AudioDevice::Get();
  // The count is taken first because `last_effect` alone could not show that an unknown name
  // played nothing.
  const int before = device.effects_played();
  audio.PlaySound("no_such_clip");
  EXPECT_EQ(device.effects_played(), before);
  audio.PlaySound("danhbai");
  EXPECT_EQ(device.last_effect(), "danhbai");
  EXPECT_FLOAT_EQ(device.last_effect_volume(), 0.5f);

  audio.SetSoundVolue(0.f);
  audio.SetBGMusicVolue(0.25f);
  // The default of -1 tells a stored 0 from a missing entry.
  EXPECT_FLOAT_EQ(platform::Prefs::GetFloat("sound", -1), 0.f);
  EXPECT_FLOAT_EQ(platform::Prefs::GetFloat("music", -1), 0.25f);
  EXPECT_FLOAT_EQ(device.music_volume(), 0.25f);
  // A second boot must bring both volumes back; it fails here if the stored preferences do not
  // survive it.
  Boot(true);
  EXPECT_FLOAT_EQ(Config::SOUND, 0.f);
  EXPECT_FLOAT_EQ(Config::MUSIC, 0.25f);
}

TEST_F(FeedbackTest, StoppingTheMusicAndReturningToTheLobbyRestartsIt) {
  AudioManager& audio = Singleton<AudioManager>::Instance();
  auto& device = platform::AudioDevice::Get();
  audio.StopBGMusic();
  EXPECT_FALSE(device.music_playing());
  // Stopping clears the loop flag as well, so the return to the lobby has to set the clip and the
  // loop again and not merely resume.
  EXPECT_FALSE(device.music_loop());
  app().main().GoToLobby();
  EXPECT_TRUE(device.music_playing());
  EXPECT_EQ(device.music_clip(), "background");
  EXPECT_TRUE(device.music_loop());
}

}  // namespace

#include "engine/prefab.hpp"
#include "engine/scene.hpp"
#include "lobby/volume_controllers.hpp"

namespace {

TEST_F(FeedbackTest, VolumeSlidersStartAtTheSettingAndStoreEveryChange) {
  auto node = engine::Prefabs::FromJson(
      R"({"name":"Menu","children":[{"name":"Sound","size":[200,30],"slider":{}},
                                    {"name":"Music","size":[200,30],"slider":{}}]})");
  // The scene takes ownership of the node, and the raw pointer it returns is what the test uses
  // from here on.
  engine::Node* menu = engine::Scene::Get().root()->AddChild(std::move(node));
  // The music volume is set before the controllers exist, because they read the setting when
  // built. Sound is left alone and starts at its 0.5 default.
  Singleton<AudioManager>::Instance().SetBGMusicVolue(0.8f);
  SoundController sound(menu->FindComponent<engine::Slider>("Sound"));
  MusicController music(menu->FindComponent<engine::Slider>("Music"));
  EXPECT_FLOAT_EQ(sound.slider()->value(), 0.5f);
  EXPECT_FLOAT_EQ(music.slider()->value(), 0.8f);
  // Setting the value in code must reach the controller just as a drag would, updating both
  // `Config` and the stored preference at once.
  sound.slider()->SetValue(0.f);
  EXPECT_FLOAT_EQ(Config::SOUND, 0.f);
  EXPECT_FLOAT_EQ(platform::Prefs::GetFloat("sound", -1.f), 0.f);
  music.slider()->SetValue(0.3f);
  EXPECT_FLOAT_EQ(platform::Prefs::GetFloat("music", -1.f), 0.3f);
}

}  // namespace
