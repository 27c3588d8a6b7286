/*
 * Writes each recovery mail under a temporary name and renames it once complete, so whoever
 * collects the .eml files does not find a half-written one. A failure at any checked step returns
 * false.
 */
#include "services/cloud/server/RecoveryOutbox.h"

#include <filesystem>
#include <fstream>

#include "services/common/Crypto.h"

namespace services {

RecoveryOutbox::RecoveryOutbox(std::string folder) : folder_(std::move(folder)) {}

bool RecoveryOutbox::Write(const std::string& address, const std::string& displayName, std::int64_t now) const {
  if (folder_.empty()) return false;
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(folder_, ec);
  // The mails name players' addresses: only the owner reads them.
  fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::replace, ec);
  // The random part keeps two mails written at the same time from sharing a name.
  const std::string name = std::to_string(now) + "-" + Crypto::ToHex(Crypto::RandomBytes(8));
  const fs::path temporary = fs::path(folder_) / (name + ".tmp");
  const fs::path final = fs::path(folder_) / (name + ".eml");
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    // Permissions are narrowed while the file is still empty, before the address goes in.
    fs::permissions(temporary, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
    if (ec) return false;
    // The address and name were checked to hold no line breaks, so they cannot add headers.
    out << "To: " << address << "\r\n"
        << "Subject: Ashfang account recovery\r\n"
        << "Content-Type: text/plain; charset=utf-8\r\n"
        << "\r\n"
        << "Someone asked to recover the Ashfang account of this address"
        << (displayName.empty() ? std::string() : " (player " + displayName + ")") << ".\r\n"
        << "If that was you, answer this mail and our support will help you back in.\r\n"
        << "If it was not, you can ignore this mail; nothing has changed.\r\n";
    // Buffered text may fail to reach the file only now, so this is checked before the rename. The
    // block then closes the stream first.
    if (!out.flush()) return false;
  }
  fs::rename(temporary, final, ec);
  if (ec) {
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace services
