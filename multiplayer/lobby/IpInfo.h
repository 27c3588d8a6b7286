#pragma once

#include <string>

// An IP-lookup answer; the game keeps the record's shape but neither fills nor reads it.
struct IpInfo {
  std::string Ip, Hostname, City, Region, Country, Loc, Org, Postal;
};
