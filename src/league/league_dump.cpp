/*
 * Publishes the league's state as one JSON section of the dump. Registering stores a callback that
 * reads the controller, the league screen and the end panel each time it runs, so the values are
 * those of that moment. Unregistering removes the section by the same name.
 */
#include "league/league_dump.hpp"

#include <nlohmann/json.hpp>

#include "engine/singleton.hpp"
#include "league/league_data_controller.hpp"
#include "league/league_end_panel.hpp"
#include "league/sam_league_controller.hpp"
#include "services/dump.hpp"

namespace league_dump {

// The callback holds a reference to `data`, not a copy, so Unregister must run before that object
// is destroyed.
void Register(LeagueDataController& data) {
  DumpSections::Set("league", [&data] {
    nlohmann::json field = nlohmann::json::array();
    // Entries keep the order of g_Players, so the array index is the place in the current list.
    for (const tagPlayerInLeague& p : data.g_Players) {
      field.push_back({{"id", p.g_IDInfo},
                       {"name", p.g_Name},
                       {"avatar", p.g_AvatarId},
                       {"points", p.g_Point},
                       {"weight", p.g_WinPercent},
                       {"old_rank", p.g_OldRank},
                       {"rank", p.g_CurRank},
                       {"offset", p.g_OffsetRank}});
    }
    nlohmann::json out{
        {"league_id", data.g_LeagueId},      {"league_name", data.GetLeagueNameUpperCase()},
        {"round", data.g_RoundId},           {"status", data.g_LeagueStatus},
        {"hands", data.g_HandNum},           {"won", data.g_WinHandNum},
        {"season", data.g_LeagueNumId},      {"seconds_left", data.fTimerRunningLeague},
        {"position", data.PlayerPosition()}, {"field", field}};
    // Past the last round there is no opponent. The key is still written, as null, so readers find
    // the same set of keys in every dump.
    const tagPlayerInLeague* opponent = data.GetOpponent();
    out["opponent"] = opponent ? nlohmann::json{{"id", opponent->g_IDInfo},
                                                {"name", opponent->g_Name},
                                                {"weight", opponent->g_WinPercent}}
                               : nlohmann::json(nullptr);
    std::string view = "none";
    // The screen is read only if it already exists; otherwise the view stays "none".
    if (Singleton<SamLeagueController>::Exists()) {
      const SamLeagueController& screen = Singleton<SamLeagueController>::Instance();
      if (screen.RoomShown()) {
        view = "room";
      } else if (screen.ZoneShown()) {
        // Detail counts only while the zone is shown, and a shown room takes precedence over both.
        view = screen.DetailShown() ? "detail" : "zone";
      }
    }
    out["view"] = view;
    // The reward and next league are written only while the panel is open, since outside a showing
    // they do not describe a pending claim.
    if (const LeagueEndPanel* panel = LeagueEndPanel::instance; panel && panel->Showing()) {
      out["end_panel"] = {{"next_league", panel->next_league()},
                          {"message", panel->message()},
                          {"gold", panel->reward().g_Gold},
                          {"diamonds", panel->reward().g_Diamond}};
    } else {
      out["end_panel"] = nullptr;
    }
    return out;
  });
}

void Unregister() {
  DumpSections::Remove("league");
}

}  // namespace league_dump
