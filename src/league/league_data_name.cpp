/*
 * Turns an opponent's id into the name and avatar shown for it. A constant table, indexed by id,
 * is copied into two parallel arrays when the object is built, and the two lookups then read those
 * arrays. Both lookups fold an id outside the table onto entry 0, so a caller gets a usable name
 * and picture for whatever number it passes.
 */
#include "league/league_data_name.hpp"

namespace {

// By id: informal names, nicknames and handles as players pick them, and an avatar.
struct Entry {
  // UTF-8 text from a string literal, so the pointer stays valid for the whole run. It must not be
  // null, because the constructor builds a std::string from it.
  const char* name;
  uint8_t avatar;
};

// The position in this table is the id, and stored fields keep ids without names. Reordering or
// inserting entries would therefore give other names to the opponents of a season already saved.
// An entry too many fails to compile, but one too few would leave a null name at the end.
constexpr Entry kPool[LeagueDataName::kSize] = {
    {"Bạn", 1},            // 0
    {"Tuấn Béo", 12},      // 1
    {"minh.anh99", 7},     // 2
    {"Hùng Đen", 7},       // 3
    {"ThaoNguyen", 8},     // 4
    {"bé_Na", 11},         // 5
    {"Long Vịt", 9},       // 6
    {"Quang2k", 9},        // 7
    {"TÙNG LÙN", 13},      // 8
    {"cu.Bin", 12},        // 9
    {"Hòa Râu", 8},        // 10
    {"Phương Mèo", 11},    // 11
    {"dung_xinh", 3},      // 12
    {"Khoa88", 13},        // 13
    {"Ngọc Hân", 10},      // 14
    {"thang.bom", 7},      // 15
    {"Bảo Anh", 11},       // 16
    {"LinhChi_2000", 7},   // 17
    {"Tí Sún", 7},         // 18
    {"Đạt Mập", 5},        // 19
    {"vy.vy", 13},         // 20
    {"HaiCo", 4},          // 21
    {"Chú Ba", 9},         // 22
    {"anh_Tư", 5},         // 23
    {"Lan Phố Núi", 10},   // 24
    {"Kiên Cò", 11},       // 25
    {"tieu.long", 13},     // 26
    {"Mai Xíu", 8},        // 27
    {"Trung_K9", 8},       // 28
    {"Hiếu Gà", 9},        // 29
    {"NamDepTrai", 12},    // 30
    {"Thư Bông", 10},      // 31
    {"Duy.nguyen", 10},    // 32
    {"Bé Heo", 14},        // 33
    {"Phúc Lộc", 13},      // 34
    {"sam_vuong", 9},      // 35
    {"Quân 3 Lá", 12},     // 36
    {"Hạnh Ngơ", 4},       // 37
    {"dat.91", 14},        // 38
    {"Tâm Lầy", 11},       // 39
    {"Út Mén", 8},         // 40
    {"Vinh_Râu", 12},      // 41
    {"KimNgan", 8},        // 42
    {"Toàn Béo", 8},       // 43
    {"lucky.7", 6},        // 44
    {"Cường Đô La", 14},   // 45
    {"Sáu Lì", 5},         // 46
    {"hoang_anh", 10},     // 47
    {"Nhi Nhố", 6},        // 48
    {"Mỹ Lệ", 11},         // 49
    {"binh.an", 12},       // 50
    {"Thắng Nhỏ", 14},     // 51
    {"Ly_Ly", 9},          // 52
    {"Tùng Đá Gà", 9},     // 53
    {"Quyên23", 10},       // 54
    {"Tèo Em", 13},        // 55
    {"Khánh.vn", 11},      // 56
    {"Mập Ú", 11},         // 57
    {"Hưng Chùa", 3},      // 58
    {"trang_bi", 14},      // 59
    {"Vũ Cận", 10},        // 60
    {"Nguyên Sò", 13},     // 61
    {"SamLoc_Pro", 5},     // 62
    {"bé.Ốc", 3},          // 63
    {"Lợi Lém", 12},       // 64
    {"Đông Ka", 9},        // 65
    {"Hằng Nga", 13},      // 66
    {"kuteo_01", 9},       // 67
    {"Thịnh Phát", 9},     // 68
    {"Hậu Đậu", 7},        // 69
    {"Gấu Mèo", 3},        // 70
    {"an_nhien", 6},       // 71
    {"Phát Tài", 11},      // 72
    {"Sang Ù", 7},         // 73
    {"Yến.Vy", 12},        // 74
    {"Ba Khía", 13},       // 75
    {"Lộc Xoăn", 3},       // 76
    {"hoa_hong12", 10},    // 77
    {"Cò Quay", 10},       // 78
    {"Nghĩa Đen", 11},     // 79
    {"Ken.Nguyen", 14},    // 80
    {"Tí Nị", 12},         // 81
    {"Sơn Ca", 12},        // 82
    {"Tú Bơ", 4},          // 83
    {"hieu.pc", 3},        // 84
    {"Phong Vũ", 11},      // 85
    {"Mít Ướt", 14},       // 86
    {"Tài_Xỉu", 6},        // 87
    {"Chị Bảy", 4},        // 88
    {"Huy5s", 13},         // 89
    {"Nấm Lùn", 10},       // 90
    {"Thảo.mai", 14},      // 91
    {"Dũng Bida", 10},     // 92
    {"Quỳnh_Anh", 10},     // 93
    {"Tuyết Nhi", 8},      // 94
    {"rong.bay", 4},       // 95
    {"Bin Đen", 7},        // 96
    {"Phú Quý", 12},       // 97
    {"xuan_77", 8},        // 98
    {"Hoàng Tử Bài", 13},  // 99
    {"Cún Con", 14},       // 100
};

}  // namespace

// Names and avatars are filled in the same pass, so index i means the same person in both arrays.
LeagueDataName::LeagueDataName() {
  for (int i = 0; i < kSize; ++i) {
    g_Names[static_cast<size_t>(i)] = kPool[i].name;
    g_Avatars[static_cast<size_t>(i)] = kPool[i].avatar;
  }
}

// The bounds test comes before the cast to size_t, where a negative id would become a huge index.
// For example, 100 gives "Cún Con", while -1 and 101 both give "Bạn". The result refers to this
// object's own array, so it must not outlive the object.
const std::string& LeagueDataName::NameOf(int id) const {
  return g_Names[static_cast<size_t>(id >= 0 && id < kSize ? id : 0)];
}

// Uses the same fallback as NameOf, so a bad id yields a matching name and avatar, here 1. The
// stored byte widens to int, which makes it print as a number and not as a character.
int LeagueDataName::AvatarOf(int id) const {
  return g_Avatars[static_cast<size_t>(id >= 0 && id < kSize ? id : 0)];
}
