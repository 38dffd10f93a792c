/*
 * Builds a card from a template node, or from a plain substitute, and then changes its picture,
 * place, tint and role through cached child pointers. SetValue derives the node's name, sprite,
 * position and drawing order from the value and the index. A tap goes through OnClickBtn to
 * MoveSelection, which flips the selected flag at once and leaves the tween to catch up.
 */
#include "match/card_view.hpp"

#include <memory>

#include "engine/tween.hpp"
#include "engine/widgets.hpp"
#include "rules/card.hpp"

CardView::CardView(engine::Node* layer, engine::Node* view, const CardLayout& layout, uint8_t value,
                   float scale, int index, SamCardType role)
    : layout_(&layout) {
  m_Transform = view;
  if (!m_Transform) {
    // Without the template the view still works as a bare node, so the match never breaks.
    m_Transform = layer->CreateChild("SamCard");
    m_Transform->size = {76.f, 106.f};
  }
  face_ = m_Transform->Find("Face");
  mark_ = m_Transform->Find("Mark");
  shadow_ = m_Transform->Find("Shadow");
  // The face is used without a null check later on, so one is made here if the template lacks it;
  // the mark and the shadow may stay null.
  if (!face_) {
    face_ = m_Transform->CreateChild("Face");
    face_->stretch = true;
  }
  face_sprite_ = face_->GetOrAdd<engine::Sprite>();
  if (mark_) mark_->SetActive(false);
  SetRole(role);
  SetValue(value, scale, index);
}

void CardView::SetValue(uint8_t value, float scale, int index) {
  m_Value = value;
  m_Index = index;
  // Named by card, so that scripts can tap one ("Cards/Hand/Card23").
  m_Transform->set_name("Card" + std::to_string(value));
  face_sprite_->SetSprite(CardSpriteName(value));
  m_Transform->position = HandPosition(index);
  m_Transform->SetScale(scale);
  SetOrder(index);
}

// With pos_x 100 and distance_x 40, index 3 lies at x = 220.
engine::Vec2 CardView::HandPosition(int index) const {
  return {layout_->pos_x + layout_->distance_x * static_cast<float>(index), layout_->pos_y};
}

void CardView::SetOrder(int order) {
  if (m_Transform) m_Transform->order = order;
}

void CardView::SetShadow(bool shown) {
  if (shadow_) shadow_->SetActive(shown);
}

void CardView::SetRole(SamCardType role) {
  m_Type = role;
  if (role == CARD_IN_HAND) {
    // The button is set up once and afterwards only enabled or disabled, so a role change does not
    // install a second handler.
    if (!button_) {
      button_ = m_Transform->GetOrAdd<engine::Button>();
      button_->grey_when_disabled = false;
      button_->click_sound = "";
      button_->on_click = [this] { OnClickBtn(); };
    }
    button_->interactable = true;
  } else if (button_) {
    button_->interactable = false;
  }
}

void CardView::SetHighLight(bool highlight) {
  m_bHighlight = highlight;
  face_->color = highlight ? engine::Color::White() : m_ColorGray;
}

void CardView::SetMark(bool mark) {
  if (mark_) mark_->SetActive(mark);
}

void CardView::SetColorCardRemain() {
  face_->color = layout_->remain;
}

void CardView::MoveSelection(bool selected) {
  m_bSelected = selected;
  engine::Node* node = m_Transform;
  const float line = layout_->pos_y;
  const float target = line + (selected ? m_fOffsetSelected : 0.f);
  // x is the card's hand slot, not where it is now: a card still closing up after a play
  // would otherwise stop halfway.
  const engine::Vec2 end{HandPosition(m_Index).x, target};
  // The callback captures the node and the end point by value, not this view.
  engine::Tweener::MoveTo(node, end, SELECT_SECONDS).OnComplete([node, end] {
    node->position = end;
  });
}

void CardView::Select() {
  MoveSelection(true);
}

void CardView::UnSelect() {
  MoveSelection(false);
}

void CardView::OnClickBtn() {
  if (m_Type != CARD_IN_HAND) return;
  if (m_bSelected) {
    UnSelect();
  } else {
    Select();
    g_bCheckSuggestion = true;
  }
}

void CardView::Destroy() {
  // Tweens on the node are stopped first, because a selection move holds its raw pointer.
  if (m_Transform) engine::Tweener::Get().Kill(m_Transform);
  button_ = nullptr;
  BaseObject::Destroy();
}
