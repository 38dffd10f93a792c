#pragma once

// BaseObject lives with the engine, below the match presenter whose views derive from it.
#include "engine/base_object.hpp"
