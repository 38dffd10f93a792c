/*
 * Keeps a field of simulated fortunes and ranks a given gold against it. Init() takes the field
 * from the stored text or makes a fresh one, applies the new day's growth and swaps, and ends in
 * UpdateTopPlayer(), which drifts, sorts and stores; UpdateTimer() repeats that last step during
 * play. Growth, swaps and transfers pick players by their position in the list, so they build on
 * the order left by the previous sort. Rank() reads a sorted field and copies out the rows to
 * display.
 */
#include "lobby/leader_board_manager.hpp"

#include <algorithm>
#include <charconv>
#include <limits>
#include <numeric>

#include "engine/random.hpp"
#include "engine/singleton.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "services/dump.hpp"
#include "services/player_role.hpp"

namespace {

// Clamps instead of wrapping: an overflowing sum becomes the int64_t maximum for a positive b and
// 0 for a negative one. A wrapped fortune would be negative, and ParseTop() refuses the whole
// stored field for one negative gold.
int64_t AddSaturating(int64_t a, int64_t b) {
  int64_t sum;
  if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? std::numeric_limits<int64_t>::max() : 0;
  return sum;
}

template <class T>
bool ParseDecimal(std::string_view text, T& value) {
  if (text.empty()) return false;
  // from_chars succeeds on "12x" after reading 12, so the end test is what refuses trailing text.
  // A leading minus does parse; the caller checks the range.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

LeaderBoardManager::LeaderBoardManager() {
  // The callback captures this and reads the field when the dump is taken, so the destructor must
  // remove the section.
  DumpSections::Set("leaderboard", [this] {
    nlohmann::json top = nlohmann::json::array();
    for (size_t i = 0; i < g_Players.size() && i < 3; ++i) {
      top.push_back({{"id", g_Players[i].g_IDInfo},
                     {"name", g_Players[i].g_Name},
                     {"gold", g_Players[i].g_Gold}});
    }
    return nlohmann::json{{"players", g_Players.size()},
                          {"total_gold", TotalGold()},
                          {"time_update", m_TimeUpdate},
                          {"top", top}};
  });
}

LeaderBoardManager::~LeaderBoardManager() {
  DumpSections::Remove("leaderboard");
}

void LeaderBoardManager::Init() {
  m_Names.clear();
  for (int id = 0; id < SIZE_LEADERBOARD; ++id) m_Names.push_back(TopPlayerName::NameOf(id));

  StoredField field;
  if (platform::Prefs::HasKey(KEY_TOP)) {
    if (auto stored = ParseTop(platform::Prefs::GetString(KEY_TOP, ""))) {
      field = std::move(*stored);
    } else {
      logger::Error(std::string("LeaderBoardManager: the stored ") + KEY_TOP +
                    " is not 200 entries with ids 0..199 once each; starting a fresh field");
    }
  }
  // No ids means nothing usable was stored. In a fresh field the id equals the position, with the
  // golds richest first to match.
  if (field.ids.empty()) {
    field.ids.resize(SIZE_LEADERBOARD);
    std::iota(field.ids.begin(), field.ids.end(), 0);
    field.golds = BaseGenerateTopGold();
  }

  const PlayerRole& role = Singleton<PlayerRole>::Instance();
  // Growth depends on position, so it runs on the stored order, before the swaps below disturb it.
  if (role.m_bNewDay) AddGoldForDays(field.golds, role.g_NumberDayLastLogin);

  g_Players.clear();
  for (int p = 0; p < SIZE_LEADERBOARD; ++p) {
    // Both sources hold every id 0 … 199 once, which keeps the unchecked lookup in m_Names in
    // range.
    const int id = field.ids[static_cast<size_t>(p)];
    g_Players.push_back(
        {id, p, m_Names[static_cast<size_t>(id)], field.golds[static_cast<size_t>(p)]});
  }

  if (role.m_bNewDay) SwapMiddleFortunes(g_Players);

  // Needed even without a new day: it restores the order after the swaps and writes the grown
  // field to storage.
  UpdateTopPlayer();
  m_TimeUpdate = 0.f;
}

int LeaderBoardManager::SwapMiddleFortunes(std::vector<LeaderPlayer>& players) {
  if (static_cast<int>(players.size()) != SIZE_LEADERBOARD) return 0;
  int swaps = 0;
  for (int i = 0; i < 4; ++i) {
    if (engine::Random::Real(0.f, 1.f) >= 0.6f) {
      const int a = engine::Random::Int(25, 50);
      const int b = engine::Random::Int(50, 75);
      // Only the golds change places; both players keep their positions, and the list stays
      // unsorted until UpdateTopPlayer() sorts it.
      std::swap(players[static_cast<size_t>(a)].g_Gold, players[static_cast<size_t>(b)].g_Gold);
      ++swaps;
    }
  }
  return swaps;
}

std::vector<int64_t> LeaderBoardManager::BaseGenerateTopGold() {
  std::vector<int64_t> golds;
  golds.reserve(SIZE_LEADERBOARD);
  // The 64-bit index keeps the product out of int range trouble: position 0 gives 2240 · 2110 ·
  // 1080 + 500,000,000 = 5,604,512,000, position 199 gives 502,550,000. The random part adds at
  // most 9,000, far less than the smallest step between neighbours (492,000), so the result is
  // already sorted.
  for (int64_t i = 0; i < SIZE_LEADERBOARD; ++i) {
    const int64_t r = engine::Random::Int(0, 10);
    golds.push_back((2240 - 10 * i) * (2110 - 10 * i) * (1080 - 5 * i) + r * 1000 + 500000000);
  }
  return golds;
}

void LeaderBoardManager::AddGoldForDays(std::vector<int64_t>& golds, int64_t days) {
  if (days <= 0) return;
  const int64_t n = static_cast<int64_t>(golds.size());
  if (n == 0) return;
  // Days are bounded by the calendar; the product cannot overflow for any int day count.
  const int64_t c = days * GOLD_PER_DAY;
  // For one day and 200 players: c = 2,000,000,000, q = 500,000,000, the sum of squares s =
  // 2,686,700 and u = 558. The first position gains 2,500,000 + 558 · 40,000 = 24,820,000, the
  // last 2,500,558. Gains shrink down the list, so a sorted field stays sorted; the remainders of
  // the divisions are dropped.
  const int64_t q = c / 4;
  const int64_t s = n * (n + 1) * (2 * n + 1) / 6;
  const int64_t u = (c - q) / s;
  for (int64_t p = 0; p < n; ++p) {
    const int64_t gain = q / n + u * (n - p) * (n - p);
    int64_t& gold = golds[static_cast<size_t>(p)];
    gold = AddSaturating(gold, gain);
    gold -= gold % 1000;
  }
}

void LeaderBoardManager::Transfer(int x, int y, int64_t amount) {
  if (x == y) return;
  LeaderPlayer& to = g_Players[static_cast<size_t>(x)];
  LeaderPlayer& from = g_Players[static_cast<size_t>(y)];
  // A negative fortune would not even survive storage ("-" separates id and gold).
  if (from.g_Gold < amount) return;
  from.g_Gold -= amount;
  to.g_Gold = AddSaturating(to.g_Gold, amount);
}

void LeaderBoardManager::UpdateTopPlayer() {
  // Before Init() the field is empty, and the fixed positions drawn below would lie outside it.
  if (static_cast<int>(g_Players.size()) != SIZE_LEADERBOARD) return;
  using engine::Random;
  // Each band's upper bound is exclusive: places 49 and 199 are never picked here (24 only in the
  // wider bands), they move through the sort alone.
  for (int i = 0; i < 10; ++i) {
    // Amounts run from 200,000 to 399,000 here. Every band draws whole thousands, so transfers
    // keep golds that are whole thousands that way.
    const int64_t d = Random::Int(0, 200) * int64_t{1000} + 200000;
    const int x = Random::Int(0, 49), y = Random::Int(0, 49);
    Transfer(x, y, d);
  }
  for (int i = 0; i < 20; ++i) {
    const int64_t d = Random::Int(0, 500) * int64_t{1000} + 500000;
    const int x = Random::Int(50, 199), y = Random::Int(50, 199);
    Transfer(x, y, d);
  }
  for (int i = 0; i < 10; ++i) {
    // Each of the ten tries goes ahead with probability 0.2 and moves 2,000,000 to 9,990,000.
    if (Random::Real(0.f, 1.f) < 0.8f) continue;
    const int64_t d = Random::Int(0, 800) * int64_t{10000} + 2000000;
    const int x = Random::Int(0, 49), y = Random::Int(0, 49);
    Transfer(x, y, d);
  }
  for (int i = 0; i < 5; ++i) {
    // Half of the tries go ahead, moving 40,000,000 to 79,998,000 among the first 24 places.
    if (Random::Real(0.f, 1.f) < 0.5f) continue;
    const int64_t d = Random::Int(0, 39999) * int64_t{1000} + 40000000;
    const int x = Random::Int(0, 24), y = Random::Int(0, 24);
    Transfer(x, y, d);
  }
  // Sorting waits until all transfers are done, so the bands mean places of the order before this
  // step. Storing comes after it because the stored order is the position order at the next load.
  std::sort(g_Players.begin(), g_Players.end(), com);
  SaveTop();
}

void LeaderBoardManager::UpdateTimer(float delta) {
  // The frame that finds the time used up drifts and drops its own delta: with frames of 0.5 s,
  // 360 fill the timer and the 361st drifts.
  if (m_TimeUpdate < MAX_TIME_UPDATE) {
    m_TimeUpdate += delta;
  } else {
    m_TimeUpdate = 0.f;
    UpdateTopPlayer();
  }
}

void LeaderBoardManager::SaveTop() const {
  platform::Prefs::SetString(KEY_TOP, FormatTop(g_Players));
}

// Joins entries as id-gold, for example "7-502550000#12-501000000". Names are left out, since
// Init() looks them up by id.
std::string LeaderBoardManager::FormatTop(const std::vector<LeaderPlayer>& players) {
  std::string text;
  for (const LeaderPlayer& p : players) {
    if (!text.empty()) text += '#';
    text += std::to_string(p.g_IDInfo);
    text += '-';
    text += std::to_string(p.g_Gold);
  }
  return text;
}

std::optional<LeaderBoardManager::StoredField> LeaderBoardManager::ParseTop(std::string_view text) {
  StoredField field;
  std::vector<bool> seen(SIZE_LEADERBOARD, false);
  size_t start = 0;
  // The test is <= so that an empty text or a trailing '#' still yields one empty entry, which has
  // no dash and is refused. After the last entry start becomes size + 1 and ends the loop.
  while (start <= text.size()) {
    const size_t end = std::min(text.find('#', start), text.size());
    const std::string_view entry = text.substr(start, end - start);
    // Splitting at the first dash leaves "-5" as the gold of "7--5"; it parses and is then refused
    // as negative.
    const size_t dash = entry.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    int id = 0;
    int64_t gold = 0;
    if (!ParseDecimal(entry.substr(0, dash), id) || !ParseDecimal(entry.substr(dash + 1), gold)) {
      return std::nullopt;
    }
    if (id < 0 || id >= SIZE_LEADERBOARD || seen[static_cast<size_t>(id)] || gold < 0) {
      return std::nullopt;
    }
    seen[static_cast<size_t>(id)] = true;
    field.ids.push_back(id);
    field.golds.push_back(gold);
    if (field.ids.size() > static_cast<size_t>(SIZE_LEADERBOARD)) return std::nullopt;
    start = end + 1;
  }
  if (field.ids.size() != static_cast<size_t>(SIZE_LEADERBOARD)) return std::nullopt;
  return field;
}

LeaderBoardRanking LeaderBoardManager::Rank(int64_t gold, const std::vector<LeaderPlayer>& field) {
  LeaderBoardRanking out;
  const int n = static_cast<int>(field.size());
  if (n == 0) return out;
  const int top_size = std::min(SIZE_TOP_UI, n);
  auto row = [&](int position, int rank) {
    const LeaderPlayer& p = field[static_cast<size_t>(position)];
    return TopPlayer{rank, p.g_Name, p.g_Gold};
  };
  const TopPlayer you{0, kPlayerName, gold};
  auto you_at = [&](int rank) {
    TopPlayer t = you;
    t.g_Rank = rank;
    return t;
  };

  // Below the last player the rank stays 0 and the last three places are shown instead of
  // neighbours, 198 to 200 in a full field. Equal gold does not come here: it takes rank 200.
  if (gold < field.back().g_Gold) {
    for (int p = 0; p < top_size; ++p) out.top.push_back(row(p, p + 1));
    for (int p = std::max(top_size, n - 3); p < n; ++p) out.second.push_back(row(p, p + 1));
    return out;
  }
  // The first position the player's gold reaches; a tie ranks the player above.
  int r = 0;
  while (r < n && gold < field[static_cast<size_t>(r)].g_Gold) ++r;
  out.rank = r + 1;
  // Inside the top list the player pushes the rest down and the last one out. With r = 2: ranks 1
  // and 2, the player as 3, then positions 2 … 48 as ranks 4 … 50.
  if (r < top_size) {
    for (int p = 0; p < r; ++p) out.top.push_back(row(p, p + 1));
    out.top.push_back(you_at(r + 1));
    for (int p = r; p < top_size - 1; ++p) out.top.push_back(row(p, p + 2));
  } else if (r == top_size) {
    for (int p = 0; p < top_size; ++p) out.top.push_back(row(p, p + 1));
    out.top.push_back(you_at(r + 1));
  } else {
    for (int p = 0; p < top_size; ++p) out.top.push_back(row(p, p + 1));
    out.second.push_back(row(r - 1, r));
    out.second.push_back(you_at(r + 1));
    // With r = 60 the neighbours are ranks 60 and 62 around the player's 61. At r = 199 the
    // displaced player would be 201st and is left out.
    if (r + 1 < n) out.second.push_back(row(r, r + 2));
  }
  return out;
}

int64_t LeaderBoardManager::TotalGold() const {
  int64_t total = 0;
  for (const LeaderPlayer& p : g_Players) total = AddSaturating(total, p.g_Gold);
  return total;
}
