#include "rules/sam_finish_special.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "card_notation.hpp"

namespace {

std::optional<SamFinishSpecial> Check(const std::array<CardList, 4>& hands) {
  return CheckFinishSpecial({hands[0], hands[1], hands[2], hands[3]});
}

std::string Describe(const std::optional<SamFinishSpecial>& finish) {
  if (!finish) return "none";
  return "seat " + std::to_string(finish->m_Winner) + " finish " +
         std::to_string(finish->m_WinnerType) + " set " +
         std::to_string(finish->m_SetSpecial.GetType()) + ": " +
         Text(finish->m_SetSpecial.GetListCards());
}

TEST(CheckFinishSpecialTest, FinishesOfOneHand) {
  struct Row {
    const char* hand;
    const char* finish;
  };
  const Row rows[] = {
      // Ten red cards that also make a straight: the colour is tested first.
      {"3h 4d 5h 6d 7h 8d 9h 10d Jh Qd", "seat 0 finish 5 set 3: 3h 4d 5h 6d 7h 8d 9h 10d Jh Qd"},
      {"Ks 2c 3s 4c 5s 6c 7s 8c 9s 10c", "seat 0 finish 5 set 3: 3s 4c 5s 6c 7s 8c 9s 10c Ks 2c"},
      {"4h 5s 6h 7s 8h 9s 10h Js Qh Ks", "seat 0 finish 1 set 1: 4h 5s 6h 7s 8h 9s 10h Js Qh Ks"},
      {"5h 6s 7h 8s 9h 10s Jh Qs Kh As", "seat 0 finish 1 set 1: 5h 6s 7h 8s 9h 10s Jh Qs Kh As"},
      {"6h 7s 8h 9s 10h Js Qh Ks Ah 2s", "seat 0 finish 1 set 1: 6h 7s 8h 9s 10h Js Qh Ks Ah 2s"},
      // From the Ace only: the set comes in face order.
      {"Ah 2s 3h 4s 5h 6s 7h 8s 9h 10s", "seat 0 finish 1 set 1: Ah 2s 3h 4s 5h 6s 7h 8s 9h 10s"},
      // A run of eight is not enough.
      {"8h 9s 10h Js Qh Ks Ah 2s 3h 5s", "none"},
      {"10h 10s Jh Js Qh Qs Kh Ks Ah As", "seat 0 finish 2 set 7: 10s 10h Js Jh Qs Qh Ks Kh As Ah"},
      {"Jh Js Qh Qs Kh Ks Ah As 2h 2s", "none"},  // a pair of twos ends the pairs
      {"2h 2d 2c 2s 3h 5s 7h 9s Jh Ks",
       "seat 0 finish 3 set 2: 2d 2h 2s 2c"},  // left by both sorts
      {"3h 3s 3c 7h 7s 7c 9h 9s 9c Kd", "seat 0 finish 4 set 4: 3s 3c 3h 7s 7c 7h 9s 9c 9h"},
      // The Aces pass through the face sort and the rank-only sort before they are grouped.
      {"3c 3d 3h 7s 7d 7h Kd As Ac Ah", "seat 0 finish 4 set 4: 3c 3d 3h 7s 7d 7h Ac Ah As"},
      {"3h 3s 3c 3d 7h 7s 7c 9h 9s 9c", "none"},  // a four of a kind and two threes
      {"3h 4s 6h 7s 9h 10s Qh Ks Ah 2s", "none"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.hand);
    EXPECT_EQ(Describe(Check({Hand(row.hand), {}, {}, {}})), row.finish);
  }
}

TEST(CheckFinishSpecialTest, PrecedenceBetweenSeats) {
  const CardList four_twos = Hand("2h 2d 2c 2s 3h 5s 7h 9s Jh Ks");
  const CardList straight = Hand("4h 5s 6h 7s 8h 9s 10h Js Qd Kc");
  const CardList red = Hand("3h 5d 7h 9d Jh Kd Ah 4d 6h 8d");
  const CardList black = Hand("3s 5c 7s 9c Js Kc As 4c 6s 8c");
  const CardList plain = Hand("3d 4c 6d 8s 10d Qc Ad 5c 9c Jd");

  // Four twos lose to any later finish, and win when nothing follows.
  EXPECT_EQ(Check({four_twos, plain, straight, {}})->m_Winner, 2);
  EXPECT_EQ(Check({four_twos, plain, straight, {}})->m_WinnerType,
            SamFinishSpecial::FINISH_SANH_RONG);
  EXPECT_EQ(Check({straight, plain, four_twos, {}})->m_Winner, 0);
  const std::optional<SamFinishSpecial> twos_last = Check({plain, {}, four_twos, {}});
  ASSERT_TRUE(twos_last);
  EXPECT_EQ(twos_last->m_Winner, 2);
  EXPECT_EQ(twos_last->m_WinnerType, SamFinishSpecial::FINISH_BON_HAI);

  EXPECT_EQ(Check({plain, red, {}, black})->m_Winner, 1);  // the lower seat of two
  EXPECT_EQ(Check({CardList{}, CardList{}, black, CardList{}})->m_Winner,
            2);  // empty seats skipped
  EXPECT_FALSE(Check({plain, CardList{}, CardList{}, CardList{}}));
  EXPECT_FALSE(Check({CardList{}, CardList{}, CardList{}, CardList{}}));
}

TEST(CheckFinishSpecialTest, BannerPictures) {
  EXPECT_STREQ(SpecialFinishBanner(SamFinishSpecial::FINISH_SANH_RONG), "txt_special_sanhrong");
  EXPECT_STREQ(SpecialFinishBanner(SamFinishSpecial::FINISH_NAM_THONG), "txt_special_5doithong");
  EXPECT_STREQ(SpecialFinishBanner(SamFinishSpecial::FINISH_BON_HAI), "txt_special_tuquy");
  EXPECT_STREQ(SpecialFinishBanner(SamFinishSpecial::FINISH_BA_XAM), "txt_special_basam");
  EXPECT_STREQ(SpecialFinishBanner(SamFinishSpecial::FINISH_DONG_HOA), "txt_special_cungmau");
  EXPECT_STREQ(SpecialFinishBanner(0), "");
}

}  // namespace
