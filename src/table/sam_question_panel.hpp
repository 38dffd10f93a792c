#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>

#include "engine/geometry.hpp"
#include "engine/scheduler.hpp"
#include "rules/card.hpp"

namespace engine {
class Button;
class Label;
class Node;
}  // namespace engine

// The classic table's side questions, a component of their own (as the stake dialog is): a
// question about the local hand of the next deal slides in during play and out again, the
// player bets on it, and the next deal settles the bet.
class SamQuestionPanel {
 public:
  static constexpr const char* TEXT_NOT_ENOUGH_GOLD = "Rất tiếc, bạn không đủ ";

  // What the panel needs of its table.
  struct Table {
    std::function<bool()> inPlay;  // play is going on (questions come only then)
    std::function<int()> bet;      // the stake
    std::function<CardList()> localHand;
    std::function<void(int64_t)> payLocal;  // moves the local player's gold and shows it
    std::function<engine::ActionHandle(float, std::function<void()>)> delay;  // the table's
  };

  // Binds the panels under the table's `root` ("Question/QuestionPanel", "Question/AnswerPanel").
  SamQuestionPanel(engine::Node* root, Table table);
  ~SamQuestionPanel();
  SamQuestionPanel(const SamQuestionPanel&) = delete;
  SamQuestionPanel& operator=(const SamQuestionPanel&) = delete;

  // ---- what it shows
  // The question shown or bet on (-1 for none) and the gold of the pending bet (0 for none).
  int QuestionId() const { return m_CurQuestionId; }
  int64_t PendingBet() const { return m_CurQuestionBetGold; }
  // A question is up (its 15 s running), or sliding out with the next one's 5 s running.
  bool Showing() const { return m_bShowQuestion; }
  bool Hiding() const { return m_bHideQuestion; }
  float ShowTimeLeft() const { return m_TimeShowQuestion; }
  engine::Vec2 ShownAt() const { return m_VecShowQuestion; }
  engine::Node* QuestionNode() const { return m_QuestionGO; }
  engine::Node* AnswerNode() const { return m_AnswerGO; }
  engine::Label* QuestionText() const { return m_LBQuestion; }
  // For tests of the settlement: a bet of `gold` as if placed on `question` (already paid).
  void SetPendingBet(int question, int64_t gold) {
    m_CurQuestionId = question;
    m_CurQuestionBetGold = gold;
  }

  void InitQuestions();
  // The two timers: a shown question slides out, a waiting one comes.
  void Update(float delta);
  // A new question slides in, during play and when no bet is pending.
  void ShowQuestion();
  // The question slides out; during play the next one follows 5 s later.
  void HideQuestion();
  // Gone at once; a pending bet stays pending.
  void ForceHideQuestion();
  void OnQuestionBet1Click();
  void OnQuestionBet2Click();
  // Right after a deal: a pending bet is settled against the new local hand.
  void CalculateQuestionResult();
  bool CheckWinQuestionBet() const;
  void ShowAnswer(bool correct, int questionId, int64_t gold);
  // The bet unit for the wallet's gold at this stake; the small bet is unit × stake.
  int GetBetRatio() const;
  // The small (0) or large (1) bet on the question.
  int64_t QuestionBet(int which) const;
  // The deal is done: a pending bet is settled.
  void OnDeal();
  // Play opens: the first question of the match is scheduled.
  void OnPlayOpens();
  nlohmann::json Dump() const;

 private:
  void OnQuestionBet(int which);

  int m_CurQuestionId = -1;
  int64_t m_CurQuestionBetGold = 0;
  bool m_bShowQuestion = false;
  float m_TimeShowQuestion = 0.f;
  bool m_bHideQuestion = false;
  float m_TimeHideQuestion = 0.f;
  engine::Vec2 m_VecShowQuestion{};
  engine::Vec2 m_VecHideQuestion{};
  engine::Button* m_BtQuestionBet1 = nullptr;
  engine::Button* m_BtQuestionBet2 = nullptr;
  engine::Node* m_QuestionGO = nullptr;
  engine::Label* m_LBQuestion = nullptr;
  engine::Node* m_AnswerGO = nullptr;

  Table table_;
  // Whether a side-question bet was pending at the last deal (the next question waits longer).
  bool question_bet_at_deal_ = false;
  engine::ActionHandle answer_hide_;
};
