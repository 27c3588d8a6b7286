#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// The English string table: every text the player reads is a key looked up here at the moment
// of display. The table is the packaged resource "locale_en", one text-to-text map in the save
// store's JSON form.
//
// The table is built whole and then published at once, so threads that read it (worker-thread
// routines look texts up too) never see a half-built one, and need no lock.
class LocMan {
 public:
  static constexpr std::string_view NOT_FOUND = " not found";
  static constexpr std::string_view RESOURCE_NAME = "locale_en";
  // The file behind the resource, below the content root.
  static constexpr std::string_view RESOURCE_FILE = "data/locale_en.json";

  // One loaded table: its entries in the resource's order, and the text it was read from.
  class Table {
   public:
    Table() = default;
    Table(std::vector<std::pair<std::string, std::string>> entries, std::string source);
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    const std::string* Find(std::string_view key) const;
    const std::vector<std::pair<std::string, std::string>>& Entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    const std::string& source() const { return source_; }

   private:
    struct Hash {
      using is_transparent = void;
      std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
    };
    std::vector<std::pair<std::string, std::string>> entries_;
    // Views into entries_, which never changes once built.
    std::unordered_map<std::string_view, std::size_t, Hash, std::equal_to<>> index_;
    std::string source_;
  };

  LocMan() = delete;

  // Makes "locale_en" name the packaged file (engine::Resources). Called once at start-up.
  static void RegisterResource();

  // The table; loaded first when it is missing or empty.
  static std::shared_ptr<const Table> LocaleStrings();
  // Reads "locale_en" again. When its text is the one the table was built from, the table is
  // kept as it is, so calling this often costs little.
  static std::shared_ptr<const Table> LoadStrings();
  static void Refresh();

  // The text of the upper-cased key; a missing or empty text is logged and answered with the
  // upper-cased key followed by " not found".
  static std::string Get(std::string_view key);
  // Whether the table holds exactly this key (no change of case).
  static bool HasKey(std::string_view key);
  // The text of the upper-cased name when the table has it, else the upper-cased name.
  static std::string SetIfHasKey(std::string_view name);
  // The texts of every key that begins with prefix, in the table's order.
  static std::vector<std::string> GetRangeByPrefix(std::string_view prefix);

  // Forgets the table (tests).
  static void ResetForTests();

 private:
  static std::string ToUpper(std::string_view text);
};
