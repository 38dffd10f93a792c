#include "rules/card.hpp"
#include "rules/random_source.hpp"
