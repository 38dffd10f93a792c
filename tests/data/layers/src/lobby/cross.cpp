#include "profile/player_info_ui.hpp"
#include "services/main.hpp"
#include "services/toast_ui.hpp"
