#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

// The classic table's side questions, free of the screen: the twelve questions about the local
// hand of the next match with their texts and payout ratios, the test of a dealt hand, the bet
// unit and the payout.
class SamQuestions {
 public:
  static constexpr int NUMBER_QUESTION = 12;

  struct Question {
    int id;
    const char* m_strQuestionContent;
    const char* m_strAnswerContent;
    float m_QuestionRatio;
  };
  static const std::array<Question, NUMBER_QUESTION>& InitQuestions();
  // Question `id` (0..11); ids outside are clamped.
  static const Question& Get(int id);

  // The question label: its text and, in bold, "(1 : ratio)" with the ratio in its shortest
  // decimal form.
  static std::string QuestionLabel(int id);
  static std::string RatioText(float ratio);

  // The bet unit: 50, 20, 10, 5, 2 or 1 as the wallet holds at least 1000, 500, 200, 100 or 50
  // stakes (or fewer). The small bet is unit × stake, the large one five times that.
  static int GetBetRatio(int64_t gold, int bet);
  static constexpr int LARGE_BET_FACTOR = 5;

  // Whether the hand dealt answers question `id` with yes.
  static bool CheckWinQuestionBet(int id, std::span<const uint8_t> hand);
  // The payout of a correct answer: ratio × bet in single precision, truncated.
  static int64_t Payout(float ratio, int64_t bet);

  // The counts the tests read.
  static int CountNumberCardTwo(std::span<const uint8_t> hand);
  static int CountNumberCardAce(std::span<const uint8_t> hand);
  static int CountNumberCardHeartOrDiamond(std::span<const uint8_t> hand);
  static int CountNumberCardAceHeartOrDiamond(std::span<const uint8_t> hand);
  static bool CheckFourKind(std::span<const uint8_t> hand);
  static bool checkHas_KAceTwo(std::span<const uint8_t> hand);
};
