/*
 * Shows the ticket points as a bar and a count, and animates them when the controller reports a
 * change. The notice leads to UpdateUI, which chains delayed steps in m_Actions and ends by
 * reading the current points again.
 */
#include "event/event_letter_collection_get_ticket_ui.hpp"

#include <algorithm>
#include <string>

#include "engine/singleton.hpp"
#include "engine/widgets.hpp"
#include "event/event_letter_collection_controller.hpp"
#include "services/effect_claim_reward_ui.hpp"
#include "services/resource_manager.hpp"

namespace {

using C = EventLetterCollectionController;

}  // namespace

// Returns null when the prefab cannot be instantiated. The node is hidden before the component is
// added, and SetShown reveals it.
EventLetterCollectionGetTicketUI* EventLetterCollectionGetTicketUI::Create(engine::Node* parent) {
  engine::Node* root = Singleton<ResourceManager>::Instance().Instantiate(kPrefab, parent);
  if (!root) return nullptr;
  root->SetActive(false);
  return root->Add<EventLetterCollectionGetTicketUI>();
}

void EventLetterCollectionGetTicketUI::OnAttached() {
  m_Fill = engine::FindBarFill(node_, "Bar/Fill");
  m_PointSub = engine::Subscription(
      C::OnNotifyChangeTicketPoint,
      std::function<void(bool)>([this](bool hasFreeTicket) { UpdateUI(hasFreeTicket); }));
}

void EventLetterCollectionGetTicketUI::InitUI() {
  ShowPoints(Singleton<C>::Instance().g_TicketPoint);
}

void EventLetterCollectionGetTicketUI::SetShown(bool on) {
  if (node_) node_->SetActive(on);
}

void EventLetterCollectionGetTicketUI::ShowPoints(int points) {
  if (m_Fill) {
    m_Fill->Set(std::min(static_cast<float>(points) / C::MAX_TICKET_POINT, 1.f));
  }
  if (auto* label = node_->FindComponent<engine::Label>("Value")) {
    label->SetText(std::to_string(points) + " / " + std::to_string(C::MAX_TICKET_POINT));
  }
}

// With a free ticket the controller's count has already wrapped, so a full bar is shown first.
// Going from 10 to 14 points shows 12 / 12 after 3 seconds, the effect 1 second later and 2 / 12
// after 3 more.
void EventLetterCollectionGetTicketUI::UpdateUI(bool hasFreeTicket) {
  m_Actions.Add(engine::DelayAction(kWait, [this, hasFreeTicket] {
    if (!hasFreeTicket) {
      InitUI();
      return;
    }
    ShowPoints(C::MAX_TICKET_POINT);
    m_Actions.Add(engine::DelayAction(kEffectDelay, [this] {
      if (EffectClaimRewardUI::instance) {
        EffectClaimRewardUI::instance->ShowEffect(EItemType::IT_TicketLetterCollection, 1);
      }
      m_Actions.Add(engine::DelayAction(kShowPoints, [this] { InitUI(); }));
    }));
  }));
}

std::string EventLetterCollectionGetTicketUI::Text() const {
  const auto* label = node_ ? node_->FindComponent<engine::Label>("Value") : nullptr;
  return label ? label->text() : "";
}

float EventLetterCollectionGetTicketUI::Fill() const {
  return m_Fill && m_Fill->node()->active() ? m_Fill->amount() : 0.f;
}
