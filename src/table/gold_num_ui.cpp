/*
 * Draws a seat's gold as a coin and a short number; seat 0 redraws on each wallet notification,
 * the other seats when Show is called.
 */
#include "table/gold_num_ui.hpp"

#include "engine/singleton.hpp"
#include "engine/widgets.hpp"
#include "services/format_number.hpp"
#include "services/player_role.hpp"

void GoldNumUI::SetSeat(int seat) {
  seat_ = seat;
  if (seat == 0) {
    gold_changed_ = engine::Subscription(PlayerRole::OnNotifyUpdateGoldUI,
                                         std::function<void()>([this] { UpdateUI(); }));
  } else {
    gold_changed_.Reset();
  }
}

void GoldNumUI::UpdateUI() {
  if (seat_ == 0) Show(Singleton<PlayerRole>::Instance().GetGold());
}

void GoldNumUI::Show(int64_t gold) {
  if (!node()) return;
  auto* label = node()->FindComponent<engine::Label>("Label");
  if (!label) return;
  label->SetText(Singleton<FormatNumber>::Instance().FormatShorter(gold));
  label->node()->position.x = 17.f;
  // Measured after SetText, so the coin follows the new width: text 60 wide puts it at x = -31.
  if (engine::Node* coin = node()->Find("Coin"))
    coin->position.x = -(label->TextWidth() / 2.f) - 1.f;
}
