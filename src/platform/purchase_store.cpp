/*
 * Runs simulated purchases with at most one checkout open at a time. Init supplies the product
 * list and the listener, Purchase opens a checkout or refuses, and AnswerCheckout closes it and
 * reports the outcome. Reports are posted to MainThreadQueue, so they run at a later Pump, in the
 * order posted. The completion listener gets a product's position in the list, not its id.
 */
#include "platform/purchase_store.hpp"

#include <algorithm>
#include <utility>

#include "build_settings.hpp"
#include "platform/log.hpp"
#include "platform/main_thread_queue.hpp"

namespace platform {
namespace {

std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

}  // namespace

void CheckoutStoreBase::Init(std::vector<std::string> product_ids,
                             CompletionListener on_completed) {
  products_ = std::move(product_ids);
  on_completed_ = std::move(on_completed);
  ready_ = true;
}

std::optional<std::string> CheckoutStoreBase::LocalizedPrice(const std::string& product_id) const {
  if (!ready_ || PositionOf(product_id) < 0) return std::nullopt;
  auto it = prices_.find(product_id);
  if (it == prices_.end() || it->second.empty()) return std::nullopt;
  return it->second;
}

int CheckoutStoreBase::PositionOf(const std::string& product_id) const {
  auto it = std::find(products_.begin(), products_.end(), product_id);
  return it == products_.end() ? -1 : static_cast<int>(it - products_.begin());
}

void CheckoutStoreBase::Finish(PurchaseDone done, PurchaseCallback outcome) {
  if (!done) return;
  MainThreadQueue::Get().Post(
      [done = std::move(done), outcome = std::move(outcome)] { done(outcome); });
}

void CheckoutStoreBase::Purchase(const std::string& product_id, PurchaseDone done) {
  // The first reason that applies is logged; a refusal leaves a checkout that is already open as
  // it was.
  const char* refusal = !ready_                      ? "the store is not started"
                        : PositionOf(product_id) < 0 ? "the store does not sell this product"
                        : checkout_                  ? "another checkout is open"
                                                     : nullptr;
  if (refusal) {
    logger::Warn("Purchase of " + product_id + " refused: " + refusal);
    Finish(std::move(done), {false, product_id});
    return;
  }
  // Stored before show runs, so a presenter that asks for the pending checkout, or answers it at
  // once, finds it.
  checkout_ = Checkout{product_id, std::move(done)};
  if (presenter_.show) presenter_.show(product_id);
}

std::optional<std::string> CheckoutStoreBase::PendingCheckout() const {
  if (!checkout_) return std::nullopt;
  return checkout_->product_id;
}

bool CheckoutStoreBase::AnswerCheckout(bool paid) {
  if (!checkout_) return false;
  // Moved out and cleared before hide runs, so a second answer made from there finds no open
  // checkout.
  Checkout checkout = std::move(*checkout_);
  checkout_.reset();
  if (presenter_.hide) presenter_.hide();
  logger::Info("Checkout of " + checkout.product_id + (paid ? " paid" : " cancelled"));
  // The buyer's callback first, then the completion, as a store reports them.
  Finish(std::move(checkout.done), {paid, checkout.product_id});
  if (paid) DeliverCompletion(checkout.product_id);
  return true;
}

bool CheckoutStoreBase::DeliverCompletion(const std::string& product_id) {
  const int position = PositionOf(product_id);
  if (position < 0) return false;
  // The result tells whether the product is known, so a missing listener still gives true.
  if (!on_completed_) return true;
  // The task holds its own copy of the listener, so a later Init does not change who gets this
  // report.
  MainThreadQueue::Get().Post([listener = on_completed_, position] { listener(position); });
  return true;
}

void CheckoutStoreBase::SetCheckoutPresenter(CheckoutPresenter presenter) {
  presenter_ = std::move(presenter);
}

SimulatedPurchaseStore::SimulatedPurchaseStore()
    : SimulatedPurchaseStore(build_settings::kStorePrices) {}

SimulatedPurchaseStore::SimulatedPurchaseStore(std::string_view price_setting) {
  prices_ = ParsePrices(price_setting);
}

// Cuts off one entry per round at "|" and splits it at its first "=". From "a=1 | b= |c=x=y" it
// keeps "1" for a and "x=y" for c, and skips "b=" with a warning. Of two entries with the same id
// the later one wins.
std::map<std::string, std::string> SimulatedPurchaseStore::ParsePrices(std::string_view setting) {
  std::map<std::string, std::string> prices;
  while (!setting.empty()) {
    const auto bar = setting.find('|');
    const std::string_view entry = Trim(setting.substr(0, bar));
    // Without the npos test, bar + 1 would wrap to 0 and the last entry would be read forever.
    setting = bar == std::string_view::npos ? std::string_view{} : setting.substr(bar + 1);
    if (entry.empty()) continue;
    const auto eq = entry.find('=');
    const std::string_view id = eq == std::string_view::npos ? entry : Trim(entry.substr(0, eq));
    const std::string_view text =
        eq == std::string_view::npos ? std::string_view{} : Trim(entry.substr(eq + 1));
    if (id.empty() || text.empty()) {
      logger::Warn("Store prices: skipping \"" + std::string(entry) + "\" (want id=price)");
      continue;
    }
    prices[std::string(id)] = std::string(text);
  }
  return prices;
}

void FakePurchaseStore::Purchase(const std::string& product_id, PurchaseDone done) {
  // Recorded before the base class decides, so refused requests are listed too.
  requests_.push_back(product_id);
  CheckoutStoreBase::Purchase(product_id, std::move(done));
}

}  // namespace platform
