/*
 * Shows the store's pending checkout as a sheet and returns the buyer's answer. The constructor
 * registers Show and Hide with the store as its presenter, so the store decides when the sheet
 * opens and closes. The pay and cancel buttons only report to the store and hide nothing
 * themselves.
 */
#include "services/checkout_ui.hpp"

#include <iterator>

#include "engine/singleton.hpp"
#include "engine/tween.hpp"
#include "platform/purchase_store.hpp"
#include "services/resource_manager.hpp"
#include "services/shop_controller.hpp"

namespace {

constexpr const char* kUnknownProduct = "Sản phẩm";

}  // namespace

CheckoutUI::CheckoutUI(engine::Node* parent) {
  m_Root = Singleton<ResourceManager>::Instance().Instantiate(kPrefab, parent);
  if (m_Root) {
    m_MaskGO = m_Root->Find("Mask");
    m_BaseGO = m_Root->Find("Base");
  }
  if (m_BaseGO) {
    if (auto* b = m_BaseGO->FindComponent<engine::Button>("Buttons/BtnPay")) {
      b->on_click = [this] { OnConfirm(); };
    }
    if (auto* b = m_BaseGO->FindComponent<engine::Button>("Buttons/BtnCancel")) {
      b->on_click = [this] { OnCancel(); };
    }
    if (auto* b = m_BaseGO->FindComponent<engine::Button>("BtnClose")) {
      b->on_click = [this] { OnCancel(); };
    }
  }
  Hide();
  platform::Store::Get().SetCheckoutPresenter(
      {[this](const std::string& product_id) { Show(product_id); }, [this] { Hide(); }});
}

CheckoutUI::~CheckoutUI() {
  // The registered callbacks capture this object, so they are replaced with an empty presenter
  // before it is gone; otherwise the store could call into freed memory.
  platform::Store::Get().SetCheckoutPresenter({});
}

void CheckoutUI::Show(const std::string& product_id) {
  if (!m_BaseGO) return;
  m_Product = product_id;
  const ShopController& shop = Singleton<ShopController>::Instance();
  const tagPackDiamond* pack = nullptr;
  for (size_t i = 0; i < std::size(ShopController::kProductIds); ++i) {
    if (product_id == ShopController::kProductIds[i]) {
      // The position of the product id in kProductIds is also the pack's id. An id missing from
      // the table leaves pack null, and the sheet then shows the generic name with no price or
      // picture.
      pack = shop.FindDiamondPack(static_cast<uint8_t>(i));
    }
  }
  auto set = [this](const char* path, const std::string& text) {
    if (auto* label = m_BaseGO->FindComponent<engine::Label>(path)) label->SetText(text);
  };
  set("Product/Name", pack ? ShopController::PackName(*pack) : kUnknownProduct);
  set("Product/Price", pack ? shop.PriceText(*pack) : "");
  if (engine::Node* image = m_BaseGO->Find("Product/Image")) {
    image->SetActive(pack != nullptr);
    if (auto* s = image->Get<engine::Sprite>(); s && pack) {
      s->SetSprite(pack->ImageName);
      s->SetNativeSize();
      // Packs' pictures differ in size, so each is first set to its native size and then shown at
      // 62 percent of it.
      image->SetScale(0.62f);
    }
  }
  if (engine::Node* noads = m_BaseGO->Find("Product/NoAds")) {
    noads->SetActive(pack && pack->RemoveAds);
  }
  if (m_MaskGO) m_MaskGO->SetActive(true);
  m_BaseGO->SetActive(true);
  // The store's sheet slides up from the bottom, as a platform payment sheet does.
  const engine::Vec2 home{0.f, 0.f};
  m_BaseGO->position = {0.f, -80.f};
  engine::Tweener::MoveTo(m_BaseGO, home, 0.25f);
}

void CheckoutUI::Hide() {
  if (m_MaskGO) m_MaskGO->SetActive(false);
  if (m_BaseGO) {
    // A slide still running would go on moving the sheet after its position is reset, so it is
    // stopped first.
    engine::Tweener::Get().Kill(m_BaseGO);
    m_BaseGO->position = {0.f, 0.f};
    m_BaseGO->SetActive(false);
  }
  m_Product.clear();
}

void CheckoutUI::OnConfirm() {
  platform::Store::Get().AnswerCheckout(true);
}

void CheckoutUI::OnCancel() {
  platform::Store::Get().AnswerCheckout(false);
}
