/*
 * Holds the shop's diamond and gold packs and carries out what a purchase or a rewarded video
 * grants. Init has to run first: it fills the tables, starts the store and gives it the callback
 * that delivers diamonds. Gold is bought directly from the diamonds in the wallet. Each grant
 * changes PlayerRole first and then shows effects and toasts, which are skipped when their UI does
 * not exist.
 */
#include "services/shop_controller.hpp"

#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/singleton.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/purchase_store.hpp"
#include "services/driver_commands.hpp"
#include "services/effect_claim_reward_ui.hpp"
#include "services/format_number.hpp"
#include "services/global_controller.hpp"
#include "services/main.hpp"
#include "services/player_role.hpp"
#include "services/shop_panel_ui.hpp"
#include "services/toast_ui.hpp"

namespace {

constexpr const char* kBoughtGold = "Chúc mừng bạn nhận được ";
constexpr const char* kBoughtDiamond = "Giao dịch thành công! Bạn nhận được ";

std::string Dotted(int64_t amount) {
  return Singleton<FormatNumber>::Instance().FormatAddChar(amount, ".");
}

}  // namespace

ShopController::ShopController() = default;
ShopController::~ShopController() = default;

void ShopController::Init() {
  // The sale percentage matches the extra diamonds over pack 0's rate of 20 per 10000: 50000 would
  // buy 100, and pack 2 gives 110, so 10. Each Id must equal the pack's position in kProductIds,
  // since the store reports purchases by that position.
  PackDiamondItems = {
      {0, "diamond_pack_2", 20, false, 0, 10000},   {1, "diamond_pack_3", 42, false, 5, 20000},
      {2, "diamond_pack_4", 110, true, 10, 50000},  {3, "diamond_pack_5", 240, true, 20, 100000},
      {4, "diamond_pack_6", 500, true, 25, 200000},
  };
  // Gold follows diamonds * 20000 * Multi: pack 1 gives 20 * 20000 * 5 = 2000000. Keep the three
  // numbers in step when changing one, as the badge shows Multi.
  PackGoldItems = {
      {0, "gold_pack_2", 5, 200000, 2},
      {1, "gold_pack_3", 20, 2000000, 5},
      {2, "gold_pack_4", 50, 10000000, 10},
      {3, "gold_pack_4", 100, 50000000, 25},
  };
  platform::Store::Get().Init({std::begin(kProductIds), std::end(kProductIds)}, [](int position) {
    // Checked before the cast, because 256 would wrap to 0 and deliver pack 0.
    if (position < 0 || position > 255) return;
    Singleton<ShopController>::Instance().PurchaseDiamondSuccess(static_cast<uint8_t>(position));
  });
  DriverCommands::Register("purchase", {CommandArg::String("outcome", {"success", "fail"})},
                           [](const nlohmann::json& cmd) -> std::string {
                             const std::string outcome = cmd["outcome"].get<std::string>();
                             // Answers the checkout that is waiting; the returned text is empty
                             // unless there was none.
                             if (!platform::Store::Get().AnswerCheckout(outcome == "success")) {
                               return "no checkout is waiting for an answer";
                             }
                             return "";
                           });
}

void ShopController::OpenShop(ShopPage page) {
  if (GlobalController::instance) GlobalController::instance->ShowShop(page == ShopPage::kGold);
}

void ShopController::CloseShop() {
  GlobalController* holder = GlobalController::instance;
  // Hide plays a click sound even on a closed panel, so it is called only when the shop is
  // showing.
  if (holder && holder->m_ShopPanel && holder->m_ShopPanel->Showing()) holder->m_ShopPanel->Hide();
}

// The pointer refers into the table, so it is valid only until Init assigns the tables again.
const tagPackDiamond* ShopController::FindDiamondPack(uint8_t id) const {
  for (const auto& pack : PackDiamondItems) {
    if (pack.Id == id) return &pack;
  }
  return nullptr;
}

const tagPackGold* ShopController::FindGoldPack(uint8_t id) const {
  for (const auto& pack : PackGoldItems) {
    if (pack.Id == id) return &pack;
  }
  return nullptr;
}

std::string ShopController::ProductId(uint8_t diamondPackId) {
  // Ids 0 to 4 have a product; from 5 on the result is empty, which callers must check.
  return diamondPackId < std::size(kProductIds) ? kProductIds[diamondPackId] : "";
}

std::string ShopController::PriceText(const tagPackDiamond& pack) const {
  if (auto localized = platform::Store::Get().LocalizedPrice(ProductId(pack.Id))) {
    return *localized;
  }
  return Dotted(pack.Price) + "đ";
}

std::string ShopController::PackName(const tagPackDiamond& pack) {
  return "Gói " + Dotted(pack.DiamondNum) + " Kim cương";
}

void ShopController::PurchaseDiamondSuccess(uint8_t diamondPackId) {
  const tagPackDiamond* pack = FindDiamondPack(diamondPackId);
  // An id outside the table is logged and grants nothing.
  if (!pack) {
    logger::Warn("Shop: a completed purchase names no diamond pack (" +
                 std::to_string(diamondPackId) + ")");
    return;
  }
  PlayerRole& wallet = Singleton<PlayerRole>::Instance();
  // The wallet is credited before any feedback, so the delivery does not depend on the UI being
  // there.
  wallet.UpdateDiamond(pack->DiamondNum);
  if (EffectClaimRewardUI::instance) {
    EffectClaimRewardUI::instance->ShowEffect(EItemType::IT_Diamond, pack->DiamondNum);
  }
  if (ToastUI::instance) {
    ToastUI::instance->Toast(kBoughtDiamond + std::to_string(pack->DiamondNum),
                             EItemType::IT_Diamond, ToastUI::kDefaultSeconds);
  }
  // Stored only on the first pack that removes ads; later ones find the flag already set. The
  // preference is written along with the field so that the two agree.
  if (pack->RemoveAds && wallet.g_RemoveAds == 0) {
    wallet.g_RemoveAds = 1;
    platform::Prefs::SetInt(PlayerRole::KEY_REMOVE_ADS, 1);
  }
  logger::Info("Shop: diamond pack " + std::to_string(pack->Id) + " delivered (" +
               std::to_string(pack->DiamondNum) + " diamonds)");
}

bool ShopController::BuyGoldSuccess(uint8_t goldPackId) {
  const tagPackGold* pack = FindGoldPack(goldPackId);
  PlayerRole& wallet = Singleton<PlayerRole>::Instance();
  // Spending what the wallet does not hold would clamp at zero and hand out gold for free.
  if (!pack || pack->DiamondNum <= 0 || wallet.GetDiamond() < pack->DiamondNum) return false;
  wallet.UpdateDiamond(-pack->DiamondNum);
  wallet.UpdateGold(pack->GoldNum, true);
  // The gold effect plays only in the lobby, while the toast below appears on every screen that
  // has one.
  if (Main::Instance && Main::Instance->HasStayInLobby() && EffectClaimRewardUI::instance) {
    EffectClaimRewardUI::instance->ShowEffect(EItemType::IT_Gold, pack->GoldNum);
  }
  if (ToastUI::instance) {
    ToastUI::instance->Toast(kBoughtGold + Dotted(pack->GoldNum), EItemType::IT_Gold,
                             ToastUI::kDefaultSeconds);
  }
  return true;
}

// Adds the diamonds and plays the effect without a toast or any check; the caller must have seen a
// completed video and shows the toast itself.
void ShopController::GetFreeDiamondPack() {
  Singleton<PlayerRole>::Instance().UpdateDiamond(FREE_DIAMOND_PACK);
  if (EffectClaimRewardUI::instance) {
    EffectClaimRewardUI::instance->ShowEffect(EItemType::IT_Diamond, FREE_DIAMOND_PACK);
  }
}

void ShopController::GetFreeGoldPack() {
  Singleton<PlayerRole>::Instance().UpdateGold(FREE_GOLD_PACK, true);
  if (Main::Instance && Main::Instance->HasStayInLobby() && EffectClaimRewardUI::instance) {
    EffectClaimRewardUI::instance->ShowEffect(EItemType::IT_Gold, FREE_GOLD_PACK);
  }
}
