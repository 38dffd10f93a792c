/*
 * Fills a table seat with its occupant and keeps that occupant's gold. The constructor builds the
 * node and ends in SetInfo, which can be called again later to put a new bot in the same seat. For
 * seat 0 the amount belongs to PlayerRole and g_lGold is a copy, while for a bot g_lGold is the
 * only record. UpdateGold changes the amount without redrawing it, so UpdateUILabelGold has to
 * follow when the label should show the change.
 */
#include "table/sam_player.hpp"

#include <array>
#include <vector>

#include "engine/random.hpp"
#include "engine/singleton.hpp"
#include "engine/widgets.hpp"
#include "services/config.hpp"
#include "services/format_number.hpp"
#include "services/player_info_controller.hpp"
#include "services/player_role.hpp"
#include "services/resource_manager.hpp"
#include "table/gold_num_ui.hpp"

namespace {

// Bot nicknames by avatar id: 3–8 are women, 9–14 men.
const std::vector<const char*>& NamesFor(int avatarId) {
  static const std::array<std::vector<const char*>, 12> names{{
      {"Hoa Mai", "Lan Anh", "Thu Trang", "Bé Na", "Cindy", "Mai Phương", "Ngọc Hân"},
      {"Thảo Vy", "Kim Ngân", "Linh Chi", "Jessica", "Bống", "Diễm My"},
      {"Minh Thư", "Hồng Nhung", "Tuyết Mai", "Lily", "Út Nhỏ", "Thanh Hằng", "Bảo Ngọc", "Anna"},
      {"Phương Thảo", "Cẩm Tú", "Mỹ Linh", "Sophie", "Hà My", "Ngân Hà", "Khánh Linh", "Bích Ngọc",
       "Rose"},
      {"Thùy Dung", "Quỳnh Anh", "Yến Nhi", "Emily", "Bé Xoài", "Hải Yến", "Vân Anh", "Tường Vi",
       "Mina", "Gia Hân"},
      {"Như Quỳnh", "Kiều Oanh", "Thanh Tâm", "Julia", "Cô Ba", "Trà My", "Hoài An", "Lisa",
       "Ngọc Trinh", "Phương Anh", "Mai Chi"},
      {"Tuấn Anh", "Minh Khang", "Đức Huy", "Peter", "Anh Ba", "Quốc Bảo"},
      {"Hoàng Long", "Văn Tùng", "Thành Đạt", "Kevin", "Tí Tèo", "Gia Bảo", "Hữu Phước"},
      {"Quang Vinh", "Trọng Nghĩa", "Đình Phong", "Tony", "Chú Tư", "Minh Trí", "Hải Đăng",
       "David"},
      {"Thế Anh", "Bảo Long", "Khánh Duy", "Jack", "Anh Hai", "Việt Hoàng", "Tiến Dũng",
       "Nam Cường", "Mike", "Thái Sơn"},
      {"Phúc Lâm", "Hữu Nghĩa", "Duy Khánh", "John", "Ông Bảy", "Văn Lâm", "Trung Kiên",
       "Nhật Minh", "Henry", "Đăng Khoa", "Minh Tuấn", "Gia Huy"},
      {"Đại Gia", "Vua Bài", "Sâm Vương", "Thần Bài", "Ba Khía", "Bin", "Long Vũ", "Tom",
       "Đức Thắng", "Hùng Dũng", "Chí Thanh", "Martin", "Út Mập", "Lão Đại"},
  }};
  // The fallback holds one name, so no avatar id leads to an empty list, from which RandomName
  // could not draw.
  static const std::vector<const char*> other{"Người chơi"};
  if (avatarId < 3 || avatarId > 14) return other;
  // Id 3 takes entry 0 and id 14 takes entry 11, the last of the twelve.
  return names[static_cast<size_t>(avatarId - 3)];
}

}  // namespace

SamPlayer::SamPlayer(engine::Node* parent, const std::string& prefab, int seat, int stake, int mode)
    : MatchSeat(parent, Singleton<ResourceManager>::Instance().Instantiate(prefab, parent), seat) {
  // A template without a "Gold" node leaves m_GoldNum null, and UpdateUILabelGold then does
  // nothing.
  if (engine::Node* gold = m_Transform->Find("Gold")) {
    m_GoldNum = gold->Add<GoldNumUI>();
    m_GoldNum->SetSeat(seat);
  }
  // This comes last because SetInfo draws the gold label and needs the widget in place.
  SetInfo(seat, stake, mode);
}

// Clears what the last match left on the seat. g_lGold is not touched here, so a bot carries its
// purse into the next match.
void SamPlayer::Reset() {
  MatchSeat::Reset();
  g_lGoldChange = 0;
  g_Rank = -1;
  g_bTrappCardTwo = false;
  g_ListCardTwos.clear();
  g_bTrappFourKind = false;
  g_ListCardMarks.clear();
}

int SamPlayer::RandomAvatarId(int seat, int mode) {
  if (mode == Config::MODE_SOLO) return engine::Random::Int(3, 15);
  if (mode == Config::MODE_3PLAYER) {
    // The upper bound is exclusive: seat 1 gets 3 to 8 and the other bot 9 to 14, so the two
    // cannot share an avatar.
    return seat == 1 ? engine::Random::Int(3, 9) : engine::Random::Int(9, 15);
  }
  // With four seats the ranges are 3 to 5, 9 to 14 and 6 to 8, again without overlap.
  switch (seat) {
    case 1:
      return engine::Random::Int(3, 6);
    case 2:
      return engine::Random::Int(9, 15);
    default:
      return engine::Random::Int(6, 9);
  }
}

std::string SamPlayer::RandomName(int avatarId) {
  const auto& list = NamesFor(avatarId);
  return list[static_cast<size_t>(engine::Random::Int(0, static_cast<int>(list.size())))];
}

int64_t SamPlayer::RandomGoldBot(int stake) {
  return static_cast<int64_t>(stake * (20 + engine::Random::Int(0, 40)));
}

void SamPlayer::SetInfo(int seat, int stake, int mode) {
  m_Seat = seat;
  if (seat == 0) {
    g_lGold = Singleton<PlayerRole>::Instance().GetGold();
    ShowIdentity(LOCAL_NAME, Singleton<PlayerInfoController>::Instance().g_AvatarID);
  } else {
    const int avatar = RandomAvatarId(seat, mode);
    // The avatar is drawn first because it selects the list of names.
    const std::string name = RandomName(avatar);
    g_lGold = RandomGoldBot(stake);
    ShowIdentity(name, avatar);
  }
  UpdateUILabelGold();
}

void SamPlayer::UpdateGold(int64_t change) {
  g_lGold = SamSettlement::UpdateGold(CurrentGold(), change);
  if (m_Seat == 0) {
    PlayerRole& role = Singleton<PlayerRole>::Instance();
    role.UpdateGold(change, false);
    // The wallet has the last word: for seat 0 this replaces the amount worked out above.
    g_lGold = role.GetGold();
  }
}

int64_t SamPlayer::CurrentGold() const {
  return m_Seat == 0 ? Singleton<PlayerRole>::Instance().GetGold() : g_lGold;
}

void SamPlayer::UpdateUILabelGold() {
  if (!m_GoldNum) return;
  if (m_Seat == 0) {
    // UpdateUI is given no amount, unlike Show, which is handed the bot's purse.
    m_GoldNum->UpdateUI();
  } else {
    m_GoldNum->Show(g_lGold);
  }
}

void SamPlayer::SetRemainCard(const SamSettlement::RemainCard& remain) {
  // The four fields are replaced together and stay until Reset clears them.
  g_bTrappCardTwo = remain.g_bTrappCardTwo;
  g_ListCardTwos = remain.g_ListCardTwos;
  g_bTrappFourKind = remain.g_bTrappFourKind;
  g_ListCardMarks = remain.g_ListCardMarks;
}
