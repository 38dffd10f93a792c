#include "engine/node.hpp"
