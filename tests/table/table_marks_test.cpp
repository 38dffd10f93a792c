// The table's lasting marks: the Sâm announcer's seat, also once a stored match is resumed, and
// the turn's timer in numbers.
#include <gtest/gtest.h>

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

}  // namespace
