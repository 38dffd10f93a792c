// The least a start of the game can cost: SDL's video, SDL_ttf with one font, and one durable
// write to a SQLite store like the game's. bench/startup.sh times the game against it.
// Usage: samloc_floor DATA_DIR
#include <SDL.h>
#include <SDL_ttf.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: samloc_floor DATA_DIR\n");
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) return 1;
  TTF_Font* font = nullptr;
  for (const char* path : {"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
                           "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
    if ((font = TTF_OpenFont(path, 24)) != nullptr) break;
  }
  if (!font) return 1;
  sqlite3* db = nullptr;
  const std::string file = std::string(argv[1]) + "/prefs.db";
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return 1;
  const char* sql =
      "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
      "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER, value);"
      "INSERT INTO prefs VALUES('count_launch', 0, 1) ON CONFLICT(key) DO UPDATE SET "
      "value = value + 1;";
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  sqlite3_close(db);
  TTF_CloseFont(font);
  TTF_Quit();
  SDL_Quit();
  return rc == SQLITE_OK ? 0 : 1;
}
