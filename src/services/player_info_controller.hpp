#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/multicast.hpp"

// An avatar on sale: its id and its gold price (0: had for watching a rewarded video).
struct ShopAvatarItem {
  int g_AvaId = 0;
  int g_Gold = 0;
};

// The local player's profile: current avatar, owned avatars and the avatar shop, the collection
// reward, match statistics, the best tower floor and the tower tours, the nickname, level and
// experience. Reached through Singleton; every change is stored at once.
class PlayerInfoController {
 public:
  static constexpr int TOTAL_AVATAR = 14;
  static constexpr int COLLECTION_AVATAR_REWARD_DIAMOND_NUM = 20;
  static constexpr int STATUS_CLAIM_REWARD = 0;
  static constexpr int STATUS_NOT_COMPLETE = 1;
  static constexpr int STATUS_DONE = 2;
  // The climbing tower's top floor, shown beside the best floor reached.
  static constexpr int MAX_RANK_CLIMBING_TOWER = 18;
  static constexpr int MAX_NICK_NAME_LENGTH = 16;

  static constexpr const char* KEY_AVATAR_ID = "cur_avatar_id";
  static constexpr const char* KEY_COLLECTION_AVATAR_ID = "collection_avatar_id";
  static constexpr const char* KEY_COLLECTION_STATUS_AVATAR_ID = "collection_status_ava";
  static constexpr const char* KEY_NUMBER_MATCH = "num_match";
  static constexpr const char* KEY_NUMBER_MATCH_WIN = "num_match_win";
  static constexpr const char* KEY_BEST_WIN = "best_win";
  static constexpr const char* KEY_BEST_CLIMBING_TOWER = "best_cl";
  static constexpr const char* KEY_NICK_NAME = "nick_name";
  static constexpr const char* KEY_LEVEL = "level";
  static constexpr const char* KEY_EXP = "exp";
  static constexpr const char* KEY_NUMBER_CL_TOUR = "num_cl_tour";
  static constexpr const char* DEFAULT_NICK_NAME = "Bạn";

  // The shop avatars and their prices, in id order.
  static constexpr int SHOP_AVATAR_IDS[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  static constexpr int SHOP_AVATAR_PRICES[] = {80000000, 50000000, 1000000, 200000,   0, 0, 0, 0,
                                               100000,   20000000, 5000000, 100000000};

  int g_AvatarID = 1;
  std::vector<int> g_CollectionAvatarID{1, 2};
  int g_CollectionStatus = STATUS_NOT_COMPLETE;
  int g_NumberMatch = 0;
  int g_NumberMatchWin = 0;
  int g_BestWin = 0;
  int g_BestClimbingTower = 1;
  std::string g_NickName = DEFAULT_NICK_NAME;
  int g_Level = 1;
  int g_Exp = 0;
  int m_NumCLTour = 0;
  std::vector<ShopAvatarItem> g_ShopItems;

  // Subscribers add themselves while shown and remove themselves when hidden.
  static inline engine::Multicast<> OnNotifyUpdateAvatarUI;
  static inline engine::Multicast<> OnNotifyUpdateNickNameUI;
  static inline engine::Multicast<> OnNotifyUpdateStatusCollection;
  static void ResetStatics();

  // Shows the profile in headless dumps and opens its panels from the "open" command.
  PlayerInfoController();
  ~PlayerInfoController();
  PlayerInfoController(const PlayerInfoController&) = delete;
  PlayerInfoController& operator=(const PlayerInfoController&) = delete;

  // Loads every field from the store with its default and builds the shop list.
  void Init();
  // The frame step: the profile panel handles a rewarded-video outcome while it is shown.
  void Update(float delta);
  // The profile panel's part of the frame step (the panel lives with the profile's screens).
  void SetPanelFrame(std::function<void()> step) { panel_frame_ = std::move(step); }

  // A classic match finished with this seating mode and gold change of the local player.
  void HandleStatistic(int mode, int64_t goldChange);
  // A tower or league match finished: 3 experience whatever the outcome.
  void HandleExpSamClimbingTower();
  void HandleExpSamLeague();
  void HandleStatisticClimbingTower(int floor);
  void IncrementNumCLTour();
  int GetNumCLTour() const { return m_NumCLTour; }
  // Experience needed to leave `level`.
  static int GetMaxExp(int level);

  // Stores the nickname (cleaned as the nickname field does) and notifies. An empty name after
  // cleaning changes nothing.
  void SetNickName(const std::string& name);
  // The nickname as it is kept: control characters removed, spaces trimmed at both ends, at
  // most 16 characters.
  static std::string CleanNickName(const std::string& text);

  // Pays `price` (nothing when the gold is short or the id is no avatar) and adds the avatar.
  void BuyAvatar(int id, int price);
  // Pays the collection reward once, when every avatar is owned.
  void ClaimCollectionReward();
  // Notifies the current avatar's change, then stores it.
  void ChangeAvatar();
  // Makes an owned avatar current (false for one not owned).
  bool ChangeAvatar(int id);
  void SaveCollectionAvatar();
  bool Owns(int id) const;
  // The shop price of an avatar, or -1 for one not on sale.
  static int PriceOf(int id);
  // Ascending price (the first's price minus the second's).
  static int ComparatorItemInShopAvatar(const ShopAvatarItem& a, const ShopAvatarItem& b);
  void BuildShopItems();

  // The win ratio text: "66%" for 2 wins in 3, "N/A" before the first match.
  std::string WinRatioText() const;

 private:
  void AddExp(int gain);
  std::function<void()> panel_frame_;
};
