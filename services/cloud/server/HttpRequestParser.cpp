/*
 * Turns the bytes at the front of a connection into one HttpRequest, or tells the caller to read
 * more or to refuse with a status. Parse finds the end of the head, checks the request line,
 * gathers the headers, then uses Content-Length to decide whether the body is whole. An unfinished
 * request is parsed again from its first byte on the next call, so the caller must keep the bytes
 * until an outcome reports them consumed.
 */
#include "services/cloud/server/HttpRequestParser.h"

#include <algorithm>
#include <charconv>

namespace services {
namespace {

constexpr std::size_t kMaxHeaders = 100;

// Changes ASCII letters only, so the result does not depend on the process locale.
std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return out;
}

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Compares whole list items, so "close" is not found in "closed". The list is lowered here but the
// token is not: pass it in lower case.
bool HasToken(std::string_view list, std::string_view token) {
  const std::string lower = Lower(list);
  std::string_view rest(lower);
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    if (TrimSpaces(rest.substr(0, comma)) == token) return true;
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return false;
}

HttpRequestParser::Outcome Refuse(int status) {
  HttpRequestParser::Outcome outcome;
  outcome.result = HttpRequestParser::Result::Invalid;
  outcome.status = status;
  return outcome;
}

}  // namespace

std::string HttpRequest::Header(const std::string& lowerCaseName) const {
  const auto it = headers.find(lowerCaseName);
  return it == headers.end() ? std::string() : it->second;
}

HttpRequestParser::HttpRequestParser(std::size_t maxHeaderBytes, std::size_t maxBodyBytes)
    : maxHeaderBytes_(maxHeaderBytes), maxBodyBytes_(maxBodyBytes) {}

HttpRequestParser::Outcome HttpRequestParser::Parse(std::string_view received, HttpRequest& request) const {
  // Blank lines before a request are allowed and skipped.
  std::size_t start = 0;
  while (start + 1 < received.size() && received[start] == '\r' && received[start + 1] == '\n') start += 2;
  // Searching from start matters: a leading pair of blank lines would otherwise match as the end
  // of an empty head.
  const std::size_t end = received.find("\r\n\r\n", start);
  if (end == std::string_view::npos) {
    if (received.size() - start > maxHeaderBytes_) return Refuse(431);
    return {};
  }
  // The same bound again, for a head that arrived whole in one read and so never met the check
  // above.
  if (end - start > maxHeaderBytes_) return Refuse(431);

  std::string_view head = received.substr(start, end - start);
  const std::size_t lineEnd = head.find("\r\n");
  const std::string_view line = head.substr(0, lineEnd);
  head = lineEnd == std::string_view::npos ? std::string_view() : head.substr(lineEnd + 2);
  const std::size_t sp1 = line.find(' ');
  const std::size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
  // Refuses a missing space, an empty method and an empty target. For "GET / HTTP/1.1" sp1 is 3
  // and sp2 is 5; sp2 at 4 would mean no target, and target.front() below needs at least one
  // character.
  if (sp1 == std::string_view::npos || sp2 == std::string_view::npos || sp1 == 0 || sp2 == sp1 + 1)
    return Refuse(400);
  // Takes everything after the second space, so "GET /a b HTTP/1.1" yields "b HTTP/1.1" and is
  // refused with 400.
  const std::string_view version = line.substr(sp2 + 1);
  if (version != "HTTP/1.1" && version != "HTTP/1.0") return Refuse(version.starts_with("HTTP/") ? 505 : 400);

  HttpRequest parsed;
  parsed.method = std::string(line.substr(0, sp1));
  std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
  if (target.front() != '/') return Refuse(400);
  parsed.path = std::string(target.substr(0, target.find('?')));

  while (!head.empty()) {
    const std::size_t next = head.find("\r\n");
    const std::string_view header = head.substr(0, next);
    head = next == std::string_view::npos ? std::string_view() : head.substr(next + 2);
    const std::size_t colon = header.find(':');
    // A line starting with a space or tab would continue the header before it; such folding is
    // refused rather than joined.
    if (colon == std::string_view::npos || colon == 0 || header.front() == ' ' || header.front() == '\t')
      return Refuse(400);
    if (parsed.headers.size() >= kMaxHeaders) return Refuse(431);
    std::string name = Lower(header.substr(0, colon));
    const std::string_view value = TrimSpaces(header.substr(colon + 1));
    // Two lengths could be read two ways by two readers: refuse them.
    if (name == "content-length" && parsed.headers.contains(name)) return Refuse(400);
    auto [it, added] = parsed.headers.emplace(std::move(name), std::string(value));
    if (!added) it->second += ", " + std::string(value);
  }

  // Content-Length is the one body framing understood here, so a chunked body could not be
  // delimited.
  if (parsed.headers.contains("transfer-encoding")) return Refuse(501);
  std::size_t length = 0;
  if (const auto it = parsed.headers.find("content-length"); it != parsed.headers.end()) {
    const std::string& text = it->second;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), length);
    if (ec == std::errc::result_out_of_range) return Refuse(413);
    // from_chars stops at the first non-digit, so "12x" leaves ptr short of the end and is refused
    // instead of being read as 12.
    if (ec != std::errc() || ptr != text.data() + text.size() || text.empty()) return Refuse(400);
  }
  if (length > maxBodyBytes_) return Refuse(413);

  const std::string connection = parsed.Header("connection");
  // HTTP/1.1 connections persist unless told to close; HTTP/1.0 ones close unless asked to
  // persist.
  parsed.keepAlive = version == "HTTP/1.1" ? !HasToken(connection, "close") : HasToken(connection, "keep-alive");

  const std::size_t bodyStart = end + 4;
  // The blank line was found, so bodyStart is at most received.size() and the subtraction cannot
  // wrap. With bodyStart 44, length 10 and 50 bytes received, 6 < 10 asks for more.
  if (received.size() - bodyStart < length) {
    Outcome outcome;
    outcome.wantsContinue = HasToken(parsed.Header("expect"), "100-continue");
    return outcome;
  }
  parsed.body = std::string(received.substr(bodyStart, length));
  // The caller's request is replaced only here, on success. The move overwrites every field,
  // remoteAddress included, so that one must be set after Parse returns.
  request = std::move(parsed);
  Outcome outcome;
  outcome.result = Result::Complete;
  // Counts skipped blank lines too; bytes beyond this belong to the next pipelined request.
  outcome.consumed = bodyStart + length;
  return outcome;
}

}  // namespace services
