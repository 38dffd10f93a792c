#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <initializer_list>
#include <string>

// What every target starts an input with: no singletons, an empty in-memory store, fake clocks
// (2026-03-10 09:00 in UTC+7), a network without answers, a fixed seed.
namespace fuzz {

void FreshGame();

// Fills the store from the input: each text key gets a string of the input (or stays absent),
// each integer key a 64-bit number of it (or stays absent).
void StoreFrom(FuzzedDataProvider& in, std::initializer_list<const char*> text_keys,
               std::initializer_list<const char*> int_keys = {});

}  // namespace fuzz
