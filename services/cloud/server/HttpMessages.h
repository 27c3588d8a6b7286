#pragma once

#include <map>
#include <string>

namespace services {

// One HTTP/1.x request as the backend's transport hands it on. Header names are in lower
// case; repeated headers are joined with ", ".
struct HttpRequest {
  std::string method;
  std::string path;
  std::map<std::string, std::string> headers;
  std::string body;
  std::string remoteAddress;
  bool keepAlive = true;

  // The header's value, empty when it is absent.
  std::string Header(const std::string& lowerCaseName) const {
    const auto it = headers.find(lowerCaseName);
    return it == headers.end() ? std::string() : it->second;
  }
};

struct HttpAnswer {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
};

}  // namespace services
