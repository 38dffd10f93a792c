#include "lobby/hall_controller.hpp"
#include "table/sam_controller.hpp"
