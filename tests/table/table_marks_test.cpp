// The table's marks: the Sâm announcer's seat, also once a stored match is resumed, the turn's
// timer in numbers, and the instant win's banner beside the cards that won.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/widgets.hpp"
#include "services/config.hpp"
#include "table_fixture.hpp"

namespace {

class TableMarksTest : public table_test::TableTest {};

TEST_F(TableMarksTest, TheAnnouncerKeepsItsSamMarkForTheWholeMatchAlsoAfterAResume) {
  Enter(Config::MODE_FULL);
  SetUpPlay({{{1, 2, 3}, {15, 16, 17, 30}, {28, 29, 33}, {41, 42, 44}}}, 2,
            [](match::MatchState& m) {
              m.m_MatchMode = SamController::MATCH_NOTIFY_SAM;
              m.m_PlayerIdNotifySam = 2;
            });
  SamController& t = table();
  Step(0.1);
  for (int s = 0; s < 4; ++s) EXPECT_EQ(t.Seat(s)->SamMarkShown(), s == 2) << s;
  // Long after any status label has faded, through the announcer's plays.
  Play({28});
  Step(5);
  EXPECT_TRUE(t.Seat(2)->SamMarkShown());
  EXPECT_FALSE(t.Seat(1)->SamMarkShown());
}

TEST_F(TableMarksTest, ANormalMatchShowsNoSamMarkAndTheTurnsSecondsCountDown) {
  Enter(Config::MODE_FULL);
  SetUpPlay({{{1, 2, 3}, {15, 16, 17, 30}, {28, 29, 33}, {41, 42, 44}}}, 0);
  SamController& t = table();
  Step(0.1);
  for (int s = 0; s < 4; ++s) EXPECT_FALSE(t.Seat(s)->SamMarkShown()) << s;
  auto* seconds = t.Seat(0)->m_Transform->FindComponent<engine::Label>("TimeBar/Seconds");
  ASSERT_TRUE(seconds);
  const int full = static_cast<int>(SamController::MAX_TIME_BET);
  EXPECT_EQ(seconds->text(), std::to_string(full));
  Step(3.5);
  EXPECT_EQ(seconds->text(), std::to_string(full - 3));
  EXPECT_TRUE(seconds->node()->ActiveInHierarchy());
}

// A node's box on the canvas (its parent layers sit at the origin).
struct Box {
  float l, r, b, t;
  bool Overlaps(const Box& o) const { return l < o.r && o.l < r && b < o.t && o.b < t; }
};
Box BoxOf(const engine::Node& n) {
  const float w = n.size.x * n.scale.x / 2.f, h = n.size.y * n.scale.y / 2.f;
  return {n.position.x - w, n.position.x + w, n.position.y - h, n.position.y + h};
}

TEST_F(TableMarksTest, TheInstantWinBannerStandsBesideTheWinningCardsAtEverySeat) {
  // A ten-card straight from three to Queen wins at once.
  const std::vector<uint8_t> straight{2, 3, 4, 5, 6, 33, 34, 35, 36, 37};
  struct Case {
    int mode, winner;
  };
  for (const Case c :
       {Case{Config::MODE_FULL, 0}, Case{Config::MODE_FULL, 1}, Case{Config::MODE_FULL, 2},
        Case{Config::MODE_FULL, 3}, Case{Config::MODE_SOLO, 0}, Case{Config::MODE_SOLO, 2}}) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + ", winner " + std::to_string(c.winner));
    Enter(c.mode);
    SamController& t = table();
    std::vector<int> losers;
    for (int s = 0; s < 4; ++s) {
      if (t.Occupied(s) && s != c.winner) losers.push_back(s);
    }
    std::array<std::vector<uint8_t>, 4> hands;
    hands[c.winner] = straight;
    size_t next = 0;
    // Mixed by a stride, so that no loser's hand wins at once as well.
    for (int k = 0; k < 52 && next < 10 * losers.size(); ++k) {
      const auto card = static_cast<uint8_t>(k * 7 % 52);
      if (std::find(straight.begin(), straight.end(), card) != straight.end()) continue;
      hands[losers[next++ % losers.size()]].push_back(card);
    }
    SetUpPlay(hands, 0);
    t.FinishDealCard();
    ASSERT_EQ(t.State().m_WinnerSpecial, c.winner);
    Advance(1.8);
    const engine::Node& banner = *t.Widgets().m_BannerGO;
    ASSERT_TRUE(banner.active());
    const Box b = BoxOf(banner);
    EXPECT_GE(b.l, -640.f);
    EXPECT_LE(b.r, 640.f);
    EXPECT_GE(b.b, -360.f);
    EXPECT_LE(b.t, 360.f);
    int winning = 0;
    for (const auto& view : t.ShowViews()) {
      if (!view->IsHighlight()) continue;  // the winner's hand; the others are dimmed
      ++winning;
      EXPECT_FALSE(b.Overlaps(BoxOf(*view->m_Transform))) << int(view->GetValue());
    }
    EXPECT_EQ(winning, 10);
  }
}

}  // namespace
