#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <functional>
#include <cstdint>
#include <vector>

#include "services/cloud/server/CloudStore.h"
#include "services/cloud/server/FifoMutex.h"

namespace services {

// The backend's store in one SQLite file: write-ahead log, a small pool of connections so
// that reads run beside the one writer, BEGIN IMMEDIATE for writes, a busy time-out for the
// operator commands that open the same file from another process, and a schema version in
// the file's user_version that Open migrates forward. The write-ahead log stays bounded: past
// a size, the writer that just committed copies it back into the file and starts it over.
// The file and its log are readable by their owner only.
class SqliteCloudStore final : public CloudStore {
 public:
  static constexpr int kSchemaVersion = 3;
  // A path naming a database in memory, gone with the store (tests of the rules).
  static constexpr const char* kInMemory = ":memory:";

  struct Options {
    std::string path;
    int connections = 4;
    int busyTimeoutMs = 5000;
  };

  // Null with `error` set when the file cannot be opened, is not in WAL mode, or was
  // written by a newer schema.
  static std::unique_ptr<SqliteCloudStore> Open(const Options& options, std::string& error);

  // Only Open makes stores; the key keeps everyone else from making an unopened one.
  class OpenKey {
    friend class SqliteCloudStore;
    OpenKey() = default;
  };
  explicit SqliteCloudStore(OpenKey);
  ~SqliteCloudStore() override;

  StoreStatus Run(Access access, const std::function<bool(CloudStoreTransaction&)>& work) override;

  class Connection;

  // Brings the stored name keys to what `keyOf` gives now, after the rule judging names
  // alike changed; the number of keys changed.
  int RekeyNames(const std::function<std::string(std::string_view)>& keyOf);

  // Bytes of the write-ahead log beside a database file, 0 when there is none.
  static std::int64_t LogBytes(const std::string& path);

 private:
  std::unique_ptr<Connection> Acquire();
  void Release(std::unique_ptr<Connection> connection);

  FifoMutex writeMutex_;
  std::mutex poolMutex_;
  std::condition_variable poolCv_;
  std::vector<std::unique_ptr<Connection>> pool_;
};

}  // namespace services
