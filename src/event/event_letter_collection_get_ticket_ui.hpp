#pragma once

#include "engine/bar_fill.hpp"
#include "engine/multicast.hpp"
#include "engine/node.hpp"
#include "engine/scheduler.hpp"

// The small ticket-progress widget of the classic table and the tower: a ticket, a bar of the
// points towards the next ticket and their count. A match that earns a ticket fills the bar
// before the ticket flies to the event button.
class EventLetterCollectionGetTicketUI final : public engine::Component {
 public:
  static constexpr const char* kPrefab = "Game/Prefab/Event/EventLetterCollectionGetTicket";
  static constexpr float kWait = 3.f;         // after the match's result, before the bar moves
  static constexpr float kEffectDelay = 1.f;  // full bar, then the ticket effect
  static constexpr float kShowPoints = 3.f;   // the effect, then the points left

  // Instantiates the widget under `parent`, hidden.
  static EventLetterCollectionGetTicketUI* Create(engine::Node* parent);

  void Show() { InitUI(); }
  void InitUI();
  void UpdateUI(bool hasFreeTicket);
  void SetShown(bool on);
  bool Shown() const { return node_ && node_->active(); }
  // The label's text and the bar's fill (0 … 1).
  std::string Text() const;
  float Fill() const;

 protected:
  void OnAttached() override;

 private:
  void ShowPoints(int points);
  engine::Subscription m_PointSub;
  engine::ActionGroup m_Actions;
  engine::BarFill* m_Fill = nullptr;
};
