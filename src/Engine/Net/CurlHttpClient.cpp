/*
 * Fetches http and https addresses through one libcurl multi handle, without blocking the caller.
 * Get checks the address, sets up a Transfer and hands back a request; Poll must then be called
 * repeatedly, since transfers advance only there. During Poll, libcurl calls the Transfer's static
 * callbacks, which gather headers and body, and Finish turns the result into Complete or Fail on
 * the request. The client holds requests weakly, so dropping one cancels its transfer at the next
 * Poll.
 */
#include "Engine/Net/CurlHttpClient.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <string_view>
#include <system_error>
#include <vector>

#include "Engine/Net/PendingHttpRequest.h"

namespace Engine {

namespace {

void InitCurlOnce() {
  // curl_global_init is not safe to race with itself, and tests build clients on many threads.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The result views the caller's characters and must not outlive them; text made only of blanks
// comes out empty.
std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsLoopbackIpv4(const in_addr& address) { return (ntohl(address.s_addr) >> 24) == 127; }

bool IsLoopbackIpv6(const in6_addr& address) {
  if (IN6_IS_ADDR_LOOPBACK(&address)) return true;
  if (!IN6_IS_ADDR_V4MAPPED(&address)) return false;
  in_addr mapped{};
  std::memcpy(&mapped, address.s6_addr + 12, sizeof mapped);
  return IsLoopbackIpv4(mapped);
}

bool IsLoopbackHost(std::string host) {
  std::transform(host.begin(), host.end(), host.begin(),
                 [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
  if (host == "localhost") return true;
  // IPv6 hosts stand in brackets in a URL, which inet_pton does not accept, so they are cut off
  // first.
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    in6_addr address{};
    return inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), &address) == 1 && IsLoopbackIpv6(address);
  }
  in_addr address{};
  // No name is looked up: a host name other than localhost gives false, even if it would resolve
  // to this machine.
  return inet_pton(AF_INET, host.c_str(), &address) == 1 && IsLoopbackIpv4(address);
}

// Valid means that libcurl accepted the address and found a scheme; Host may still be empty.
struct UrlParts {
  bool Valid = false;
  std::string Scheme;
  std::string Host;
};

// Uses libcurl's own URL parser, so the checks in Get and the later transfer agree on which part
// is the host. With flags 0 an address without a scheme is rejected rather than guessed at.
UrlParts ParseUrl(const std::string& url) {
  UrlParts parts;
  CURLU* handle = curl_url();
  if (handle == nullptr) return parts;
  if (curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK) {
      parts.Valid = true;
      parts.Scheme = scheme;
      // file: addresses have none; the scheme check refuses them.
      if (curl_url_get(handle, CURLUPART_HOST, &host, 0) == CURLUE_OK) parts.Host = host;
    }
    // Both strings were allocated by libcurl and have been copied by now; one that was never
    // filled in is still null, which curl_free accepts.
    curl_free(scheme);
    curl_free(host);
  }
  curl_url_cleanup(handle);
  return parts;
}

std::string SocketAddressText(const curl_sockaddr& address) {
  char text[INET6_ADDRSTRLEN] = {};
  if (address.family == AF_INET && address.addrlen >= sizeof(sockaddr_in)) {
    sockaddr_in ipv4{};
    std::memcpy(&ipv4, &address.addr, sizeof ipv4);
    inet_ntop(AF_INET, &ipv4.sin_addr, text, sizeof text);
  } else if (address.family == AF_INET6 && address.addrlen >= sizeof(sockaddr_in6)) {
    sockaddr_in6 ipv6{};
    std::memcpy(&ipv6, &address.addr, sizeof ipv6);
    inet_ntop(AF_INET6, &ipv6.sin6_addr, text, sizeof text);
  } else {
    return "an address of family " + std::to_string(address.family);
  }
  return text;
}

// Looks at the numeric address about to be connected to, after any name lookup. An unknown family
// or a length too short for its family counts as not loopback.
bool IsLoopbackSocketAddress(const curl_sockaddr& address) {
  if (address.family == AF_INET && address.addrlen >= sizeof(sockaddr_in)) {
    sockaddr_in ipv4{};
    std::memcpy(&ipv4, &address.addr, sizeof ipv4);
    return IsLoopbackIpv4(ipv4.sin_addr);
  }
  if (address.family == AF_INET6 && address.addrlen >= sizeof(sockaddr_in6)) {
    sockaddr_in6 ipv6{};
    std::memcpy(&ipv6, &address.addr, sizeof ipv6);
    return IsLoopbackIpv6(ipv6.sin6_addr);
  }
  return false;
}

std::string BodyCapText() {
  return "The body is larger than " + std::to_string(HttpClient::MaxBodyBytes / (1024 * 1024)) + " MiB";
}

}  // namespace

// One download and all that its callbacks write to. libcurl holds raw pointers to this object, so
// it is neither copied nor moved and lives on the heap, where growth of the transfers list leaves
// it in place.
struct CurlHttpClient::Transfer {
  Transfer(CURLM* owner, std::weak_ptr<PendingHttpRequest> pending, std::string address)
      : multi(owner), request(std::move(pending)), url(std::move(address)) {}
  ~Transfer() {
    if (easy == nullptr) return;
    // A handle has to leave the multi handle before it is cleaned up, and the multi handle must
    // still exist at this point.
    if (added) curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
  }
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  CURLM* multi;
  CURL* easy = nullptr;
  bool added = false;
  bool finished = false;
  std::weak_ptr<PendingHttpRequest> request;
  std::string url;
  std::string body;
  HttpHeaders headers;
  // The last status line seen: with redirects, the final response's.
  std::string statusLine;
  bool overCap = false;
  // Set when LoopbackOnly refused to open a socket to this address.
  std::string refusedAddress;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  // The body never grows past MaxBodyBytes, so the subtraction below cannot wrap. With 10 bytes of
  // room left, a chunk of 10 is taken and one of 11 is refused whole.
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    const std::size_t bytes = size * count;
    // Returning less than was given aborts the transfer now, whatever the server declared.
    if (bytes > HttpClient::MaxBodyBytes - transfer.body.size()) {
      transfer.overCap = true;
      return 0;
    }
    transfer.body.append(data, bytes);
    return bytes;
  }

  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    const std::size_t bytes = size * count;
    // Trimming drops the line ending; the blank line that closes the headers becomes empty and
    // matches neither branch.
    const std::string_view line = Trimmed(std::string_view(data, bytes));
    if (line.starts_with("HTTP/")) {
      // A new response (after a redirect or an interim 100): only the last one counts.
      transfer.statusLine = line;
      transfer.headers.clear();
    } else if (const std::size_t colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
      transfer.headers.emplace_back(Trimmed(line.substr(0, colon)), Trimmed(line.substr(colon + 1)));
    }
    // Ignored lines report their full size too, as a smaller number would make libcurl abort the
    // transfer.
    return bytes;
  }

  static curl_socket_t OnOpenLoopbackSocket(void* self, curlsocktype, curl_sockaddr* address) {
    auto& transfer = *static_cast<Transfer*>(self);
    if (!IsLoopbackSocketAddress(*address)) {
      // Kept for Finish, because libcurl itself would only report a failed connection.
      transfer.refusedAddress = SocketAddressText(*address);
      return CURL_SOCKET_BAD;
    }
    // Close-on-exec, so a program the game starts (a browser) holds no connection of ours.
    return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
  }
};

struct CurlHttpClient::State {
  CURLM* multi = nullptr;
  std::vector<std::unique_ptr<Transfer>> transfers;
};

CurlHttpClient::CurlHttpClient(AddressPolicy addressPolicy) : policy(addressPolicy), state(std::make_unique<State>()) {
  // Has to come before the first use of libcurl. If curl_multi_init then fails, multi stays null
  // and Get fails each request it would have started.
  InitCurlOnce();
  state->multi = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
  for (const auto& transfer : state->transfers) {
    if (auto request = transfer->request.lock()) {
      request->Fail("The request was cancelled as the HTTP client shut down: " + transfer->url);
    }
  }
  // Destroying the transfers detaches their handles from multi, so this must precede its cleanup.
  state->transfers.clear();
  if (state->multi != nullptr) curl_multi_cleanup(state->multi);
}

std::size_t CurlHttpClient::ActiveTransfers() const { return state->transfers.size(); }

// Judges the host only; the scheme is not looked at.
bool CurlHttpClient::IsLoopbackUrl(const std::string& url) {
  const UrlParts parts = ParseUrl(url);
  return parts.Valid && IsLoopbackHost(parts.Host);
}

std::shared_ptr<HttpRequest> CurlHttpClient::Get(const HttpGet& get) {
  // Each early exit below returns this request already failed, so the caller gets an object to ask
  // in every case and never a null pointer.
  auto request = std::make_shared<PendingHttpRequest>(get.Url);
  const UrlParts parts = ParseUrl(get.Url);
  if (!parts.Valid) {
    request->Fail("Not a valid address: " + get.Url);
    return request;
  }
  if (parts.Scheme != "http" && parts.Scheme != "https") {
    request->Fail("Only http and https addresses can be fetched: " + get.Url);
    return request;
  }
  // An early refusal from the text of the host alone; the socket callback set below repeats the
  // check on the real address.
  if (policy == AddressPolicy::LoopbackOnly && !IsLoopbackHost(parts.Host)) {
    request->Fail("Only addresses on this machine (127.0.0.0/8, [::1], localhost) may be fetched here: " + get.Url);
    return request;
  }
  if (state->multi == nullptr) {
    request->Fail("The HTTP client could not start: " + get.Url);
    return request;
  }

  auto transfer = std::make_unique<Transfer>(state->multi, request, get.Url);
  CURL* easy = curl_easy_init();
  if (easy == nullptr) {
    request->Fail("Cannot start a transfer: " + get.Url);
    return request;
  }
  transfer->easy = easy;
  Transfer* self = transfer.get();
  curl_easy_setopt(easy, CURLOPT_URL, get.Url.c_str());
  // Lets Poll get from a finished handle back to its Transfer.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, self);
  // The buffer must outlive the handle; it does, as the Transfer's destructor cleans up the handle
  // before its members go.
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, self->errorBuffer);
  // Keeps libcurl from using signals for timeouts, which is unsafe in a program with several
  // threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, MaxRedirects);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "Mergecamp/" MERGECAMP_VERSION);
  // Any encoding curl can decode; the cap below counts the decoded bytes.
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  // Stops a transfer early when the server declares too large a size; OnBody catches sizes that
  // are undeclared or grow in decoding.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MaxBodyBytes));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, self);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, self);
  if (get.TimeoutSeconds > 0) {
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(get.TimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(get.TimeoutSeconds));
  } else {
    // Without a timeout of its own a request is limited only while connecting; the download may
    // then take any length of time.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(ConnectTimeoutSeconds));
  }
  if (policy == AddressPolicy::LoopbackOnly) {
    // No proxy: it would carry the request off this machine. Every socket is checked, so a
    // host name or a redirect that leads elsewhere is refused when it connects.
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &Transfer::OnOpenLoopbackSocket);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, self);
  }
  if (curl_multi_add_handle(state->multi, easy) != CURLM_OK) {
    request->Fail("Cannot start a transfer: " + get.Url);
    return request;
  }
  // Set only after success, so that the destructor does not remove a handle that was never added.
  transfer->added = true;
  state->transfers.push_back(std::move(transfer));
  return request;
}

void CurlHttpClient::Poll() {
  auto& transfers = state->transfers;
  // A request nobody holds any more is not worth its bandwidth.
  std::erase_if(transfers, [](const std::unique_ptr<Transfer>& transfer) { return transfer->request.expired(); });
  if (transfers.empty()) return;

  int running = 0;
  // Does what can be done now and returns without waiting for the network.
  curl_multi_perform(state->multi, &running);
  int queued = 0;
  bool anyFinished = false;
  while (CURLMsg* message = curl_multi_info_read(state->multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    char* privateData = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &privateData);
    auto* transfer = reinterpret_cast<Transfer*>(privateData);
    if (transfer == nullptr) continue;
    Finish(*transfer, static_cast<int>(message->data.result));
    // Only marked here: erasing would remove the handle from multi while its messages are still
    // being read.
    transfer->finished = true;
    anyFinished = true;
  }
  if (anyFinished) {
    std::erase_if(transfers, [](const std::unique_ptr<Transfer>& transfer) { return transfer->finished; });
  }
}

// Picks the outcome from the most specific cause to the most general. An exceeded cap or a refused
// address also surfaces as a libcurl error, so both are tested before the plain error code.
void CurlHttpClient::Finish(Transfer& transfer, int result) {
  const auto code = static_cast<CURLcode>(result);
  const std::shared_ptr<PendingHttpRequest> request = transfer.request.lock();
  if (request == nullptr) return;
  long status = 0;
  curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
  const std::string& url = transfer.url;
  if (transfer.overCap || code == CURLE_FILESIZE_EXCEEDED) {
    request->Fail(BodyCapText() + ": " + url, status);
    return;
  }
  if (!transfer.refusedAddress.empty()) {
    request->Fail("Refused to connect to " + transfer.refusedAddress +
                      ": only addresses on this machine may be fetched here: " + url,
                  status);
    return;
  }
  if (code != CURLE_OK) {
    std::string why;
    long osError = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_OS_ERRNO, &osError);
    // For a failed connection the system's own message says more than libcurl's general text, so
    // it comes first, then the error buffer, then the text for the code.
    if (code == CURLE_COULDNT_CONNECT && osError != 0) {
      why = std::generic_category().message(static_cast<int>(osError));
    } else if (transfer.errorBuffer[0] != '\0') {
      why = Trimmed(transfer.errorBuffer);
    } else {
      why = curl_easy_strerror(code);
    }
    request->Fail(why + ": " + url, status);
    return;
  }
  // An answer outside 200 to 299 still completes with its headers and body; the status text goes
  // along as the reason.
  if (status < 200 || status >= 300) {
    std::string why = transfer.statusLine.empty() ? HttpStatusText(status) : transfer.statusLine;
    // "HTTP/1.1 404 Not Found" has three spaces and stays as it is; "HTTP/2 404" has one and gets
    // a phrase added.
    if (std::count(why.begin(), why.end(), ' ') < 2) {
      // No reason phrase (HTTP/2 sends none): add the usual one when there is one.
      const std::string usual = HttpStatusText(status);
      // The tail is cut from the space itself, so it brings its own separator.
      if (const std::size_t reason = usual.find(' ', 9); reason != std::string::npos) why += usual.substr(reason);
    }
    request->Complete(status, std::move(transfer.headers), std::move(transfer.body), std::move(why));
    return;
  }
  request->Complete(status, std::move(transfer.headers), std::move(transfer.body));
}

}  // namespace Engine
