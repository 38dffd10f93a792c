/*
 * Drives the purchase stores through the checkout calls a game makes and checks what comes back.
 * Init gives a store its product list and a completion listener, Purchase opens a checkout, and
 * AnswerCheckout settles it. Results are queued rather than delivered inside those calls, so the
 * tests run the main thread queue before reading the two vectors the fixture fills.
 */
#include "platform/purchase_store.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/main_thread_queue.hpp"
#include "support/fresh_app.hpp"

namespace {

using platform::FakePurchaseStore;
using platform::PurchaseCallback;
using platform::SimulatedPurchaseStore;

// A store with three products, recording what it reports.
class PurchaseStoreTest : public test_support::FreshApp {
 protected:
  void Start(platform::CheckoutStoreBase& store) {
    // The listener gets a zero-based position in this list, so a paid pack_b arrives as 1 and a
    // late pack_c as 2.
    store.Init({"pack_a", "pack_b", "pack_c"},
               [this](int position) { completed.push_back(position); });
  }
  void Pump() { platform::MainThreadQueue::Get().Pump(); }
  platform::PurchaseStore::PurchaseDone Record() {
    return [this](const PurchaseCallback& outcome) { outcomes.push_back(outcome); };
  }

  std::vector<int> completed;
  std::vector<PurchaseCallback> outcomes;
};

TEST_F(PurchaseStoreTest, APaidCheckoutReportsTheBuyerFirstThenTheCompletionOnTheFrameLoop) {
  FakePurchaseStore store;
  Start(store);
  std::vector<std::string> shown;
  int hidden = 0;
  store.SetCheckoutPresenter(
      {[&](const std::string& id) { shown.push_back(id); }, [&] { ++hidden; }});
  store.Purchase("pack_b", Record());
  EXPECT_EQ(shown, std::vector<std::string>{"pack_b"});
  EXPECT_EQ(store.PendingCheckout(), "pack_b");

  ASSERT_TRUE(store.AnswerCheckout(true));
  EXPECT_EQ(hidden, 1);
  EXPECT_FALSE(store.PendingCheckout());
  EXPECT_TRUE(outcomes.empty()) << "never inside the answer";
  Pump();
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_TRUE(outcomes[0].success);
  EXPECT_EQ(outcomes[0].product_id, "pack_b");
  EXPECT_EQ(completed, std::vector<int>{1});
  EXPECT_FALSE(store.AnswerCheckout(true)) << "nothing left to answer";
}

TEST_F(PurchaseStoreTest, ACancelledCheckoutFailsAndCompletesNothing) {
  FakePurchaseStore store;
  Start(store);
  store.Purchase("pack_a", Record());
  ASSERT_TRUE(store.AnswerCheckout(false));
  Pump();
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_FALSE(outcomes[0].success);
  EXPECT_TRUE(completed.empty());
}

TEST_F(PurchaseStoreTest, RefusedPurchasesFailWithoutOpeningACheckout) {
  FakePurchaseStore store;
  // Before Init no product is known, so even a name that is listed later is refused.
  store.Purchase("pack_a", Record());  // not started
  Start(store);
  store.Purchase("pack_z", Record());  // unknown
  store.Purchase("pack_a", Record());
  store.Purchase("pack_c", Record());  // a checkout is open
  EXPECT_EQ(store.PendingCheckout(), "pack_a");
  Pump();
  // Four requests give three outcomes: the pack_a checkout that did open still waits for its
  // answer. The refusals keep their order, which puts pack_c at index 2.
  ASSERT_EQ(outcomes.size(), 3u);
  for (const auto& o : outcomes) EXPECT_FALSE(o.success) << o.product_id;
  EXPECT_EQ(outcomes[2].product_id, "pack_c");
  EXPECT_EQ(store.requests().size(), 4u);
}

TEST_F(PurchaseStoreTest, ALateCompletionReachesTheListenerByPosition) {
  FakePurchaseStore store;
  Start(store);
  EXPECT_TRUE(store.CompleteLater("pack_c"));
  // An unlisted product has no position to report, so the call returns false and queues nothing.
  EXPECT_FALSE(store.CompleteLater("pack_z"));
  Pump();
  EXPECT_EQ(completed, std::vector<int>{2});
}

TEST_F(PurchaseStoreTest, PricesAreKnownOnlyOnceStartedAndOnlyForListedProducts) {
  // pack_b has blanks around its name and price, which must be trimmed. pack_x has a price but is
  // not in the Init list, while pack_c is listed without a price; both must read as no price.
  SimulatedPurchaseStore store("pack_a=0,99 US$ | pack_b = 1,99 US$|pack_x=9 US$");
  EXPECT_FALSE(store.LocalizedPrice("pack_a"));
  Start(store);
  EXPECT_EQ(store.LocalizedPrice("pack_a"), "0,99 US$");
  EXPECT_EQ(store.LocalizedPrice("pack_b"), "1,99 US$");
  EXPECT_FALSE(store.LocalizedPrice("pack_c"));
  EXPECT_FALSE(store.LocalizedPrice("pack_x"));

  SimulatedPurchaseStore plain("");
  Start(plain);
  EXPECT_FALSE(plain.LocalizedPrice("pack_a"));
}

TEST(PurchaseStorePrices, TheSettingIsReadEntryByEntrySkippingMalformedOnes) {
  // Dropped are "=2" (no name), "b" (no equals sign), "c=" (no value) and the empty entry between
  // the bars. "e=x=y" splits at its first equals sign, so the value keeps the second.
  const auto prices = SimulatedPurchaseStore::ParsePrices("a=1|=2|b|c=|| d = 4 đ |e=x=y");
  const std::map<std::string, std::string> want = {{"a", "1"}, {"d", "4 đ"}, {"e", "x=y"}};
  EXPECT_EQ(prices, want);
  EXPECT_TRUE(SimulatedPurchaseStore::ParsePrices("").empty());
}

}  // namespace
