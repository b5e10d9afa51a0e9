/*
 * Moves a request once from pending to done and looks up what the response said. Complete and Fail
 * both return early when done is set, so whichever comes first fixes the status, body and error
 * for good. Whether a finished request failed is not stored: it follows from the error text being
 * non-empty.
 */
#include "Engine/Net/PendingHttpRequest.h"

#include <algorithm>
#include <cctype>

namespace Engine {

namespace {

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  // Given both ends, equal compares the lengths too, so "Content" does not match "Content-Type".
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // tolower is undefined for negative values other than EOF, which a plain char can hold, hence
    // the casts.
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

const char* ReasonPhrase(long statusCode) {
  switch (statusCode) {
    case 300: return "Multiple Choices";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 410: return "Gone";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return nullptr;
  }
}

}  // namespace

std::string PendingHttpRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    // When a header is repeated, the first one in the list wins.
    if (SameNameIgnoringCase(key, name)) return value;
  }
  return {};
}

void PendingHttpRequest::Complete(long statusCode, HttpHeaders responseHeaders, std::string responseBody,
                                  std::string errorText) {
  if (done) return;
  status = statusCode;
  headers = std::move(responseHeaders);
  body = std::move(responseBody);
  error = std::move(errorText);
  done = true;
}

void PendingHttpRequest::Fail(std::string errorText, long statusCode) {
  if (done) return;
  status = statusCode;
  // HasError() needs a non-empty text; without the substitute this failure would read as a
  // success.
  error = errorText.empty() ? std::string("Request failed") : std::move(errorText);
  done = true;
}

std::string HttpStatusText(long statusCode) {
  std::string text = "HTTP/1.1 " + std::to_string(statusCode);
  if (const char* reason = ReasonPhrase(statusCode)) text += std::string(" ") + reason;
  return text;
}

}  // namespace Engine
