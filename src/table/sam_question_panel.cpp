// The side questions of the classic table: a panel about the local hand of the next match that
// comes and goes during play, the bets on it and their settlement after the next deal.
#include "table/sam_question_panel.hpp"

#include <nlohmann/json.hpp>

#include "engine/random.hpp"
#include "engine/singleton.hpp"
#include "engine/tween.hpp"
#include "engine/widgets.hpp"
#include "services/format_number.hpp"
#include "services/player_role.hpp"
#include "services/toast_ui.hpp"
#include "table/sam_questions.hpp"

namespace {

// Without a bet a question stays 15 s and the next follows 5 s later, so one comes about every 20
// s while play lasts.
constexpr float kShowSeconds = 15.f;
constexpr float kWaitSeconds = 5.f;
constexpr float kBetExtraSeconds = 10.f;
constexpr float kSlideSeconds = 0.6f;
constexpr float kHiddenDrop = 120.f;
// Question and answer slide to the same spot, so after a settled bet the first question waits 18 s
// instead of 10 to 12.
constexpr float kFirstAfterBet = 18.f;
constexpr float kFirstAfterDeal = 10.f;
constexpr float kAnswerDelay = 0.1f;
constexpr float kAnswerHoldCorrect = 10.f;
constexpr float kAnswerHoldWrong = 6.f;

// The index is the `which` of QuestionBet and OnQuestionBet: 0 for the small bet, 1 for the large.
constexpr std::array<const char*, 2> kBetButtons{"BtnBet1", "BtnBet2"};

FormatNumber& Format() {
  return Singleton<FormatNumber>::Instance();
}

// Slides `panel` in from `from` to `to`, fading in with it.
void SlideIn(engine::Node* panel, engine::Vec2 from, engine::Vec2 to) {
  // Ends any slide still running on this panel, which would otherwise pull against the new one.
  engine::Tweener::Get().Kill(panel);
  // Place and alpha are set before the panel is activated, so it does not flash up where it last
  // stood.
  panel->position = from;
  panel->alpha = 0.f;
  panel->SetActive(true);
  engine::Tweener::MoveTo(panel, to, kSlideSeconds, engine::Ease::kOutBack);
  engine::Tweener::AlphaTo(panel, 1.f, kSlideSeconds * 0.5f);
}

// Slides `panel` out to `to`, fading with it, and hides it there.
void SlideOut(engine::Node* panel, engine::Vec2 to) {
  engine::Tweener::Get().Kill(panel);
  // The panel is deactivated only when the move ends; the fade below takes the same 0.6 s.
  engine::Tweener::MoveTo(panel, to, kSlideSeconds, engine::Ease::kInBack).OnComplete([panel] {
    panel->SetActive(false);
  });
  engine::Tweener::AlphaTo(panel, 0.f, kSlideSeconds, engine::Ease::kInCubic);
}

}  // namespace

SamQuestionPanel::SamQuestionPanel(engine::Node* root, Table table) : table_(std::move(table)) {
  m_QuestionGO = root->Find("Question/QuestionPanel");
  m_AnswerGO = root->Find("Question/AnswerPanel");
  m_LBQuestion = root->FindComponent<engine::Label>("Question/QuestionPanel/Text");
  m_BtQuestionBet1 = root->FindComponent<engine::Button>("Question/QuestionPanel/BtnBet1");
  m_BtQuestionBet2 = root->FindComponent<engine::Button>("Question/QuestionPanel/BtnBet2");
  if (m_BtQuestionBet1) m_BtQuestionBet1->on_click = [this] { OnQuestionBet1Click(); };
  if (m_BtQuestionBet2) m_BtQuestionBet2->on_click = [this] { OnQuestionBet2Click(); };
  if (m_QuestionGO) {
    // The position in the scene is taken as the shown place, and the hidden one lies 120 below it.
    // ShowAnswer uses the same two points for its own panel.
    m_VecShowQuestion = m_QuestionGO->position;
    m_VecHideQuestion = m_VecShowQuestion + engine::Vec2{0.f, -kHiddenDrop};
    m_QuestionGO->SetActive(false);
  }
  if (m_AnswerGO) m_AnswerGO->SetActive(false);
  InitQuestions();
}

SamQuestionPanel::~SamQuestionPanel() {
  // The pending hide holds a plain pointer to the answer panel's node, so it is cancelled together
  // with this object.
  answer_hide_.Stop();
}

void SamQuestionPanel::InitQuestions() {
  SamQuestions::InitQuestions();
  // A bet is kept in memory only: leaving the table loses it (its gold stays paid).
  m_CurQuestionId = -1;
  m_CurQuestionBetGold = 0;
  // With both flags down Update shows nothing; the first question comes from OnPlayOpens.
  m_bShowQuestion = m_bHideQuestion = false;
  m_TimeShowQuestion = m_TimeHideQuestion = 0.f;
  question_bet_at_deal_ = false;
  answer_hide_.Stop();
}

int SamQuestionPanel::GetBetRatio() const {
  return SamQuestions::GetBetRatio(Singleton<PlayerRole>::Instance().GetGold(), table_.bet());
}

int64_t SamQuestionPanel::QuestionBet(int which) const {
  // Widened before multiplying, so the product is worked out in 64 bits. A ratio of 2 at a stake
  // of 1000 gives 2000 for the small bet.
  const int64_t small = static_cast<int64_t>(GetBetRatio()) * table_.bet();
  return which == 0 ? small : SamQuestions::LARGE_BET_FACTOR * small;
}

void SamQuestionPanel::Update(float delta) {
  // Both timers keep falling below zero; the flags decide whether running out means anything. Each
  // flag is lowered before the call, and the call may start the opposite timer, which makes show
  // and hide alternate.
  m_TimeShowQuestion -= delta;
  if (m_TimeShowQuestion <= 0.f && m_bShowQuestion) {
    m_bShowQuestion = false;
    HideQuestion();
  }
  m_TimeHideQuestion -= delta;
  if (m_TimeHideQuestion <= 0.f && m_bHideQuestion) {
    m_bHideQuestion = false;
    ShowQuestion();
  }
}

void SamQuestionPanel::ShowQuestion() {
  // Returning here sets no timer, so the cycle stops. This is how a placed bet holds its question:
  // after it slides out no other replaces it, and the id stays for the settlement at the next
  // deal.
  if (!table_.inPlay() || m_CurQuestionBetGold > 0 || !m_QuestionGO) return;
  m_bShowQuestion = true;
  m_TimeShowQuestion = kShowSeconds;
  // Drawn again until it differs from the last question, which needs at least two questions to
  // end. After a reset the id is -1 and the first draw stands.
  int id = engine::Random::Int(0, SamQuestions::NUMBER_QUESTION);
  while (id == m_CurQuestionId) id = engine::Random::Int(0, SamQuestions::NUMBER_QUESTION);
  m_CurQuestionId = id;
  if (m_LBQuestion) m_LBQuestion->SetText(SamQuestions::QuestionLabel(id));
  for (int b = 0; b < 2; ++b) {
    engine::Node* button = m_QuestionGO->Find(kBetButtons[b]);
    if (!button) continue;
    if (auto* label = button->FindComponent<engine::Label>("Label")) {
      label->SetText(Format().FormatShorter(QuestionBet(b)));
    }
    // Removes the mark a bet on an earlier question may have left.
    if (engine::Node* chosen = button->Find("Chosen")) chosen->SetActive(false);
  }
  SlideIn(m_QuestionGO, m_VecHideQuestion, m_VecShowQuestion);
}

void SamQuestionPanel::HideQuestion() {
  // Only during play is another question scheduled; otherwise the cycle ends with this one.
  if (table_.inPlay()) {
    m_bHideQuestion = true;
    m_TimeHideQuestion = kWaitSeconds;
  }
  if (m_QuestionGO && m_QuestionGO->active()) SlideOut(m_QuestionGO, m_VecHideQuestion);
}

// Takes the question away at once, without a slide, and stops the cycle. The bet and its question
// id are kept, so a bet already paid is still settled at the next deal.
void SamQuestionPanel::ForceHideQuestion() {
  m_bShowQuestion = m_bHideQuestion = false;
  m_TimeShowQuestion = m_TimeHideQuestion = 0.f;
  if (!m_QuestionGO) return;
  engine::Tweener::Get().Kill(m_QuestionGO);
  m_QuestionGO->position = m_VecHideQuestion;
  m_QuestionGO->SetActive(false);
}

void SamQuestionPanel::OnQuestionBet1Click() {
  OnQuestionBet(0);
}

void SamQuestionPanel::OnQuestionBet2Click() {
  OnQuestionBet(1);
}

void SamQuestionPanel::OnQuestionBet(int which) {
  // One bet per question, and none before a question has been asked.
  if (m_CurQuestionBetGold > 0 || m_CurQuestionId < 0) return;
  const int64_t bet = QuestionBet(which);
  // The wallet must cover the bet: a seat's gold stops at 0, so a bet it cannot pay in full
  // would be paid out on gold never staked.
  if (Singleton<PlayerRole>::Instance().GetGold() < bet) {
    if (ToastUI::instance) {
      ToastUI::instance->Toast(TEXT_NOT_ENOUGH_GOLD + Format().FormatAddChar(bet, "."),
                               EItemType::IT_Gold);
    }
    return;
  }
  // The amount also serves as the sign that a bet is placed: it blocks a second click and further
  // questions.
  m_CurQuestionBetGold = bet;
  table_.payLocal(-bet);
  for (int b = 0; b < 2; ++b) {
    if (engine::Node* chosen =
            m_QuestionGO ? m_QuestionGO->Find(std::string(kBetButtons[b]) + "/Chosen") : nullptr) {
      chosen->SetActive(b == which);
    }
  }
  // Added to what is left, not set anew: a bet with 4 s to go keeps the question up for 14 s.
  if (m_bShowQuestion) m_TimeShowQuestion += kBetExtraSeconds;
}

bool SamQuestionPanel::CheckWinQuestionBet() const {
  // The hand is held in a local so that the span passed below points at storage that outlives the
  // call.
  const CardList hand = table_.localHand();
  return SamQuestions::CheckWinQuestionBet(m_CurQuestionId,
                                           std::span<const uint8_t>(hand.data(), hand.size()));
}

void SamQuestionPanel::CalculateQuestionResult() {
  if (m_CurQuestionBetGold > 0 && m_CurQuestionId >= 0 &&
      m_CurQuestionId < SamQuestions::NUMBER_QUESTION) {
    // Id, verdict and winnings are fixed now and captured by value, because the members are
    // cleared below before the delayed call runs. The hand judged is the one held at this moment.
    const int id = m_CurQuestionId;
    const bool correct = CheckWinQuestionBet();
    const int64_t win =
        correct ? SamQuestions::Payout(SamQuestions::Get(id).m_QuestionRatio, m_CurQuestionBetGold)
                : 0;
    table_.delay(kAnswerDelay, [this, correct, id, win] {
      // The stake was taken when the bet was placed, so a wrong answer pays 0 and takes nothing
      // more. Paying comes before ShowAnswer, which returns early when there is no panel.
      table_.payLocal(win);
      ShowAnswer(correct, id, win);
    });
  }
  m_CurQuestionBetGold = 0;
  m_CurQuestionId = -1;
}

void SamQuestionPanel::ShowAnswer(bool correct, int questionId, int64_t gold) {
  if (!m_AnswerGO) return;
  if (engine::Node* sign = m_AnswerGO->Find("Correct")) sign->SetActive(correct);
  if (engine::Node* sign = m_AnswerGO->Find("Wrong")) sign->SetActive(!correct);
  if (auto* text = m_AnswerGO->FindComponent<engine::Label>("Text")) {
    text->SetText(SamQuestions::Get(questionId).m_strAnswerContent);
  }
  if (engine::Node* winNode = m_AnswerGO->Find("Win")) {
    winNode->SetActive(gold > 0);
    auto* label = winNode->Get<engine::Label>();
    if (label && gold > 0) {
      label->SetText("+" + Format().FormatAddChar(gold, "."));
      // The coin sits just before the amount, which is centred in its box.
      if (engine::Node* coin = winNode->Find("Coin")) {
        // With a box 200 wide and a text of 80 the coin goes to 100 - 40 - 20 = 40.
        coin->position.x = winNode->size.x / 2.f - label->TextWidth() / 2.f - 20.f;
      }
    }
  }
  SlideIn(m_AnswerGO, m_VecHideQuestion, m_VecShowQuestion);
  // A hide left from an earlier answer would cut this one short.
  answer_hide_.Stop();
  // The node and the point are copied into locals so that the delayed call does not go through
  // this object.
  engine::Node* panel = m_AnswerGO;
  const engine::Vec2 hidden = m_VecHideQuestion;
  answer_hide_ = table_.delay(correct ? kAnswerHoldCorrect : kAnswerHoldWrong,
                              [panel, hidden] { SlideOut(panel, hidden); });
}

void SamQuestionPanel::OnDeal() {
  // Noted before the settlement, which sets the bet back to 0; OnPlayOpens needs it later to
  // choose the wait.
  question_bet_at_deal_ = m_CurQuestionBetGold > 0;
  CalculateQuestionResult();
}

void SamQuestionPanel::OnPlayOpens() {
  const float wait =
      question_bet_at_deal_ ? kFirstAfterBet : kFirstAfterDeal + engine::Random::Real(0.f, 2.f);
  // ShowQuestion checks again when the wait is over, so nothing appears if play has ended by then.
  table_.delay(wait, [this] { ShowQuestion(); });
}

// "bets" are the amounts the buttons would cost now, worked out afresh, while "bet_gold" is the
// bet actually placed, or 0.
nlohmann::json SamQuestionPanel::Dump() const {
  return {{"id", m_CurQuestionId},
          {"bet_gold", m_CurQuestionBetGold},
          {"showing", m_bShowQuestion},
          {"time_show", m_TimeShowQuestion},
          {"waiting", m_bHideQuestion},
          {"time_hide", m_TimeHideQuestion},
          {"bets", {QuestionBet(0), QuestionBet(1)}},
          {"panel", m_QuestionGO && m_QuestionGO->active()},
          {"answer", m_AnswerGO && m_AnswerGO->active()}};
}
