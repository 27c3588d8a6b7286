#pragma once

#include <string>
#include <utility>
#include <vector>

// A blocking GET of one web page, for routines that hop to a worker thread around it.
class WebPage {
 public:
  struct Result {
    bool ok = false;
    std::string text;
    std::string error;
  };

  WebPage() = delete;

  // Only http and https addresses are fetched; redirects are not followed.
  static Result Get(const std::string& url, const std::vector<std::pair<std::string, std::string>>& headers,
                    long timeoutMs);
};
