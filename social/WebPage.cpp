/*
 * Fetches a page through libcurl and blocks the calling thread until the transfer ends or times
 * out. Get sets up the request, libcurl hands the body to Collect block by block, and a 2xx status
 * makes the result ok.
 */
#include "social/WebPage.h"

#include <curl/curl.h>

#include <memory>

namespace {

constexpr std::size_t kMaxPageBytes = 1024 * 1024;

// libcurl treats a return value other than the bytes offered as a write error. Returning 0
// therefore ends the transfer once the page would pass 1 MiB, and Get reports an error.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* target) {
  auto* text = static_cast<std::string*>(target);
  const std::size_t bytes = size * count;
  if (text->size() + bytes > kMaxPageBytes) return 0;
  text->append(data, bytes);
  return bytes;
}

}  // namespace

WebPage::Result WebPage::Get(const std::string& url, const std::vector<std::pair<std::string, std::string>>& headers,
                             long timeoutMs) {
  Result result;
  if (!url.starts_with("http://") && !url.starts_with("https://")) {
    result.error = "not an http address";
    return result;
  }
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) {
    result.error = "no web client";
    return result;
  }
  curl_slist* list = nullptr;
  for (const auto& [name, value] : headers) list = curl_slist_append(list, (name + ": " + value).c_str());
  // libcurl does not copy the header list, so this owner must outlive the transfer.
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(list, &curl_slist_free_all);
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headerList.get());
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  // Keeps libcurl from using signals for timeouts, which matters on worker threads.
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &Collect);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &result.text);
  const CURLcode code = curl_easy_perform(curl.get());
  long status = 0;
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
  if (code != CURLE_OK) {
    result.error = curl_easy_strerror(code);
  } else if (status < 200 || status >= 300) {
    // The body received stays in text here too, so callers must check ok first.
    result.error = "HTTP " + std::to_string(status);
  } else {
    result.ok = true;
  }
  return result;
}
