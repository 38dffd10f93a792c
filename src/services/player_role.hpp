#pragma once

#include <cstdint>

#include "engine/multicast.hpp"

// The local player's wallet (gold, diamonds, event tickets; stored encrypted) and a few counters
// kept in plain integers, with the new-day test of start-up. Reached through Singleton; every
// change is stored at once.
class PlayerRole {
 public:
  static constexpr const char* KEY_GOLD = "Gold";
  static constexpr const char* KEY_DIAMOND = "Diamond";
  static constexpr const char* KEY_TICKET_LETTER_COLLECTION = "TicketLetterCollection";
  static constexpr const char* KEY_COUNT_LAUNCH = "count_launch";
  static constexpr const char* KEY_COUNT_CONTROL_DEAL_CARD = "count_control_deal_card";
  static constexpr const char* KEY_AID = "Aid";
  static constexpr const char* KEY_SHOW_REVIEW = "ShowReview";
  static constexpr const char* KEY_REMOVE_ADS = "RevAds";
  static constexpr const char* KEY_TABLE_BET_SAM = "tb_sam";
  static constexpr const char* KEY_MODE_SAM = "mode_sam";
  static constexpr const char* KEY_DAY_OF_YEAR = "day_of_year";
  static constexpr const char* KEY_YEAR = "year";

  static constexpr int64_t DEFAULT_GOLD = 15000;
  static constexpr int32_t DEFAULT_DIAMOND = 5;
  static constexpr int32_t DEFAULT_TICKET_LETTER_COLLECTION = 0;
  // The classic table's first stake, the stake of a player who never chose one.
  static constexpr int DEFAULT_TABLE_BET_SAM = 1000;
  // The new-day difference counts every year as this many days.
  static constexpr int DAYS_PER_YEAR = 366;

  int64_t m_lGold = DEFAULT_GOLD;
  int32_t m_Diamond = DEFAULT_DIAMOND;
  int32_t m_TicketLetterCollection = DEFAULT_TICKET_LETTER_COLLECTION;
  bool m_bNewDay = false;
  int g_NumberDayLastLogin = 0;
  int g_CountLauch = 0;
  int g_CountNumberMatchForShowAds = 0;
  int g_CountMatchForControlDealCard = 0;
  int g_AidNum = 0;
  int g_CountShowReview = 0;
  int g_RemoveAds = 0;

  // Subscribers add themselves while shown and remove themselves when hidden.
  static inline engine::Multicast<> OnNotifyUpdateGoldUI;
  static inline engine::Multicast<> OnNotifyUpdateDiamondUI;
  static inline engine::Multicast<> OnNotifyUpdateTicketLetterCollectionUI;
  static inline engine::Multicast<> OnNotifyNewDay;
  // Drops every subscriber (a fresh application in tests).
  static void ResetStatics();

  // Loads the wallet and counters and counts this launch; shows the wallet in headless dumps.
  PlayerRole();
  ~PlayerRole();
  PlayerRole(const PlayerRole&) = delete;
  PlayerRole& operator=(const PlayerRole&) = delete;

  void InitGold();
  void InitDiamond();
  void InitEventTicketLetterCollection();

  int64_t GetGold() const { return m_lGold; }
  int32_t GetDiamond() const { return m_Diamond; }
  int32_t GetTicketLetterCollection() const { return m_TicketLetterCollection; }

  // Each change keeps the amount at 0 or above, stores it and, for gold when asked, notifies.
  void UpdateGold(int64_t change, bool notify);
  void UpdateDiamond(int32_t change);
  void UpdateTicketLetterCollection(int32_t amount);
  void SaveGold();
  void SaveDiamond();
  void SaveTicketLetterCollection();

  // The classic table's stake and seating mode; other game ids are ignored (0 from the getters).
  void UpdateTableBet(int bet, int gameId);
  int GetTableBet(int gameId) const;
  void UpdateMode(int mode, int gameId);
  int GetMode(int gameId) const;

  // Whether this start is the first of its calendar day (by the trusted clock); run once at
  // start-up, right after the configuration and audio.
  void CheckNewDay();
  bool HasNewDay() const { return m_bNewDay; }
};
