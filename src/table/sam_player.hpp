#pragma once

#include <cstdint>
#include <string>

#include "match/match_seat.hpp"
#include "table/sam_settlement.hpp"

class GoldNumUI;

// A seat of the classic table: the shared seat plus gold, the match's gold change, the rank and
// the penalty data of a losing hand. Seat 0 is the local player, whose gold is the wallet's.
class SamPlayer final : public MatchSeat {
 public:
  static constexpr const char* LOCAL_NAME = "Bạn";

  int64_t g_lGold = 0;
  int64_t g_lGoldChange = 0;
  int g_Rank = -1;
  bool g_bTrappCardTwo = false;
  CardList g_ListCardTwos;
  bool g_bTrappFourKind = false;
  CardList g_ListCardMarks;

  // Builds the seat from its template and fills it for the stake and table mode.
  SamPlayer(engine::Node* parent, const std::string& prefab, int seat, int stake, int mode);

  void Reset() override;

  // The local player: the wallet's gold, the profile's avatar and "Bạn"; a bot: an avatar in
  // the range of its seat and mode, a name for it and a purse of 20 to 59 stakes.
  void SetInfo(int seat, int stake, int mode);
  static std::string RandomName(int avatarId);
  static int64_t RandomGoldBot(int stake);
  // The avatar range of a bot seat in a table mode: RandomInt(first, last + 1).
  static int RandomAvatarId(int seat, int mode);

  // g_lGold grows by `change` but never below 0; seat 0 moves the wallet by `change` too (the
  // settlement passes g_lGoldChange, a block payment its amount) and keeps its copy equal to it.
  void UpdateGold(int64_t change);
  // The gold the seat holds now: the wallet's for seat 0 (its copy may predate a purchase or
  // the aid), the purse for a bot.
  int64_t CurrentGold() const;
  // Seat 0 shows the wallet's gold, a bot its purse, in the short format.
  void UpdateUILabelGold();

  // Takes the penalty fields of a losing hand the settlement worked out
  // (SamSettlement::DoCheckRemainCard).
  void SetRemainCard(const SamSettlement::RemainCard& remain);

  // The seat's gold widget.
  GoldNumUI* m_GoldNum = nullptr;
};
