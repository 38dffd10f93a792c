#pragma once

#include <cstdint>

#include "engine/multicast.hpp"
#include "engine/node.hpp"

namespace engine {
class Label;
}  // namespace engine

// The gold widget of a seat (its children "Coin" and "Label"): the amount in the short format,
// the label at x = 17 and the coin just left of the text. The local player's seat shows the
// wallet and follows the wallet's gold notification while the widget exists; other seats show
// what they are given.
class GoldNumUI final : public engine::Component {
 public:
  // Which seat the widget belongs to; seat 0 starts following the wallet.
  void SetSeat(int seat);
  // Seat 0: shows the wallet's gold. Other seats: nothing.
  void UpdateUI();
  // Shows `gold`.
  void Show(int64_t gold);
  int seat() const { return seat_; }

 private:
  int seat_ = -1;
  engine::Subscription gold_changed_;
};
