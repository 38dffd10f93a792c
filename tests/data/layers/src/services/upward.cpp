#include "lobby/hall_controller.hpp"
#include "services/config.hpp"
