#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "rules/card.hpp"
#include "services/base_object.hpp"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

// One seat of a match table, the part every mode shares: the hand, the round and turn state,
// the Sâm phase flags and the seat view (avatar, name, timer bar, winner mark) built from the
// mode's seat template. The classic table, the tower and the league derive their own seat
// classes from it.
class MatchSeat : public BaseObject {
 public:
  static constexpr int PLAY_NORMAL = 0;               // may still play in this round
  static constexpr int PLAY_SKIP = 1;                 // passed; out until the round ends
  static constexpr uint8_t LAST_FIGHT_SET = NO_CARD;  // the latest action was a multi-card play
  static constexpr uint8_t LAST_FIGHT_PASS = 254;     // the latest action was a pass

  int m_Seat = 0;
  CardList g_ListCards;  // always in hand order
  int g_PlayState = PLAY_NORMAL;
  uint8_t g_LastCardFight = NO_CARD;
  float m_TimeBet = 0.f;   // length of the running timer bar
  float m_TimePass = 0.f;  // seconds of it elapsed
  bool g_bNotifyOne = false;
  bool g_bPenaltyByOne = false;
  float g_fTimeNotifySam = 0.f;
  bool g_bNotifiedSam = false;
  bool g_bCanceledSam = false;
  std::string g_Name;
  int g_AvatarId = 1;

  // Builds the seat view from `prefab` under `parent`.
  MatchSeat(engine::Node* parent, const std::string& prefab, int seat);
  ~MatchSeat() override = default;

  // Back to a fresh seat for a new match.
  virtual void Reset();

  void SortCard();
  void AddCard(uint8_t card);
  // Removes each of `cards` once from the hand.
  void RemoveCards(std::span<const uint8_t> cards);
  int CardCount() const { return g_ListCards.size(); }

  // The timer bar: full, then emptying over `length` seconds from green through yellow to red;
  // once run out, a blinking dot.
  void StartBet(float length);
  void Update(float delta);
  void ClearTimeBar();
  bool TimeBarShown() const;

  void SetWinner(bool shown);
  void ShowIdentity(const std::string& name, int avatarId);

 protected:
  engine::Node* m_TimeBarGO = nullptr;
  engine::Sprite* m_TimeBar = nullptr;
  engine::Node* m_DotGO = nullptr;
  engine::Node* m_WinnerGO = nullptr;
  engine::Label* m_NameLabel = nullptr;
  engine::Sprite* m_AvatarSprite = nullptr;

 private:
  bool dot_blinking_ = false;
};
