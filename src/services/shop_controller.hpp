#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One diamond pack, sold for real money through the purchase store.
struct tagPackDiamond {
  uint8_t Id = 0;
  std::string ImageName;
  int DiamondNum = 0;  // diamonds granted
  bool RemoveAds = false;
  int SalePercent = 0;  // shown as a badge
  int Price = 0;        // built-in price in đồng, shown only when the store gives none
};

// One gold pack, sold for diamonds.
struct tagPackGold {
  uint8_t Id = 0;
  std::string ImageName;
  int DiamondNum = 0;  // price in diamonds
  int GoldNum = 0;     // gold granted
  int Multi = 0;       // shown as a multiplier badge
};

// The two pages of the shop.
enum class ShopPage { kGold, kDiamond };

// The shop's pack tables and what a purchase grants. Reached through Singleton; the panel lives
// in the cross-screen holder (GlobalController).
class ShopController {
 public:
  static constexpr int FREE_DIAMOND_PACK = 2;   // diamonds per rewarded video
  static constexpr int FREE_GOLD_PACK = 20000;  // gold per rewarded video
  // The store's products; the product at position i is diamond pack i.
  static constexpr const char* kProductIds[] = {
      "diamond_pack_1", "diamond_pack_2", "diamond_pack_3", "diamond_pack_4", "diamond_pack_5"};

  std::vector<tagPackDiamond> PackDiamondItems;
  std::vector<tagPackGold> PackGoldItems;

  ShopController();
  ~ShopController();
  ShopController(const ShopController&) = delete;
  ShopController& operator=(const ShopController&) = delete;

  // Builds both tables and starts the purchase store with its products (start-up).
  void Init();

  // Opens the shop on a page over whatever screen is shown: the entry point of the lobby, the
  // table, the tower and the letter event.
  static void OpenShop(ShopPage page);
  // Closes the shop if it is open.
  static void CloseShop();

  // The store completed a purchase of the diamond pack with this id (whether or not the shop is
  // open).
  void PurchaseDiamondSuccess(uint8_t diamondPackId);
  // Spends the pack's diamonds and grants its gold; false (nothing changes) when the pack is
  // unknown or the wallet cannot pay.
  bool BuyGoldSuccess(uint8_t goldPackId);
  void GetFreeDiamondPack();
  void GetFreeGoldPack();

  const tagPackDiamond* FindDiamondPack(uint8_t id) const;
  const tagPackGold* FindGoldPack(uint8_t id) const;
  // The store product of a diamond pack ("diamond_pack_1" for pack 0), or empty.
  static std::string ProductId(uint8_t diamondPackId);
  // The price shown for a diamond pack: the store's localized text, or the built-in price in
  // đồng ("10.000đ").
  std::string PriceText(const tagPackDiamond& pack) const;
  // The pack's name as the checkout shows it ("Gói 20 Kim cương").
  static std::string PackName(const tagPackDiamond& pack);
};
