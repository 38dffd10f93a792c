#pragma once

#include <string>

#include "engine/node.hpp"
#include "engine/widgets.hpp"

// The purchase store's checkout, drawn over the shop: the pack with its picture and price, and
// the buyer's choice to pay or cancel. It presents whatever checkout the store opens and hands
// the answer back to the store.
class CheckoutUI {
 public:
  static constexpr const char* kPrefab = "Game/Prefab/Global/CheckoutUI";

  // Builds the overlay, hidden, under `parent` and presents the store's checkouts.
  explicit CheckoutUI(engine::Node* parent);
  ~CheckoutUI();
  CheckoutUI(const CheckoutUI&) = delete;
  CheckoutUI& operator=(const CheckoutUI&) = delete;

  // The buyer's two answers.
  void OnConfirm();
  void OnCancel();

  bool Showing() const { return m_BaseGO && m_BaseGO->active(); }
  const std::string& product() const { return m_Product; }

 private:
  void Show(const std::string& product_id);
  void Hide();

  engine::Node* m_Root = nullptr;
  engine::Node* m_MaskGO = nullptr;
  engine::Node* m_BaseGO = nullptr;
  std::string m_Product;
};
