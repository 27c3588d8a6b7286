#pragma once

#include <cstdint>
#include <string>

namespace services {

// Writes account-recovery mails as files into a folder that a mail relay (or a person)
// picks up. File names are the backend's own; nothing of the request names a path.
class RecoveryOutbox {
 public:
  explicit RecoveryOutbox(std::string folder);

  bool Enabled() const { return !folder_.empty(); }
  // False when the mail could not be written.
  bool Write(const std::string& address, const std::string& displayName, std::int64_t now) const;

 private:
  std::string folder_;
};

}  // namespace services
