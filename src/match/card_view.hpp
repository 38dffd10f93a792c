#pragma once

#include <cstdint>
#include <string>

#include "engine/base_object.hpp"
#include "engine/color.hpp"
#include "match/table_layout.hpp"

namespace engine {
class Button;
class Sprite;
}  // namespace engine

// What a card view is used for.
enum SamCardType {
  CARD_IN_HAND = 1,      // a card of the local hand; the only role that reacts to taps
  CARD_EFFECT = 2,       // a face-down card flying during the deal
  CARD_UP_OPPONENT = 3,  // the face-down stack at a bot's seat
  CARD_FIGHT = 4,        // a card played on the table
  CARD_SHOW = 5,         // a remaining card shown face up at the end of a match
  CARD_WIN_SPECIAL = 6,  // defined; no view of this role is created
};

// One card on screen, built from a card template (its children "Face" and "Mark"). The match
// engine creates, moves and destroys these; each mode derives its own card class (SamCard) with
// its template and hand layout.
class CardView : public BaseObject {
 public:
  static constexpr float SELECT_SECONDS = 0.1f;

  uint8_t m_Value = 52;  // the card shown; 52 the back
  bool m_bSelected = false;
  float m_fOffsetSelected = 20.f;
  bool m_bHighlight = true;
  bool g_bCheckSuggestion = false;  // asks for a suggestion (set by a tap that selects)
  engine::Color m_ColorGray = engine::Color::Gray(0.4f);
  SamCardType m_Type = CARD_EFFECT;
  int m_Index = 0;

  // Takes `view`, the mode's card template made under `layer` (a bare node there when the
  // template could not be made), highlighted and not selected, and shows `value` at hand
  // position `index` and scale `scale`. A card of the hand reacts to taps.
  CardView(engine::Node* layer, engine::Node* view, const CardLayout& layout, uint8_t value,
           float scale, int index, SamCardType role);
  ~CardView() override = default;

  // Shows the face "card_id_<value>", places the view at hand position `index`, scales it.
  void SetValue(uint8_t value, float scale, int index);
  void SetHighLight(bool highlight);
  void SetMark(bool mark);
  void SetColorCardRemain();
  // Raise or lower by m_fOffsetSelected in 0.1 s, then snap to the hand line.
  void Select();
  void UnSelect();
  // A tap: toggles the selection; a tap that selects asks for a suggestion.
  void OnClickBtn();
  bool IsHighlight() const { return m_bHighlight; }
  uint8_t GetValue() const { return m_Value; }
  bool OnSelected() const { return m_bSelected; }
  // A new role (a hand card played on the table stops taking taps).
  void SetRole(SamCardType role);
  // The drawing order among the cards of its layer.
  void SetOrder(int order);
  // The soft shadow under the card (off for cards lying on a pile, whose shadows would stack).
  void SetShadow(bool shown);
  void Destroy() override;

  // The hand position of index i.
  engine::Vec2 HandPosition(int index) const;

 private:
  void MoveSelection(bool selected);

  const CardLayout* layout_;
  engine::Node* face_ = nullptr;
  engine::Node* mark_ = nullptr;
  engine::Node* shadow_ = nullptr;
  engine::Sprite* face_sprite_ = nullptr;
  engine::Button* button_ = nullptr;
};
