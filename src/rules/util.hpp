#pragma once

#include <cstddef>
#include <iterator>
#include <utility>

#include "rules/random_source.hpp"

class Util {
 public:
  // Fisher-Yates in place over any indexable list (vector, array, span): while n > 1, draw
  // k in [0, n), decrease n and exchange the elements at k and n.
  template <class List>
  static void Shuffle(List& list, RandomSource& random) {
    int n = static_cast<int>(std::size(list));
    while (n > 1) {
      int k = random.RandomInt(0, n);
      if (k < 0 || k >= n) k = 0;  // a stray source must not index outside the list
      --n;
      using std::swap;
      swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
    }
  }
};
