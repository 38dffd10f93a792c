#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/service_slot.hpp"

// The in-app purchase store. A desktop has none, so the store is simulated: a purchase opens a
// checkout that the buyer confirms or cancels (the game draws it; scripts answer it), and the
// store then reports the outcome. Every report reaches the game on the frame loop, never inside
// the call that caused it.
namespace platform {

// The outcome of one purchase request.
struct PurchaseCallback {
  bool success = false;
  std::string product_id;
};

class PurchaseStore {
 public:
  // Gets the position in the product list of every product whose purchase the store completes,
  // whenever that happens (right after the checkout, later, or restored at start).
  using CompletionListener = std::function<void(int position)>;
  using PurchaseDone = std::function<void(const PurchaseCallback&)>;
  // Shows and hides the checkout of a product (the game's overlay).
  struct CheckoutPresenter {
    std::function<void(const std::string& product_id)> show;
    std::function<void()> hide;
  };

  virtual ~PurchaseStore() = default;

  // Starts the store with its products in list order.
  virtual void Init(std::vector<std::string> product_ids, CompletionListener on_completed) = 0;
  virtual bool IsReady() const = 0;
  // The store's localized price text of a product; nothing while not ready or when unknown.
  virtual std::optional<std::string> LocalizedPrice(const std::string& product_id) const = 0;
  // Starts buying a product. `done` runs once with the outcome; a store that is not ready, an
  // unknown product or a checkout already open fail at once.
  virtual void Purchase(const std::string& product_id, PurchaseDone done) = 0;
  // The product of the checkout waiting for the buyer, if any.
  virtual std::optional<std::string> PendingCheckout() const = 0;
  // The buyer's answer to the open checkout: paid, or cancelled (a failed payment is the same to
  // the game). False when no checkout is open.
  virtual bool AnswerCheckout(bool paid) = 0;
  virtual void SetCheckoutPresenter(CheckoutPresenter presenter) = 0;
};

// The common working of the simulated stores: the product list, the open checkout and the
// hand-over of outcomes to the frame loop.
class CheckoutStoreBase : public PurchaseStore {
 public:
  void Init(std::vector<std::string> product_ids, CompletionListener on_completed) override;
  bool IsReady() const override { return ready_; }
  std::optional<std::string> LocalizedPrice(const std::string& product_id) const override;
  void Purchase(const std::string& product_id, PurchaseDone done) override;
  std::optional<std::string> PendingCheckout() const override;
  bool AnswerCheckout(bool paid) override;
  void SetCheckoutPresenter(CheckoutPresenter presenter) override;

 protected:
  // Position of a product in the list, or -1.
  int PositionOf(const std::string& product_id) const;
  // Reports a completed purchase of a product to the listener (on the frame loop).
  bool DeliverCompletion(const std::string& product_id);

  std::map<std::string, std::string> prices_;  // localized price texts by product id

 private:
  struct Checkout {
    std::string product_id;
    PurchaseDone done;
  };
  void Finish(PurchaseDone done, PurchaseCallback outcome);

  bool ready_ = false;
  std::vector<std::string> products_;
  CompletionListener on_completed_;
  std::optional<Checkout> checkout_;
  CheckoutPresenter presenter_;
};

// The game's store: localized prices come from a setting (see ParsePrices); without one the
// store knows none and the game shows its built-in prices.
class SimulatedPurchaseStore final : public CheckoutStoreBase {
 public:
  SimulatedPurchaseStore();
  explicit SimulatedPurchaseStore(std::string_view price_setting);

  // "id=text|id=text…": a price text per product id. Malformed entries are skipped with a log
  // line; texts are kept as given (trimmed).
  static std::map<std::string, std::string> ParsePrices(std::string_view setting);
};

// What tests use: prices set by hand, a record of every purchase request, and completions that
// arrive without a checkout (a purchase the store finishes late or restores).
class FakePurchaseStore final : public CheckoutStoreBase {
 public:
  void Purchase(const std::string& product_id, PurchaseDone done) override;
  void SetPrice(const std::string& product_id, std::string text) { prices_[product_id] = text; }
  // A purchase of the product completed outside any checkout; false for an unknown product.
  bool CompleteLater(const std::string& product_id) { return DeliverCompletion(product_id); }
  const std::vector<std::string>& requests() const { return requests_; }

 private:
  std::vector<std::string> requests_;
};

class Store : public ServiceSlot<PurchaseStore, SimulatedPurchaseStore, FakePurchaseStore> {};

}  // namespace platform
