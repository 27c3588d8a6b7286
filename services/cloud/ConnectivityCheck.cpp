/*
 * Posts a fixed form to a configured address and reports the outcome as a Result. Each failure,
 * from an empty address to a thrown exception, ends as text in `error` with `ok` left false.
 */
#include "services/cloud/ConnectivityCheck.h"

#include <httplib.h>

#include <exception>

namespace services {

ConnectivityCheck::Result ConnectivityCheck::Post(const std::string& address) {
  Result outcome;
  if (address.empty()) {
    outcome.error = "no connectivity address is set";
    return outcome;
  }
  // httplib's client takes the scheme, host and port; the path goes with the request.
  const auto scheme = address.find("://");
  const auto pathStart = address.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  const std::string host = pathStart == std::string::npos ? address : address.substr(0, pathStart);
  const std::string path = pathStart == std::string::npos ? "/" : address.substr(pathStart);
  try {
    httplib::Client http(host);
    http.set_connection_timeout(3, 0);
    http.set_read_timeout(3, 0);
    http.set_write_timeout(3, 0);
    const httplib::Headers headers = {
        {"User-Agent",
         "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/111.0.0.0 "
         "Safari/537.36"},
        {"Cookie", "DummyCookie"},
    };
    const auto result = http.Post(path, headers, "chk_conn=y", "application/json");
    if (!result) {
      outcome.error = httplib::to_string(result.error());
    } else if (result->status < 200 || result->status >= 300) {
      // An answer outside 200 to 299 counts as a failure, so a redirect gives "HTTP 302".
      outcome.error = "HTTP " + std::to_string(result->status);
    } else {
      outcome.ok = true;
      outcome.body = result->body;
    }
  } catch (const std::exception& e) {
    outcome.error = e.what();
  }
  return outcome;
}

}  // namespace services
