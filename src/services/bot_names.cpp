/*
 * Picks a bot's nickname at random from a fixed list chosen by its avatar id. The lists are built
 * once, on first use, and shared by later calls. Nothing remembers which names were drawn, so two
 * bots with the same avatar can get the same name.
 */
#include "services/bot_names.hpp"

#include <array>
#include <vector>

#include "engine/random.hpp"

namespace {

// Bot nicknames by avatar id: 3–8 are women, 9–14 men.
const std::vector<const char*>& NamesFor(int avatarId) {
  // The position in the array is the avatar id minus 3: avatar 3 reads list 0 and avatar 14 reads
  // list 11. A new avatar needs a list here and a wider range check below.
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
  static const std::vector<const char*> other{"Người chơi"};
  if (avatarId < 3 || avatarId > 14) return other;
  return names[static_cast<size_t>(avatarId - 3)];
}

}  // namespace

std::string BotNames::RandomName(int avatarId) {
  const auto& list = NamesFor(avatarId);
  // The lists differ in length, from 6 to 14 names, so the range comes from the chosen list. None
  // is empty, the fallback included, so there is always a name to draw.
  return list[static_cast<size_t>(engine::Random::Int(0, static_cast<int>(list.size())))];
}
