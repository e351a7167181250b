// Non-blocking HTTP(S) requests, pumped once per frame on the main thread.
//
//   HttpRequest req;
//   req.url = "https://example.invalid/api/info";
//   req.timeoutSeconds = 60;
//   Http::Send(std::move(req), [](const HttpResponse& r) {
//     if (!r.Ok()) { Log::Error(r.error); return; }
//     std::string date = r.headers.Get("Date");   // any spelling: "date", "DATE"
//   });
//
// Send returns at once; the transfer advances during stage 10 of each frame
// (the platform pump) and the callback runs there, on the main thread, in
// the frame after the transfer finished - never inside Send, even when the
// request fails straight away. Each callback runs exactly once unless the
// request is cancelled first.
//
// A response is a failure (error not empty) when the network failed (the
// error is libcurl's text), the status is 400 or above (the error is the
// status line, such as "HTTP/1.1 404 Not Found"; body and headers are still
// filled in), the body outgrew its cap, or the network is switched off.
//
// Main thread only: call Send, Cancel and the pumps from the thread that
// runs the frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Post, Put, Delete };
std::string_view EnumName(HttpMethod m);

// Header fields in arrival order with their original spelling; lookups
// ignore case, since HTTP/2 sends every name in lower case.
class HttpHeaders {
 public:
  using Field = std::pair<std::string, std::string>;

  // Appends a field (repeated names are kept).
  void Add(std::string name, std::string value);
  // Replaces every field of that name with one.
  void Set(const std::string& name, std::string value);
  void Remove(std::string_view name);
  // First field of that name, or nullptr.
  const std::string* Find(std::string_view name) const;
  std::string Get(std::string_view name, std::string_view absent = "") const;
  bool Has(std::string_view name) const { return Find(name) != nullptr; }

  const std::vector<Field>& Fields() const { return fields_; }
  size_t Size() const { return fields_.size(); }
  bool Empty() const { return fields_.empty(); }
  auto begin() const { return fields_.begin(); }
  auto end() const { return fields_.end(); }
  void Clear() { fields_.clear(); }

 private:
  std::vector<Field> fields_;
};

struct HttpRequest {
  static constexpr size_t kDefaultMaxBodyBytes = 8u * 1024u * 1024u;

  HttpMethod method = HttpMethod::Get;
  std::string url;
  HttpHeaders headers;
  std::string body;           // sent as raw bytes for POST and PUT (and DELETE when not empty)
  double timeoutSeconds = 0;  // whole transfer; 0 or less: no limit
  size_t maxBodyBytes = kDefaultMaxBodyBytes;  // a larger response body is a failure
  int maxRedirects = 5;                        // 0: redirects are not followed; an https
                                               // request follows https redirects only
};

struct HttpResponse {
  int status = 0;          // 0 when no response arrived
  std::string statusLine;  // "HTTP/1.1 200 OK", "HTTP/2 200"
  HttpHeaders headers;     // of the final response (after redirects)
  std::string body;        // raw bytes
  std::string url;         // the final URL after redirects
  std::string error;       // empty on success

  bool Ok() const { return error.empty(); }
};

using HttpRequestId = uint64_t;  // 0 is never a valid id
using HttpCallback = std::function<void(const HttpResponse&)>;

class Http {
 public:
  // Starts a request; the callback may be empty.
  static HttpRequestId Send(HttpRequest request, HttpCallback done);
  static HttpRequestId Get(const std::string& url, HttpCallback done, double timeoutSeconds = 0,
                           HttpHeaders headers = {});
  static HttpRequestId Post(const std::string& url, std::string body, HttpCallback done,
                            double timeoutSeconds = 0, HttpHeaders headers = {});

  // Stops a request; its callback will not run. False when the id is not
  // (or no longer) waiting for its callback.
  static bool Cancel(HttpRequestId id);
  // Cancels everything (tests, shutdown).
  static void CancelAll();
  // Requests whose callback has not run yet.
  static size_t Pending();

  // Advances transfers and runs the callbacks of finished ones. The platform
  // pump calls it each frame; nothing else needs to.
  static void Pump();
  // Pumps (waiting on the sockets in between) until nothing is pending or
  // timeoutSec passed; true when idle. For tests and tools, not for frames.
  static bool PumpUntilIdle(double timeoutSec);

  // Whether requests may reach the network. A setting (on by default) that
  // tests switch off; while off, new requests fail with kUnreachableText.
  static bool IsNetworkReachable();
  static void SetNetworkReachable(bool reachable);

  // --- run recording ---
  // Sees every response just before its callback runs (the run recorder).
  using DeliveryObserver = std::function<void(HttpRequestId, const HttpResponse&)>;
  static void SetDeliveryObserver(DeliveryObserver observer);
  // While holding, requests never reach the network: each waits until a
  // replay hands it the recorded response, whose callback then runs at the
  // next pump.
  static void HoldForReplay(bool hold);
  // False when no held request has that id.
  static bool DeliverRecorded(HttpRequestId id, HttpResponse response);
  // The id the next request will get.
  static HttpRequestId NextId();

  static constexpr const char* kUnreachableText = "Network is not reachable";

  // Certificates (PEM) trusted for later requests instead of the system's
  // authorities, for a server of one's own (tests); "" returns to them.
  static void TrustCertificates(std::string pem);
};

}  // namespace engine
