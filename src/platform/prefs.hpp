#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

// The key-value preference store the game keeps all its state in. Integers (64-bit), floats and
// texts by key; a get of a missing key (or of a key holding another kind) returns the given
// default.
namespace platform {

using PrefValue = std::variant<int64_t, float, std::string>;

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;
  // The value under `key` as the game last set it; null when absent. Valid until the next set.
  virtual const PrefValue* Find(const std::string& key) const = 0;
  virtual void Put(const std::string& key, PrefValue value) = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  // Every stored key with its value, ordered by key.
  virtual std::map<std::string, PrefValue> All() const = 0;

  // Sets the disk refused, kept to be written again (stores that cannot fail have none). While
  // any wait the game still reads what it set.
  virtual size_t PendingWrites() const { return 0; }
  // Tries the waiting sets again; true when none is left.
  virtual bool RetryPendingWrites() { return true; }
  // The sets between the two become durable together when the batch ends, in one transaction:
  // the start-up sequence, whose writes all survive a crash or none does, at the cost of one
  // sync instead of one a key. Reads see every set at once as always.
  virtual void BeginBatch() {}
  virtual void EndBatch() {}

  bool HasKey(const std::string& key) const { return Find(key) != nullptr; }
  // An integer that does not fit an int reads as `def`, with a log line naming the key.
  int GetInt(const std::string& key, int def) const;
  int64_t GetInt64(const std::string& key, int64_t def) const;
  // An integer from `lo` to `hi`; `def` when absent, and with a log line naming the key when it
  // holds another kind or a number out of that range.
  int64_t GetIntInRange(const std::string& key, int64_t lo, int64_t hi, int64_t def) const;
  float GetFloat(const std::string& key, float def) const;
  std::string GetString(const std::string& key, const std::string& def) const;
  // Each set is durable when it returns (for the stores that persist at all), or waits.
  void SetInt(const std::string& key, int64_t value) { Put(key, PrefValue(value)); }
  void SetFloat(const std::string& key, float value) { Put(key, PrefValue(value)); }
  void SetString(const std::string& key, const std::string& value) { Put(key, PrefValue(value)); }
};

// Keeps everything in memory; what tests use.
class MemoryPreferenceStore final : public PreferenceStore {
 public:
  const PrefValue* Find(const std::string& key) const override;
  void Put(const std::string& key, PrefValue value) override;
  void DeleteKey(const std::string& key) override;
  std::map<std::string, PrefValue> All() const override { return values_; }

 private:
  std::map<std::string, PrefValue> values_;
};

// SQLite database, one row per key, WAL journal with synchronous=FULL: every set is its own
// transaction. Only a file that is no database, is corrupt or holds another schema is moved
// aside (kept, never deleted) for a fresh one; a database that is locked, on a full or failing
// disk or in a read-only folder is left as it is and not opened.
class SqlitePreferenceStore final : public PreferenceStore {
 public:
  enum class Failure {
    kNone,
    kInUse,        // another process holds the database
    kUnavailable,  // the disk refused: full, file-size limit, I/O error, read-only, no access
  };
  struct OpenResult {
    std::unique_ptr<SqlitePreferenceStore> store;
    Failure failure = Failure::kNone;
    std::string error;  // why not, for the log
  };
  static OpenResult OpenOrExplain(const std::string& path);
  // The store, or null when it cannot be opened (the reason is logged).
  static std::unique_ptr<SqlitePreferenceStore> Open(const std::string& path);
  ~SqlitePreferenceStore() override;

  const PrefValue* Find(const std::string& key) const override;
  void Put(const std::string& key, PrefValue value) override;
  void DeleteKey(const std::string& key) override;
  std::map<std::string, PrefValue> All() const override;
  size_t PendingWrites() const override { return pending_.size(); }
  bool RetryPendingWrites() override { return Flush(); }
  void BeginBatch() override { in_batch_ = true; }
  void EndBatch() override;

  // Where a damaged database was moved at open, or empty.
  const std::string& moved_aside_to() const { return moved_aside_to_; }

  struct Db;  // the open connection and its prepared statements

 private:
  explicit SqlitePreferenceStore(std::unique_ptr<Db> db);
  // Writes every waiting set in one transaction; false (all kept) when the disk refuses.
  bool Flush();

  std::unique_ptr<Db> db_;
  std::map<std::string, PrefValue> disk_;  // mirror of the table; reads never touch the disk
  // Sets not yet on disk, newest value per key; nothing for a delete.
  std::map<std::string, std::optional<PrefValue>> pending_;
  bool failing_ = false;
  bool in_batch_ = false;
  std::string moved_aside_to_;
};

// The store the game uses, reached from everywhere (like the engine's own preference API).
class Prefs {
 public:
  static void Install(std::unique_ptr<PreferenceStore> store);
  static PreferenceStore& Store();

  static bool HasKey(const std::string& key) { return Store().HasKey(key); }
  static int GetInt(const std::string& key, int def = 0) { return Store().GetInt(key, def); }
  static int64_t GetInt64(const std::string& key, int64_t def = 0) {
    return Store().GetInt64(key, def);
  }
  static int64_t GetIntInRange(const std::string& key, int64_t lo, int64_t hi, int64_t def) {
    return Store().GetIntInRange(key, lo, hi, def);
  }
  static float GetFloat(const std::string& key, float def = 0.f) {
    return Store().GetFloat(key, def);
  }
  static std::string GetString(const std::string& key, const std::string& def = "") {
    return Store().GetString(key, def);
  }
  static void SetInt(const std::string& key, int64_t value) { Store().SetInt(key, value); }
  static void SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
  static void SetString(const std::string& key, const std::string& value) {
    Store().SetString(key, value);
  }
  static void DeleteKey(const std::string& key) { Store().DeleteKey(key); }
};

}  // namespace platform
