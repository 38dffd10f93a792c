#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>

// The key-value preference store the game keeps all its state in. Integers, floats and texts by
// key; a get of a missing key (or of a key holding another kind) returns the given default.
namespace platform {

using PrefValue = std::variant<int, float, std::string>;

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;
  virtual bool HasKey(const std::string& key) const = 0;
  virtual int GetInt(const std::string& key, int def) const = 0;
  virtual float GetFloat(const std::string& key, float def) const = 0;
  virtual std::string GetString(const std::string& key, const std::string& def) const = 0;
  // Each set is durable when it returns (for the stores that persist at all).
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  // Every stored key with its value, ordered by key.
  virtual std::map<std::string, PrefValue> All() const = 0;
  // The sets between the two become durable together when the batch ends, in one transaction:
  // the start-up sequence, whose writes all survive a crash or none does, at the cost of one
  // sync instead of one a key. Reads see every set at once as always.
  virtual void BeginBatch() {}
  virtual void EndBatch() {}
};

// Keeps everything in memory; what tests use.
class MemoryPreferenceStore final : public PreferenceStore {
 public:
  bool HasKey(const std::string& key) const override;
  int GetInt(const std::string& key, int def) const override;
  float GetFloat(const std::string& key, float def) const override;
  std::string GetString(const std::string& key, const std::string& def) const override;
  void SetInt(const std::string& key, int value) override;
  void SetFloat(const std::string& key, float value) override;
  void SetString(const std::string& key, const std::string& value) override;
  void DeleteKey(const std::string& key) override;
  std::map<std::string, PrefValue> All() const override { return values_; }

 private:
  std::map<std::string, PrefValue> values_;
};

// SQLite database, one row per key, WAL journal with synchronous=FULL: every set is its own
// transaction. A database that cannot be opened, read or passes no integrity check is moved
// aside (kept, never deleted) and a fresh one is started.
class SqlitePreferenceStore final : public PreferenceStore {
 public:
  // Returns null only when not even a fresh database can be created at `path`.
  static std::unique_ptr<SqlitePreferenceStore> Open(const std::string& path);
  ~SqlitePreferenceStore() override;

  bool HasKey(const std::string& key) const override;
  int GetInt(const std::string& key, int def) const override;
  float GetFloat(const std::string& key, float def) const override;
  std::string GetString(const std::string& key, const std::string& def) const override;
  void SetInt(const std::string& key, int value) override;
  void SetFloat(const std::string& key, float value) override;
  void SetString(const std::string& key, const std::string& value) override;
  void DeleteKey(const std::string& key) override;
  std::map<std::string, PrefValue> All() const override { return cache_; }
  void BeginBatch() override;
  void EndBatch() override;

  // Where a damaged database was moved at open, or empty.
  const std::string& moved_aside_to() const { return moved_aside_to_; }

  struct Db;  // the open connection and its prepared statements

 private:
  explicit SqlitePreferenceStore(std::unique_ptr<Db> db);
  void Write(const std::string& key, const PrefValue& value);

  std::unique_ptr<Db> db_;
  std::map<std::string, PrefValue> cache_;  // mirror of the table; reads never touch the disk
  std::string moved_aside_to_;
  bool in_batch_ = false;
};

// The store the game uses, reached from everywhere (like the engine's own preference API).
class Prefs {
 public:
  static void Install(std::unique_ptr<PreferenceStore> store);
  static PreferenceStore& Store();

  static bool HasKey(const std::string& key) { return Store().HasKey(key); }
  static int GetInt(const std::string& key, int def = 0) { return Store().GetInt(key, def); }
  static float GetFloat(const std::string& key, float def = 0.f) {
    return Store().GetFloat(key, def);
  }
  static std::string GetString(const std::string& key, const std::string& def = "") {
    return Store().GetString(key, def);
  }
  static void SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
  static void SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
  static void SetString(const std::string& key, const std::string& value) {
    Store().SetString(key, value);
  }
  static void DeleteKey(const std::string& key) { Store().DeleteKey(key); }
};

}  // namespace platform
