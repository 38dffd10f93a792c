#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/base_object.hpp"
#include "rules/card.hpp"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

// The view of one seat of a match table, the part every mode shares: avatar, name, timer bar
// and winner mark, built from the mode's seat template. What the seat holds and does in the
// match (its hand, its play state, its Sâm flags) is the match state's (match::SeatState). The
// classic table, the tower and the league derive their own seat classes from it.
class MatchSeat : public BaseObject {
 public:
  int m_Seat = 0;
  float m_TimeBet = 0.f;   // length of the running timer bar
  float m_TimePass = 0.f;  // seconds of it elapsed
  std::string g_Name;
  int g_AvatarId = 1;

  // Takes `view`, the mode's seat template made under `parent` (a bare node there when the
  // template could not be made).
  MatchSeat(engine::Node* parent, engine::Node* view, int seat);
  ~MatchSeat() override = default;

  // Back to a fresh seat view for a new match.
  virtual void Reset();

  // The timer bar: full, then emptying over `length` seconds from green through yellow to red;
  // once run out, a blinking dot.
  void StartBet(float length);
  void Update(float delta);
  void ClearTimeBar();
  bool TimeBarShown() const;
  // The seat whose turn it is stands out: a pulsing glow behind the avatar and a lit name
  // plate, with the timer bar.
  bool TurnLit() const;

  void SetWinner(bool shown);
  // The lasting mark of the seat that announced Sâm, for the whole announced match.
  void SetSamMark(bool shown);
  bool SamMarkShown() const;
  void ShowIdentity(const std::string& name, int avatarId);

 protected:
  engine::Node* m_TimeBarGO = nullptr;
  engine::Sprite* m_TimeBar = nullptr;
  engine::Node* m_DotGO = nullptr;
  engine::Node* m_WinnerGO = nullptr;
  engine::Node* m_SamMarkGO = nullptr;
  engine::Label* m_SecondsLabel = nullptr;  // the timer's seconds left, in numbers
  engine::Node* m_TurnGlowGO = nullptr;
  engine::Sprite* m_PlateSprite = nullptr;  // the name plate, lit during the seat's turn
  engine::Label* m_NameLabel = nullptr;
  engine::Sprite* m_AvatarSprite = nullptr;

 private:
  void SetTurnLit(bool lit);

  bool dot_blinking_ = false;
  std::string plate_sprite_;  // the plate's own look, back after the turn
};
