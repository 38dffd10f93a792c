/*
 * Keeps preferences in a SQLite table and mirrors them in memory, so that lookups touch only the
 * two maps. Opening goes through TryOpen, which checks the file, reads its rows and prepares the
 * two write statements; a file judged damaged is renamed and replaced by a fresh one, while a busy
 * or refused one stays in place. Changes enter pending_ first and reach disk_ only after Flush has
 * written them, so pending_ overrides disk_ in lookups. Outside a batch a change is flushed at
 * once, and a failed flush keeps the changes for the next one.
 */
#include <sqlite3.h>

#include <chrono>
#include <filesystem>

#include "platform/log.hpp"
#include "platform/prefs.hpp"

namespace platform {

namespace {
// These numbers are stored in the kind column, so changing one would make rows already written
// read as another type. ReadRows accepts the range from kKindInt to kKindText, so a new kind must
// extend that range.
constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
constexpr int kKindText = 2;
// How long a database another process holds is waited for before giving up.
constexpr int kBusyTimeoutMs = 2000;

// Decides what OpenOrExplain does next: only kDamaged moves the file aside and starts a second
// attempt; kInUse and kUnavailable end the opening.
enum class Verdict { kOk, kDamaged, kInUse, kUnavailable };

// What a failed call says about the file: only "not a database" and corruption are damage;
// a lock is another process; everything else (full, I/O, read-only, no access, no memory) is
// the disk or the system refusing, which leaves the file as good as it was.
Verdict FromCode(int rc) {
  // The low byte of an extended result code is its primary code: SQLITE_BUSY_SNAPSHOT is 517 = 2 *
  // 256 + 5, which is masked to SQLITE_BUSY, 5.
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return Verdict::kDamaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Verdict::kInUse;
    default:
      return Verdict::kUnavailable;
  }
}

}  // namespace

// Owns the connection and its two write statements. The statements are null until PrepareWrites,
// and finalizing a null statement does nothing, so a half-opened Db can be destroyed at any step
// of TryOpen.
struct SqlitePreferenceStore::Db {
  sqlite3* handle = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  ~Db() {
    // The statements go first: sqlite3_close_v2 keeps a connection alive until its last statement
    // is finalized.
    sqlite3_finalize(upsert);
    sqlite3_finalize(remove);
    if (handle) sqlite3_close_v2(handle);
  }
};

namespace {

// The outcome of one step. A default one means success, which is why the helpers return {} when
// all went well.
struct Attempt {
  Verdict verdict = Verdict::kOk;
  std::string why;
};

// The text comes from the connection when there is a handle. sqlite3_open_v2 can leave none when
// memory runs out, and then the code alone is described.
Attempt Fail(sqlite3* db, int rc, const std::string& step, Verdict verdict) {
  return {verdict, step + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc))};
}
Attempt Fail(sqlite3* db, int rc, const std::string& step) {
  return Fail(db, rc, step, FromCode(rc));
}

// One statement without rows (or whose rows do not matter).
int Run(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// The length comes from sqlite3_column_bytes, so text with a zero byte inside is kept whole; it is
// asked after sqlite3_column_text, which may convert the value first. A null column gives an empty
// string.
std::string ColumnText(sqlite3_stmt* st, int column) {
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
  return t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(st, column))) : "";
}

// Fills `out` from the whole table. A failure midway empties it again, so that a partly read store
// is not taken for a full one.
Attempt ReadRows(sqlite3* db, std::map<std::string, PrefValue>& out) {
  sqlite3_stmt* read = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &read, nullptr);
  // Our own statement does not compile only against a table of another shape.
  if (rc != SQLITE_OK) {
    return Fail(db, rc, "reading", rc == SQLITE_ERROR ? Verdict::kDamaged : FromCode(rc));
  }
  Attempt result;
  while ((rc = sqlite3_step(read)) == SQLITE_ROW) {
    // A declared column type does not bind the values in SQLite: a TEXT column can still hold a
    // blob, so the type is checked for each row.
    if (sqlite3_column_type(read, 0) != SQLITE_TEXT) {
      result = {Verdict::kDamaged, "a row has no text key: another schema"};
      break;
    }
    const std::string key = ColumnText(read, 0);
    const int kind = sqlite3_column_int(read, 1);
    // Taken before the value is read, since SQLite leaves the result of sqlite3_column_type
    // undefined after a conversion.
    const int type = sqlite3_column_type(read, 2);
    // sqlite3_column_int gives 0 for text that is no number, which would pass as kKindInt, so the
    // column itself must hold an integer too. A kind of 3 is out of range and ends the reading.
    if (sqlite3_column_type(read, 1) != SQLITE_INTEGER || kind < kKindInt || kind > kKindText) {
      result = {Verdict::kDamaged, "the row of \"" + key + "\" has no known kind: another schema"};
      break;
    }
    // A value of the wrong type is one odd row, not a damaged file: it is left out.
    if (kind == kKindInt && type == SQLITE_INTEGER) {
      out[key] = static_cast<int64_t>(sqlite3_column_int64(read, 2));
    } else if (kind == kKindFloat && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
      // A whole number is accepted for this kind as well: a stored 3 reads as 3.0.
      out[key] = static_cast<float>(sqlite3_column_double(read, 2));
    } else if (kind == kKindText && (type == SQLITE_TEXT || type == SQLITE_NULL)) {
      out[key] = ColumnText(read, 2);
    } else {
      logger::Error("Preference store: the value of \"" + key +
                    "\" is not of its kind; the key is left out");
    }
  }
  // Only SQLITE_DONE means that the rows were all seen; another code is a failed read. The message
  // is taken while the statement still exists.
  if (result.verdict == Verdict::kOk && rc != SQLITE_DONE) result = Fail(db, rc, "reading");
  sqlite3_finalize(read);
  if (result.verdict != Verdict::kOk) out.clear();
  return result;
}

// Needs the prefs table to exist, because SQLite resolves table and column names while preparing.
// So TryOpen calls it early for an existing table, but only after CREATE TABLE for a new one.
Attempt PrepareWrites(SqlitePreferenceStore::Db& db) {
  int rc = sqlite3_prepare_v2(db.handle,
                              "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                              "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, "
                              "value = excluded.value",
                              -1, &db.upsert, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_prepare_v2(db.handle, "DELETE FROM prefs WHERE key = ?1", -1, &db.remove, nullptr);
  }
  if (rc == SQLITE_OK) return {};
  // Without a unique key the upsert does not compile: a table of another shape.
  return Fail(db.handle, rc, "preparing the writes",
              rc == SQLITE_ERROR ? Verdict::kDamaged : FromCode(rc));
}

// An early return drops the local `db`, which closes the connection. `out` is set only at the very
// end, so a failed attempt leaves it as it was.
Attempt TryOpen(const std::string& path, std::unique_ptr<SqlitePreferenceStore::Db>& out,
                std::map<std::string, PrefValue>& values) {
  values.clear();
  auto db = std::make_unique<SqlitePreferenceStore::Db>();
  int rc =
      sqlite3_open_v2(path.c_str(), &db->handle,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
  if (rc != SQLITE_OK) return Fail(db->handle, rc, "opening");
  // From here on a result may be an extended code. FromCode masks it, while a direct comparison
  // with SQLITE_ERROR matches just the plain code.
  sqlite3_extended_result_codes(db->handle, 1);
  sqlite3_busy_timeout(db->handle, kBusyTimeoutMs);
  // A read-only file opens without complaint and refuses every later write.
  if (sqlite3_db_readonly(db->handle, "main") == 1) {
    return {Verdict::kUnavailable, "opening: the database is read-only"};
  }
  // Reading the schema is the first real read: a file that is not a database fails here.
  sqlite3_stmt* check = nullptr;
  rc = sqlite3_prepare_v2(db->handle, "PRAGMA integrity_check", -1, &check, nullptr);
  if (rc != SQLITE_OK) return Fail(db->handle, rc, "integrity check");
  rc = sqlite3_step(check);
  // A sound file gives the single row "ok"; otherwise the rows describe the problems, and the
  // first one is enough for the log.
  const std::string verdict = rc == SQLITE_ROW ? ColumnText(check, 0) : "";
  sqlite3_finalize(check);
  if (rc != SQLITE_ROW) return Fail(db->handle, rc, "integrity check");
  if (verdict != "ok") return {Verdict::kDamaged, "integrity check: " + verdict};

  // The existing table is read before anything is written, so that a damaged file goes aside
  // as it was found.
  sqlite3_stmt* exists = nullptr;
  // Anything named prefs counts here. If it is a view or an index, a statement in ReadRows or
  // PrepareWrites does not compile against it, and the file is judged damaged.
  rc = sqlite3_prepare_v2(db->handle, "SELECT type FROM sqlite_master WHERE name = 'prefs'", -1,
                          &exists, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(exists);
  const bool has_table = rc == SQLITE_ROW;
  sqlite3_finalize(exists);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return Fail(db->handle, rc, "reading the schema");
  if (has_table) {
    if (Attempt read = ReadRows(db->handle, values); read.verdict != Verdict::kOk) return read;
    if (Attempt prepared = PrepareWrites(*db); prepared.verdict != Verdict::kOk) {
      values.clear();
      return prepared;
    }
  }

  sqlite3_stmt* mode = nullptr;
  // WAL mode is recorded in the file itself, so this may write to it and has to follow the reading
  // above.
  rc = sqlite3_prepare_v2(db->handle, "PRAGMA journal_mode=WAL", -1, &mode, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(mode);
  const std::string journal = rc == SQLITE_ROW ? ColumnText(mode, 0) : "";
  sqlite3_finalize(mode);
  if (rc != SQLITE_ROW) return Fail(db->handle, rc, "journal mode");
  if (journal != "wal") {
    return {Verdict::kUnavailable, "journal mode: WAL refused (" + journal + ")"};
  }
  // With WAL, FULL syncs the journal at each commit, so a power cut does not undo a finished one.
  // The setting belongs to the connection, not the file, and is made at each opening.
  if ((rc = Run(db->handle, "PRAGMA synchronous=FULL")) != SQLITE_OK) {
    return Fail(db->handle, rc, "synchronous");
  }
  if (!has_table) {
    // The primary key is the conflict target that the upsert needs. `value` has no declared type,
    // so SQLite keeps integers, reals and text as they were bound, which the type checks in
    // ReadRows rely on.
    rc = Run(db->handle,
             "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
    if (rc != SQLITE_OK) return Fail(db->handle, rc, "creating the table");
  }
  if (!has_table) {
    if (Attempt prepared = PrepareWrites(*db); prepared.verdict != Verdict::kOk) return prepared;
  }
  out = std::move(db);
  return {};
}

// Returns the new path, or an empty string when the file could not be renamed. The name ends in
// the seconds since 1970; if that name is taken, "-1" is added, then "-2" and so on.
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

// Writes one value through the upsert and returns the step's code, SQLITE_DONE on success. The
// last branch takes the value to be a string, so a new alternative of PrefValue needs its own
// branch and kind.
int Bind(sqlite3_stmt* st, const std::string& key, const PrefValue& value) {
  // Parameters can be bound only while the statement is not running. A reset keeps the old
  // bindings, so all three are set anew.
  sqlite3_reset(st);
  sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (const int64_t* i = std::get_if<int64_t>(&value)) {
    sqlite3_bind_int(st, 2, kKindInt);
    sqlite3_bind_int64(st, 3, *i);
  } else if (const float* f = std::get_if<float>(&value)) {
    sqlite3_bind_int(st, 2, kKindFloat);
    // A finite float widens to double and is narrowed back by ReadRows without loss.
    sqlite3_bind_double(st, 3, *f);
  } else {
    const std::string& s = std::get<std::string>(value);
    sqlite3_bind_int(st, 2, kKindText);
    sqlite3_bind_text(st, 3, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  }
  const int rc = sqlite3_step(st);
  // Leaves no statement in progress when COMMIT or ROLLBACK follows; the step's own code is
  // already in `rc`.
  sqlite3_reset(st);
  return rc;
}

// Deleting a key that is not in the table also ends with SQLITE_DONE, so it counts as written.
int Remove(sqlite3_stmt* st, const std::string& key) {
  sqlite3_reset(st);
  sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  const int rc = sqlite3_step(st);
  sqlite3_reset(st);
  return rc;
}

}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(std::unique_ptr<Db> db) : db_(std::move(db)) {}
// Writes the changes of a batch that is still open; db_ is destroyed only after this body, so the
// connection is still there.
SqlitePreferenceStore::~SqlitePreferenceStore() {
  EndBatch();
}

void SqlitePreferenceStore::EndBatch() {
  if (!in_batch_) return;
  // Cleared before the flush, so that later changes go to the disk at once again even when this
  // write fails.
  in_batch_ = false;
  Flush();
}

// Makes at most two attempts. On success `store` is set; otherwise it stays null, and `failure`
// and `error` say why.
SqlitePreferenceStore::OpenResult SqlitePreferenceStore::OpenOrExplain(const std::string& path) {
  OpenResult result;
  std::unique_ptr<Db> db;
  std::map<std::string, PrefValue> values;
  Attempt attempt = TryOpen(path, db, values);
  std::string moved;
  if (attempt.verdict == Verdict::kDamaged) {
    // TryOpen hands out a connection only on success, so the failed one is already closed when the
    // file is renamed.
    db.reset();
    moved = MoveAside(path);
    logger::Error(
        "Preference store " + path + " is damaged (" + attempt.why + "); " +
        (moved.empty() ? std::string("it could not be moved aside") : "moved aside to " + moved) +
        "; starting with a fresh store");
    if (moved.empty()) {
      result.failure = Failure::kUnavailable;
      result.error = "the damaged preference store " + path + " cannot be moved aside";
      return result;
    }
    // The path is free now, so SQLITE_OPEN_CREATE makes a new, empty database there.
    attempt = TryOpen(path, db, values);
  }
  if (attempt.verdict != Verdict::kOk) {
    // A second kDamaged verdict ends up as kUnavailable, since there is no third attempt.
    result.failure = attempt.verdict == Verdict::kInUse ? Failure::kInUse : Failure::kUnavailable;
    result.error = "the preference store " + path + " cannot be opened (" + attempt.why + ")";
    logger::Error(result.error + "; it is left as it is");
    return result;
  }
  result.store.reset(new SqlitePreferenceStore(std::move(db)));
  result.store->disk_ = std::move(values);
  result.store->moved_aside_to_ = moved;
  return result;
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::string& path) {
  return OpenOrExplain(path).store;
}

// A pending entry without a value is a deletion and gives null, even if disk_ still has the key.
// The pointer leads into one of the maps, so a later Put, DeleteKey or Flush may invalidate it.
const PrefValue* SqlitePreferenceStore::Find(const std::string& key) const {
  if (const auto it = pending_.find(key); it != pending_.end()) {
    return it->second ? &*it->second : nullptr;
  }
  const auto it = disk_.find(key);
  return it == disk_.end() ? nullptr : &it->second;
}

// With a=1 and b=2 on disk, and a=5, c=3 and the deletion of b pending, the result is a=5 and c=3.
std::map<std::string, PrefValue> SqlitePreferenceStore::All() const {
  std::map<std::string, PrefValue> all = disk_;
  for (const auto& [key, value] : pending_) {
    if (value) {
      all[key] = *value;
    } else {
      all.erase(key);
    }
  }
  return all;
}

void SqlitePreferenceStore::Put(const std::string& key, PrefValue value) {
  // The shortcut needs an empty pending_: a waiting change to this key could differ from the disk,
  // and returning early would let that older change win.
  if (pending_.empty()) {
    const auto it = disk_.find(key);
    if (it != disk_.end() && it->second == value) return;  // already on disk
  }
  pending_[key] = std::move(value);
  if (!in_batch_) Flush();
}

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
  // With changes waiting, the deletion is queued even for a key that disk_ lacks, as the key may
  // exist only in pending_.
  if (pending_.empty() && !disk_.count(key)) return;
  pending_[key] = std::nullopt;
  if (!in_batch_) Flush();
}

// Writes the waiting changes and then carries them over to disk_. On failure it returns false and
// leaves both maps as they were.
bool SqlitePreferenceStore::Flush() {
  if (pending_.empty()) return true;
  sqlite3* h = db_->handle;
  // Sets that waited go together, so that a catch-up never leaves half of them on disk.
  const bool batch = pending_.size() > 1;
  // A single statement is atomic by itself. IMMEDIATE takes the write lock at the start, so a
  // competing writer shows up before the first row and not midway.
  int rc = batch ? Run(h, "BEGIN IMMEDIATE") : SQLITE_OK;
  std::string failed_key;
  for (const auto& [key, value] : pending_) {
    // Also catches a failed BEGIN, before anything is written outside a transaction.
    if (rc != SQLITE_OK) break;
    rc = value ? Bind(db_->upsert, key, *value) : Remove(db_->remove, key);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    if (rc != SQLITE_OK) failed_key = key;
  }
  if (batch && rc == SQLITE_OK) rc = Run(h, "COMMIT");
  if (rc != SQLITE_OK) {
    // Read before the ROLLBACK, which would replace the message. After some errors, such as a full
    // disk, SQLite may roll back by itself; autocommit is then on again and there is nothing left
    // to undo.
    const std::string why = sqlite3_errmsg(h);
    if (!sqlite3_get_autocommit(h)) Run(h, "ROLLBACK");
    // Logged once for a run of failures; the flag is cleared by the next flush that writes.
    if (!failing_) {
      failing_ = true;
      logger::Error(
          "Preference store: cannot write " +
          (failed_key.empty() ? std::string("the waiting values") : "\"" + failed_key + "\"") +
          ": " + why + "; " + std::to_string(pending_.size()) +
          " value(s) are kept and written again later");
    }
    return false;
  }
  for (auto& [key, value] : pending_) {
    if (value) {
      // The value can be moved out because pending_ is cleared right after the loop.
      disk_[key] = std::move(*value);
    } else {
      disk_.erase(key);
    }
  }
  pending_.clear();
  if (failing_) {
    failing_ = false;
    logger::Info("Preference store: the waiting values are written");
  }
  return true;
}

}  // namespace platform
