#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <vector>

#include "match/card_view.hpp"
#include "rules/card.hpp"
#include "table/sam_settlement.hpp"

namespace engine {
class Button;
class Node;
}  // namespace engine

// The classic table's results board, a component of its own (as the stake dialog is): a row per
// seat of the match in rank order with its name, gold, result stamp and the cards a loser kept,
// the double-gold offer on a local winner's row, and the close and continue buttons. The frame
// shrinks to the seats of the match.
class SamResultBoard {
 public:
  static constexpr int ROWS = 4;
  // The double-gold offer: the local winner's gain within these bounds, from the second launch
  // of the application on.
  static constexpr int64_t X2_GOLD_MIN = 10000;
  static constexpr int64_t X2_GOLD_MAX = 500000;
  // The demo player looks at the board this long before continuing.
  static constexpr float AUTOPLAY_LOOK = 1.5f;

  // What the board needs of its table.
  struct Table {
    // A face-up card view under `layer` (the table's card template).
    std::function<std::unique_ptr<CardView>(engine::Node* layer, uint8_t value, float scale,
                                            int index)>
        newCard;
    std::function<void()> closed;  // the board was closed (close or continue)
    std::function<void()> claim;   // the double-gold button
  };

  // A seat of the settled match as the board shows it.
  struct Seat {
    int seat = -1;
    int rank = -1;  // 0 the best
    std::string name;
    int avatar = 0;
    int64_t moved = 0;  // what the seat's gold really moved by
    SamSettlement::SeatOutcome outcome;
    CardList hand;
    CardList marks;  // the hand's penalty cards
  };
  // Where the gold of a row takes its colour from (the table's win and loss labels), and the
  // scale of the cards shown.
  struct Look {
    const engine::Node* win = nullptr;
    const engine::Node* lose = nullptr;
    float cardScale = 1.f;
  };

  // What the board shows, row by row (rank 0 first; seat -1 for a hidden row).
  struct Row {
    int seat = -1;
    int64_t change = 0;
    std::string sprite;
    bool offer = false;
  };

  // Binds the board under the table's `root` ("BoardResult") and wires its buttons; it starts
  // hidden. The card views it made are let go of, not destroyed, with it (their nodes go with
  // the table's).
  SamResultBoard(engine::Node* root, Table table);
  SamResultBoard(const SamResultBoard&) = delete;
  SamResultBoard& operator=(const SamResultBoard&) = delete;

  // Fills a row for each seat at its rank, fits the frame to them and shows the board; false
  // when the table has no board.
  bool Show(std::span<const Seat> seats, const Look& look);
  bool Shown() const;
  // Hides the board and tells the table, when it is shown.
  void Close();
  // The cards shown on the rows go (before the next match).
  void DestroyCards();
  // While the table is autoplayed: the continue button after a look at the board.
  void UpdateAutoplay(float delta);

  engine::Button* CloseButton() const { return close_; }
  engine::Button* ContinueButton() const { return continue_; }
  const std::array<Row, ROWS>& Rows() const { return rows_; }
  const std::vector<std::unique_ptr<CardView>>& CardViews() const { return cards_; }

  // The offer on the board: the gain a watched video doubles (0 for none) and its diamonds.
  int64_t OfferGold() const { return x2_gold_; }
  int OfferDiamonds() const { return x2_diamonds_; }
  // The video was watched: the offer's row shows the doubled gain and the offer is gone.
  void OfferClaimed();

  // {"shown", "rows"} for the headless dump.
  nlohmann::json Dump() const;

 private:
  void FillRow(const Seat& seat, const Look& look);
  // Sizes the frame to `rows` rows, keeping their spacing and the frame's margins.
  void FitToRows(int rows);
  engine::Node* RowNode(int rank) const;

  // The template's layout for four rows, read once.
  struct Frame {
    float base_height = 0.f, glow_y = 0.f, continue_y = 0.f;
    std::array<float, ROWS> row_y{};
  };

  engine::Node* root_ = nullptr;  // the table's node
  engine::Node* board_ = nullptr;
  engine::Button* close_ = nullptr;
  engine::Button* continue_ = nullptr;
  Table table_;
  Frame frame_;
  std::array<Row, ROWS> rows_;
  std::vector<std::unique_ptr<CardView>> cards_;
  int64_t x2_gold_ = 0;
  int x2_diamonds_ = 0;
  float autoplay_look_ = 0.f;
};
