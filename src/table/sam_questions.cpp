/*
 * Keeps the fixed table of side questions and judges a hand against them by card counts and
 * lookups. The question's id ties it together: Get picks the texts and ratio by it and
 * CheckWinQuestionBet the test, so table and switch must change together. GetBetRatio sizes a bet
 * from the wallet, and Payout turns a bet and a ratio into gold. Nothing but the constant table
 * outlives a call.
 */
#include "table/sam_questions.hpp"

#include <algorithm>
#include <charconv>

#include "rules/card.hpp"
#include "rules/sam_analyser.hpp"

namespace {

bool Holds(std::span<const uint8_t> hand, uint8_t card) {
  return std::find(hand.begin(), hand.end(), card) != hand.end();
}

template <class Pred>
int Count(std::span<const uint8_t> hand, Pred pred) {
  return static_cast<int>(std::count_if(hand.begin(), hand.end(), pred));
}

bool IsCard(uint8_t c) {
  return c < NUMBER_CARDS;
}

}  // namespace

const std::array<SamQuestions::Question, SamQuestions::NUMBER_QUESTION>&
SamQuestions::InitQuestions() {
  // Get uses the id as the index, so the entries must stay in id order. The table is built on the
  // first call and lives until the program ends, which keeps the returned references valid.
  static const std::array<Question, NUMBER_QUESTION> questions{{
      {0, "Bài của bạn ván sau có một lá 2?", "Bài của bạn có một lá 2?", 2.5f},
      {1, "Bài của bạn ván sau có hai lá 2?", "Bài của bạn có hai lá 2?", 6.f},
      {2, "Bài của bạn ván sau có ba lá 2?", "Bài của bạn có ba lá 2?", 40.f},
      {3, "Bài của bạn ván sau có lá 2 cơ?", "Bài của bạn có lá 2 cơ?", 5.f},
      {4, "Bài của bạn ván sau có lá 3 bích?", "Bài của bạn có lá 3 bích?", 5.f},
      {5, "Bài của bạn ván sau có số lá đỏ lớn hơn hoặc bằng số lá đen?",
       "Bài của bạn có số lá đỏ lớn hơn hoặc bằng số lá đen?", 2.f},
      {6, "Bài của bạn ván sau có bộ Ba Lá Át?", "Bài của bạn có bộ Ba Lá Át?", 40.f},
      {7, "Bài của bạn ván sau có Tứ Quý?", "Bài của bạn có Tứ Quý?", 100.f},
      {8, "Bài của bạn ván sau có lá Át đỏ (Át cơ hoặc Át dô)?",
       "Bài của bạn có lá Át đỏ (Át cơ hoặc Át dô)?", 2.5f},
      {9, "Bài của bạn ván sau không có Át?", "Bài của bạn không có Át?", 2.5f},
      {10, "Bài của bạn ván sau có đủ cả 3 lá K, Át, 2?", "Bài của bạn có đủ cả 3 lá K, Át, 2?",
       6.f},
      {11, "Bài của bạn ván sau có đôi K đỏ?", "Bài của bạn có đôi K đỏ?", 8.f},
  }};
  return questions;
}

const SamQuestions::Question& SamQuestions::Get(int id) {
  // Id -1 gives question 0 and 12 gives question 11, while CheckWinQuestionBet answers false for
  // both.
  return InitQuestions()[static_cast<size_t>(std::clamp(id, 0, NUMBER_QUESTION - 1))];
}

std::string SamQuestions::RatioText(float ratio) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, ratio);
  return std::string(buf, res.ptr);
}

std::string SamQuestions::QuestionLabel(int id) {
  const Question& q = Get(id);
  return std::string(q.m_strQuestionContent) + " [b](1 : " + RatioText(q.m_QuestionRatio) + ")[/b]";
}

int SamQuestions::GetBetRatio(int64_t gold, int bet) {
  // A wallet of 1000000 at stake 2000 holds 500 stakes, so the unit is 20 and the small bet 40000.
  // A stake of 0 or less skips the division and gives unit 1.
  const int64_t r = bet > 0 ? gold / bet : 0;
  if (r >= 1000) return 50;
  if (r >= 500) return 20;
  if (r >= 200) return 10;
  if (r >= 100) return 5;
  if (r >= 50) return 2;
  return 1;
}

int64_t SamQuestions::Payout(float ratio, int64_t bet) {
  // A bet of 1001 at 2.5 pays 2502. Above 16777216 a float cannot hold every whole number, so
  // 16777217 at ratio 2 pays 33554432.
  return static_cast<int64_t>(ratio * static_cast<float>(bet));
}

int SamQuestions::CountNumberCardTwo(std::span<const uint8_t> hand) {
  return Count(hand, [](uint8_t c) { return IsCard(c) && CardIsTwo(c); });
}

int SamQuestions::CountNumberCardAce(std::span<const uint8_t> hand) {
  return Count(hand, [](uint8_t c) { return IsCard(c) && CardFace(c) == FACE_ACE; });
}

int SamQuestions::CountNumberCardHeartOrDiamond(std::span<const uint8_t> hand) {
  return Count(hand, [](uint8_t c) { return IsCard(c) && CardIsRed(c); });
}

int SamQuestions::CountNumberCardAceHeartOrDiamond(std::span<const uint8_t> hand) {
  // The red aces. A suit takes 13 values from its ace on, which puts the red kings of question 11
  // at 12 and 25.
  return Count(hand, [](uint8_t c) { return c == 0 || c == 13; });
}

bool SamQuestions::CheckFourKind(std::span<const uint8_t> hand) {
  const SamAnalyser analyser;
  for (const SamCardSet& group : analyser.extractAllPair(hand)) {
    if (group.GetType() == SamCardSet::PAIR && group.GetSetSize() == 4) return true;
  }
  return false;
}

bool SamQuestions::checkHas_KAceTwo(std::span<const uint8_t> hand) {
  const bool king = std::any_of(hand.begin(), hand.end(),
                                [](uint8_t c) { return IsCard(c) && CardFace(c) == FACE_KING; });
  return king && CountNumberCardAce(hand) > 0 && CountNumberCardTwo(hand) > 0;
}

bool SamQuestions::CheckWinQuestionBet(int id, std::span<const uint8_t> hand) {
  switch (id) {
    case 0:
      // The count must match exactly: two 2s win question 1 but not question 0, and four 2s win
      // none of the first three.
      return CountNumberCardTwo(hand) == 1;
    case 1:
      return CountNumberCardTwo(hand) == 2;
    case 2:
      return CountNumberCardTwo(hand) == 3;
    case 3:
      return Holds(hand, 1);
    case 4:
      return Holds(hand, 41);
    case 5:
      // In a hand of ten, 5 red cards leave 5 black, and a tie wins. The threshold is fixed and
      // does not follow the hand's size.
      return CountNumberCardHeartOrDiamond(hand) >= 5;
    case 6:
      return CountNumberCardAce(hand) == 3;
    case 7:
      return CheckFourKind(hand);
    case 8:
      return CountNumberCardAceHeartOrDiamond(hand) > 0;
    case 9:
      return CountNumberCardAce(hand) == 0;
    case 10:
      return checkHas_KAceTwo(hand);
    case 11:
      return Holds(hand, 12) && Holds(hand, 25);
    default:
      return false;
  }
}
