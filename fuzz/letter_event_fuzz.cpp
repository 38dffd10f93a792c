// The letter event's stored texts (collection, phrases, pick game) and numbers, loaded and run.
#include "engine/singleton.hpp"
#include "event/event_letter_collection_controller.hpp"
#include "fuzz_support.hpp"

// Puts fuzzed texts and numbers under the event's keys before Init, then spends the remaining
// bytes on up to four time steps.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshGame();
  FuzzedDataProvider in(data, size);
  using E = EventLetterCollectionController;
  fuzz::StoreFrom(in,
                  {E::KEY_LETTER_COLLECTION, E::KEY_PHRASE_STATUS, E::KEY_PICK_GAME,
                   E::KEY_TIMESTAMP_WAIT_EVENT_LC, E::KEY_TIMESTAMP_EVENT_LC},
                  {E::KEY_TICKET_POINT});
  E& event = Singleton<E>::Instance();
  event.Init();
  for (int i = 0; i < 4 && in.remaining_bytes() > 0; ++i) {
    // The step may be negative or huge but stays finite, since it is drawn between the lowest and
    // highest float.
    event.Update(in.ConsumeFloatingPoint<float>());
  }
  return 0;
}
