#pragma once

#include "platform/prefs.hpp"

namespace table_test {

// A running match in the store with nothing on the table and no announcement; the seats and
// the turn are the caller's.
inline void StoreRunningMatchAtALead() {
  platform::Prefs::SetInt("sam_imp", 1);
  platform::Prefs::SetInt("sam_match_mode", 0);
  platform::Prefs::SetInt("sam_p_notify", -1);
  platform::Prefs::SetInt("sam_lp_block", -1);
  platform::Prefs::SetInt("sam_cp_block", -1);
  platform::Prefs::SetString("sam_card_in_table", "255");
  platform::Prefs::SetInt("sam_id_last_block", -1);
}

}  // namespace table_test
