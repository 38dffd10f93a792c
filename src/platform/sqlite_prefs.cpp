#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/log.hpp"
#include "platform/prefs.hpp"

namespace platform {

namespace {
constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
constexpr int kKindText = 2;

template <class T>
T Lookup(const std::map<std::string, PrefValue>& values, const std::string& key, const T& def) {
  auto it = values.find(key);
  if (it == values.end()) return def;
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  return def;
}
}  // namespace

struct SqlitePreferenceStore::Db {
  sqlite3* handle = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  ~Db() {
    sqlite3_finalize(upsert);
    sqlite3_finalize(remove);
    if (handle) sqlite3_close_v2(handle);
  }
};

namespace {

bool Exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    logger::Warn(std::string("Preference store: ") + sql + ": " + (err ? err : "?"));
    sqlite3_free(err);
    return false;
  }
  return true;
}

std::unique_ptr<SqlitePreferenceStore::Db> TryOpen(const std::string& path,
                                                   std::map<std::string, PrefValue>& out,
                                                   std::string& why) {
  out.clear();
  auto db = std::make_unique<SqlitePreferenceStore::Db>();
  int rc =
      sqlite3_open_v2(path.c_str(), &db->handle,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    why = db->handle ? sqlite3_errmsg(db->handle) : sqlite3_errstr(rc);
    return nullptr;
  }
  sqlite3_busy_timeout(db->handle, 2000);
  // Reading the schema is the first real read: a file that is not a database fails here.
  sqlite3_stmt* check = nullptr;
  if (sqlite3_prepare_v2(db->handle, "PRAGMA integrity_check", -1, &check, nullptr) != SQLITE_OK) {
    why = sqlite3_errmsg(db->handle);
    return nullptr;
  }
  rc = sqlite3_step(check);
  std::string verdict =
      rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : "";
  sqlite3_finalize(check);
  if (rc != SQLITE_ROW || verdict != "ok") {
    why = rc == SQLITE_ROW ? "integrity check: " + verdict : sqlite3_errmsg(db->handle);
    return nullptr;
  }
  if (!Exec(db->handle, "PRAGMA journal_mode=WAL") ||
      !Exec(db->handle, "PRAGMA synchronous=FULL") ||
      !Exec(db->handle,
            "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
            "kind INTEGER NOT NULL, value)")) {
    why = sqlite3_errmsg(db->handle);
    return nullptr;
  }
  sqlite3_stmt* read = nullptr;
  if (sqlite3_prepare_v2(db->handle, "SELECT key, kind, value FROM prefs", -1, &read, nullptr) !=
      SQLITE_OK) {
    why = sqlite3_errmsg(db->handle);
    return nullptr;
  }
  while ((rc = sqlite3_step(read)) == SQLITE_ROW) {
    std::string key = reinterpret_cast<const char*>(sqlite3_column_text(read, 0));
    switch (sqlite3_column_int(read, 1)) {
      case kKindInt:
        out[key] = static_cast<int>(sqlite3_column_int64(read, 2));
        break;
      case kKindFloat:
        out[key] = static_cast<float>(sqlite3_column_double(read, 2));
        break;
      default: {
        const unsigned char* t = sqlite3_column_text(read, 2);
        out[key] = std::string(t ? reinterpret_cast<const char*>(t) : "");
      }
    }
  }
  sqlite3_finalize(read);
  if (rc != SQLITE_DONE) {
    why = sqlite3_errmsg(db->handle);
    out.clear();
    return nullptr;
  }
  if (sqlite3_prepare_v2(db->handle,
                         "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                         "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, "
                         "value = excluded.value",
                         -1, &db->upsert, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db->handle, "DELETE FROM prefs WHERE key = ?1", -1, &db->remove,
                         nullptr) != SQLITE_OK) {
    why = sqlite3_errmsg(db->handle);
    out.clear();
    return nullptr;
  }
  return db;
}

std::string MoveAside(const std::string& path) {
  namespace fs = std::filesystem;
  const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  std::string target = path + ".damaged-" + std::to_string(stamp);
  for (int n = 1; fs::exists(target); ++n) {
    target = path + ".damaged-" + std::to_string(stamp) + "-" + std::to_string(n);
  }
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) return "";
  // The journal files belong to the damaged copy; keep them beside it.
  for (const char* suffix : {"-wal", "-shm"}) {
    if (fs::exists(path + suffix)) fs::rename(path + suffix, target + suffix, ec);
  }
  return target;
}

}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(std::unique_ptr<Db> db) : db_(std::move(db)) {}
SqlitePreferenceStore::~SqlitePreferenceStore() {
  EndBatch();
}

void SqlitePreferenceStore::BeginBatch() {
  if (in_batch_) return;
  in_batch_ = Exec(db_->handle, "BEGIN IMMEDIATE");
}

void SqlitePreferenceStore::EndBatch() {
  if (!in_batch_) return;
  in_batch_ = false;
  if (!Exec(db_->handle, "COMMIT")) {
    logger::Error(std::string("Preference store: cannot commit the batch: ") +
                  sqlite3_errmsg(db_->handle));
    Exec(db_->handle, "ROLLBACK");
  }
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::string& path) {
  std::map<std::string, PrefValue> values;
  std::string why;
  auto db = TryOpen(path, values, why);
  std::string moved;
  if (!db) {
    moved = MoveAside(path);
    logger::Error(
        "Preference store " + path + " cannot be read (" + why + "); " +
        (moved.empty() ? std::string("it could not be moved aside") : "moved aside to " + moved) +
        "; starting with a fresh store");
    db = TryOpen(path, values, why);
    if (!db) {
      logger::Error("Preference store " + path + " cannot be created: " + why);
      return nullptr;
    }
  }
  std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(std::move(db)));
  store->cache_ = std::move(values);
  store->moved_aside_to_ = moved;
  return store;
}

bool SqlitePreferenceStore::HasKey(const std::string& key) const {
  return cache_.count(key) > 0;
}
int SqlitePreferenceStore::GetInt(const std::string& key, int def) const {
  return Lookup(cache_, key, def);
}
float SqlitePreferenceStore::GetFloat(const std::string& key, float def) const {
  return Lookup(cache_, key, def);
}
std::string SqlitePreferenceStore::GetString(const std::string& key, const std::string& def) const {
  return Lookup(cache_, key, def);
}
void SqlitePreferenceStore::SetInt(const std::string& key, int value) {
  Write(key, value);
}
void SqlitePreferenceStore::SetFloat(const std::string& key, float value) {
  Write(key, value);
}
void SqlitePreferenceStore::SetString(const std::string& key, const std::string& value) {
  Write(key, value);
}

void SqlitePreferenceStore::Write(const std::string& key, const PrefValue& value) {
  auto it = cache_.find(key);
  if (it != cache_.end() && it->second == value) return;  // already on disk
  sqlite3_stmt* st = db_->upsert;
  sqlite3_reset(st);
  sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (const int* i = std::get_if<int>(&value)) {
    sqlite3_bind_int(st, 2, kKindInt);
    sqlite3_bind_int64(st, 3, *i);
  } else if (const float* f = std::get_if<float>(&value)) {
    sqlite3_bind_int(st, 2, kKindFloat);
    sqlite3_bind_double(st, 3, *f);
  } else {
    const std::string& s = std::get<std::string>(value);
    sqlite3_bind_int(st, 2, kKindText);
    sqlite3_bind_text(st, 3, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  }
  if (sqlite3_step(st) != SQLITE_DONE) {
    logger::Error("Preference store: cannot write " + key + ": " + sqlite3_errmsg(db_->handle));
  }
  sqlite3_reset(st);
  // The game reads its own writes even when the disk refused one.
  cache_[key] = value;
}

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
  if (!cache_.erase(key)) return;
  sqlite3_stmt* st = db_->remove;
  sqlite3_reset(st);
  sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(st) != SQLITE_DONE) {
    logger::Error("Preference store: cannot delete " + key + ": " + sqlite3_errmsg(db_->handle));
  }
  sqlite3_reset(st);
}

}  // namespace platform
