/*
 * Supplies the display names of the simulated leaderboard players from a fixed table indexed by
 * player id. LeaderBoardManager stores ids and golds but no names, so the table's order is part of
 * the saved data's meaning: moving an entry renames players in fields already stored, while
 * editing one renames just that id. The table needs as many entries as SIZE, because std::array
 * fills missing ones with null pointers, from which NameOf() can't build a string.
 */
#include "lobby/top_player_name.hpp"

// Short names and handles as players pick them: given names, pet names, card-table boasts,
// home towns, a few handles without tone marks and some with lucky digits.
// clang-format off
const std::array<const char*, TopPlayerName::SIZE> TopPlayerName::g_Name = {
    "Tuấn Anh",    "Minh Khoa",   "Hùng 88",     "Lan Chi",     "Bảo Ngọc",
    "Đức Thắng",   "ThanhTùng",   "Quang Huy",   "Hoàng Long",  "Mai Anh",
    "Phương Thảo", "Vua Sâm",     "Sâm Lốc 68",  "Tiểu Long",   "Khánh Linh",
    "Gia Bảo",     "Ngọc Hân",    "Văn Toàn",    "Trọng Nghĩa", "Hải Yến",
    "Thu Hà",      "Cường 79",    "Nam Cao",     "Bích Ngọc",   "Kim Chi",
    "DuyMạnh",     "Trung Kiên",  "Thanh Hương", "Ánh Dương",   "Minh Tâm",
    "Phúc Lộc",    "Tài Lộc 99",  "Bình An",     "Ngọc Diệp",   "Hữu Phước",
    "Quốc Bảo",    "Thảo Vy",     "Tường Vi",    "Anh Thư",     "Hoài Nam",
    "Khải Hoàn",   "Đình Phong",  "Hạ Vy",       "Như Ý",       "Bảo Anh",
    "Xuân Mai",    "Lệ Hằng",     "Thiên Ân",    "Gia Huy",     "Nhật Minh",
    "Mạnh Hùng",   "Tú Anh",      "Thùy Linh",   "Diệu Linh",   "Vân Anh",
    "Hồng Nhung",  "Kiều Oanh",   "Phương Nam",  "Trí Dũng",    "Đăng Khoa",
    "Tấn Phát",    "Vĩnh Phúc",   "Ngọc Lan",    "Hải Đăng",    "Thành Đạt",
    "Kim Ngân",    "Thanh Tâm",   "Huyền My",    "Bé Na",       "Bé Bông",
    "Cún Con",     "Mèo Mập",     "Tí Nị",       "Su Su",       "Bin Bin",
    "Bo Bo",       "Tôm Hùm",     "Gà Con 2k",   "Heo Mọi",     "Xì Trum",
    "Sóc Nâu",     "Thỏ Ngọc",    "Rùa Con",     "Cá Mập 77",   "Sói Xám",
    "Đại Bàng",    "Hổ Báo",      "Rồng Vàng",   "Phượng Hoàng", "Kỳ Lân",
    "Lão Đại",     "Đại Ca 36",   "Anh Ba",      "Chú Tư",      "Cô Năm",
    "Ông Sáu",     "Bà Bảy",      "Út Tám",      "AnhHai SG",   "Tám Lửa",
    "Sáu Nhỏ",     "ThanhBinh",   "MinhHieu97",  "TuanKiet",    "HoangNam01",
    "LinhNhi",     "ThuyTien",    "NgocAnh2k",   "QuocViet",    "DangKhoa88",
    "PhuongLinh",  "KhoaPham",    "BaoTran",     "ThienPhu",    "TrungHieu",
    "HaiNam",      "VietHoang",   "Kid Sâm",     "Sâm Thủ",     "Thần Bài",
    "Vua Bài 9x",  "Bài Thủ",     "Át Chủ",      "Tứ Quý",      "Sảnh Rồng",
    "Đôi Hai",     "Ba Heo",      "Chặt Heo",    "Tới Trắng",   "Báo Sâm",
    "Đánh Chặn",   "Lá Bài Cuối", "Bốc Bài",     "May Mắn",     "Đen Đủi",
    "Số Đỏ",       "Phát Tài",    "Thần Tài 8",  "Vàng Mười",   "Kim Cương",
    "Triệu Phú",   "Tỷ Phú 86",   "Đại Gia",     "Nhà Giàu",    "Trùm Cuối",
    "Hắc Long",    "Bạch Hổ",     "Thanh Long",  "Chu Tước",    "Huyền Vũ",
    "Tiểu Phụng",  "Tiêu Dao",    "Độc Cô",      "Vô Danh",     "Lãng Tử",
    "Kẻ Lạ",       "Hà Nội 36",   "Sài Gòn 3",   "Huế Xưa",     "Đà Nẵng 43",
    "Cần Thơ 65",  "Hải Phòng 15", "Nha Trang 79", "Đà Lạt",     "Vũng Tàu",
    "Quy Nhơn",    "Phú Quốc",    "Mũi Né",      "Hạ Long",     "Sa Pa",
    "Mộc Châu",    "Tây Đô",      "Miền Tây",    "Cao Nguyên",  "Phố Núi",
    "Biển Xanh",   "Mây Trắng",   "Gió Đông",    "Trăng Rằm",   "Sao Băng",
    "Bình Minh",   "Hoàng Hôn",   "Mưa Bay",     "Nắng Hạ",     "Thu Vàng",
    "Hoa Sữa",     "Hoa Mai",     "Hoa Đào",     "Sen Hồng",    "Cúc Họa Mi",
    "Trà Đá",      "Cà Phê Sữa",  "Bánh Mì",     "Phở Bò",      "Bún Chả",
    "Chè Bưởi",    "Xôi Gà",      "Nem Chua",    "Bánh Xèo",    "Gỏi Cuốn",
};
// clang-format on

std::string TopPlayerName::NameOf(int id) {
  // The id is the index itself, counted from 0: id 0 gives "Tuấn Anh" and id 5, the first of the
  // second row, "Đức Thắng". Both bounds are tested before the cast, since a negative id would
  // turn into a huge index.
  if (id >= 0 && id < SIZE) return g_Name[static_cast<size_t>(id)];
  // An id outside the table still gets a distinct, non-empty name, such as "Player -1", so a
  // caller needs no error case.
  return "Player " + std::to_string(id);
}
