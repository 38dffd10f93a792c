/*
 * Drives the view of one seat: its timer bar, turn lighting, marks and identity. The constructor
 * looks up the template's nodes once, and a part the template lacks is skipped where it would be
 * used. StartBet opens a turn and ClearTimeBar closes it, both through SetTurnLit, while Update
 * advances the bar in between. A zero m_TimeBet means that no timer runs.
 */
#include "match/match_seat.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/tween.hpp"
#include "engine/widgets.hpp"

namespace {
constexpr const char* kLitPlate = "seat_plate_lit";
}  // namespace

MatchSeat::MatchSeat(engine::Node* parent, engine::Node* view, int seat) : m_Seat(seat) {
  m_Transform = view;
  if (!m_Transform) m_Transform = parent->CreateChild("Seat");
  m_Transform->set_name("Seat" + std::to_string(seat));
  m_TimeBarGO = m_Transform->Find("TimeBar");
  m_TimeBar = m_TimeBarGO ? m_TimeBarGO->Get<engine::Sprite>() : nullptr;
  m_DotGO = m_Transform->Find("TimeBar/Dot");
  m_WinnerGO = m_Transform->Find("WinnerMark");
  m_SamMarkGO = m_Transform->Find("SamMark");
  m_SecondsLabel = m_Transform->FindComponent<engine::Label>("TimeBar/Seconds");
  m_NameLabel = m_Transform->FindComponent<engine::Label>("Name/Label");
  m_AvatarSprite = m_Transform->FindComponent<engine::Sprite>("Avatar/Image");
  m_TurnGlowGO = m_Transform->Find("TurnGlow");
  m_PlateSprite = m_Transform->FindComponent<engine::Sprite>("Name");
  // Must be read before ClearTimeBar below, which ends in SetTurnLit(false) and puts plate_sprite_
  // back on the plate.
  if (m_PlateSprite) plate_sprite_ = m_PlateSprite->sprite_name;
  ClearTimeBar();
  SetWinner(false);
}

void MatchSeat::Reset() {
  ClearTimeBar();
  SetWinner(false);
}

void MatchSeat::StartBet(float length) {
  m_TimeBet = length;
  m_TimePass = 0.f;
  if (m_TimeBarGO) m_TimeBarGO->SetActive(true);
  if (m_TimeBar) m_TimeBar->fill_amount = 1.f;
  if (m_TimeBarGO) m_TimeBarGO->color = {0.f, 1.f, 0.f, 1.f};
  if (m_DotGO) {
    // A blink left over from the last turn would keep changing the alpha, so it is killed before
    // the alpha is set.
    engine::Tweener::Get().Kill(m_DotGO);
    m_DotGO->alpha = 1.f;
    m_DotGO->SetActive(false);
  }
  dot_blinking_ = false;
  if (m_SecondsLabel) {
    m_SecondsLabel->node()->SetActive(true);
    // Rounded up as in Update, so the label reaches 0 only when no time is left: 0.2 seconds still
    // reads 1.
    m_SecondsLabel->SetText(std::to_string(static_cast<int>(std::ceil(length))));
  }
  SetTurnLit(true);
}

void MatchSeat::SetTurnLit(bool lit) {
  if (m_PlateSprite) m_PlateSprite->SetSprite(lit ? kLitPlate : plate_sprite_);
  if (!m_TurnGlowGO) return;
  engine::Tweener::Get().Kill(m_TurnGlowGO);
  m_TurnGlowGO->SetActive(lit);
  m_TurnGlowGO->alpha = 1.f;
  if (lit)
    engine::Tweener::AlphaTo(m_TurnGlowGO, 0.45f, 0.7f, engine::Ease::kInOutCubic).PingPong();
}

bool MatchSeat::TurnLit() const {
  // A template without a glow node is judged by its plate sprite instead.
  return m_TurnGlowGO ? m_TurnGlowGO->active()
                      : m_PlateSprite && m_PlateSprite->sprite_name == kLitPlate;
}

void MatchSeat::SetSamMark(bool shown) {
  // MatchTable::UpdateMatch calls this every frame, so the node is touched only when the mark
  // changes.
  if (m_SamMarkGO && m_SamMarkGO->active() != shown) m_SamMarkGO->SetActive(shown);
}

bool MatchSeat::SamMarkShown() const {
  return m_SamMarkGO && m_SamMarkGO->active();
}

bool MatchSeat::TimeBarShown() const {
  return m_TimeBarGO && m_TimeBarGO->active();
}

void MatchSeat::Update(float delta) {
  if (!TimeBarShown() || m_TimeBet <= 0.f) return;
  if (m_TimePass <= m_TimeBet) {
    if (m_TimeBar) m_TimeBar->fill_amount = 1.f - m_TimePass / m_TimeBet;
    const float half = m_TimeBet / 2.f;
    // With a 20 second bar, 5 seconds in gives red 2 * 5 / 20 = 0.5 and green 1; at 10 seconds
    // both are 1, which is yellow; at 15 seconds green is (20 - 15) / 10 = 0.5 and red stays 1.
    const float red = m_TimePass < half ? 2.f * m_TimePass / m_TimeBet : 1.f;
    const float green = m_TimePass < half ? 1.f : (m_TimeBet - m_TimePass) / half;
    m_TimeBarGO->color = {std::clamp(red, 0.f, 1.f), std::clamp(green, 0.f, 1.f), 0.f, 1.f};
    m_TimePass += delta;
    if (m_SecondsLabel) {
      const int left = static_cast<int>(std::ceil(std::max(0.f, m_TimeBet - m_TimePass)));
      m_SecondsLabel->node()->SetActive(left > 0);
      m_SecondsLabel->SetText(std::to_string(left));
    }
  } else if (!dot_blinking_ && m_DotGO) {
    // The flag lets this branch run once per turn; without it the blink would be restarted every
    // frame.
    dot_blinking_ = true;
    if (m_TimeBar) m_TimeBar->fill_amount = 0.f;
    m_DotGO->SetActive(true);
    m_DotGO->alpha = 1.f;
    engine::Tweener::AlphaTo(m_DotGO, 0.15f, 0.45f, engine::Ease::kLinear).PingPong();
  }
}

void MatchSeat::ClearTimeBar() {
  if (m_TimeBarGO) m_TimeBarGO->SetActive(false);
  if (m_DotGO) {
    engine::Tweener::Get().Kill(m_DotGO);
    m_DotGO->SetActive(false);
  }
  dot_blinking_ = false;
  m_TimeBet = 0.f;
  m_TimePass = 0.f;
  SetTurnLit(false);
}

void MatchSeat::SetWinner(bool shown) {
  if (m_WinnerGO) m_WinnerGO->SetActive(shown);
}

void MatchSeat::ShowIdentity(const std::string& name, int avatarId) {
  g_Name = name;
  g_AvatarId = avatarId;
  if (m_NameLabel) m_NameLabel->SetText(name);
  if (m_AvatarSprite) m_AvatarSprite->SetSprite("avatar_id_" + std::to_string(avatarId));
}
