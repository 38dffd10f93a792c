#include "app/main.hpp"
#include "profile/player_info_ui.hpp"
#include "services/toast_ui.hpp"
