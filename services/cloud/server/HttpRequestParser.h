#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace services {

// One HTTP/1.x request as the backend's listener hands it on. Header names are in lower case.
struct HttpRequest {
  std::string method;
  std::string path;
  std::map<std::string, std::string> headers;
  std::string body;
  std::string remoteAddress;
  bool keepAlive = true;

  // The header's value, empty when it is absent.
  std::string Header(const std::string& lowerCaseName) const;
};

// Reads requests from the front of a connection's received bytes. It keeps no state between
// calls: each call looks at what has arrived so far, so a request that trickles in costs
// nothing until it is whole.
class HttpRequestParser {
 public:
  HttpRequestParser(std::size_t maxHeaderBytes, std::size_t maxBodyBytes);

  enum class Result { NeedMore, Complete, Invalid };
  struct Outcome {
    Result result = Result::NeedMore;
    std::size_t consumed = 0;    // bytes of the request, when complete
    int status = 0;              // the HTTP status to refuse with, when invalid
    bool wantsContinue = false;  // headers are in, the body is not, and the client waits for a go
  };
  Outcome Parse(std::string_view received, HttpRequest& request) const;

 private:
  std::size_t maxHeaderBytes_;
  std::size_t maxBodyBytes_;
};

}  // namespace services
