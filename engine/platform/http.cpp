#include "engine/platform/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <map>
#include <memory>

#include "engine/core/log.h"
#include "engine/platform/install.h"
#include "engine/platform/platform.h"

namespace engine {

std::string_view EnumName(HttpMethod m) {
  switch (m) {
    case HttpMethod::Get:
      return "Get";
    case HttpMethod::Post:
      return "Post";
    case HttpMethod::Put:
      return "Put";
    case HttpMethod::Delete:
      return "Delete";
  }
  // Reached only by a value outside the enum, such as one made by a cast.
  return "Get";
}

// ---- headers ----

namespace {
// Header names ignore case, so "Content-Type" matches "content-type". Folding only A to Z by hand
// keeps the result independent of the locale.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Returns a view into the input, so the source text must outlive it. Line endings are cut only at
// the back, where libcurl leaves them on header lines.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}
}  // namespace

// Keeps earlier fields of the same name, since a header may be repeated; lookups then return the
// first.
void HttpHeaders::Add(std::string name, std::string value) {
  fields_.emplace_back(std::move(name), std::move(value));
}

// Drops every field of that name, whatever its case, so exactly one remains, at the end of the
// list.
void HttpHeaders::Set(const std::string& name, std::string value) {
  Remove(name);
  Add(name, std::move(value));
}

void HttpHeaders::Remove(std::string_view name) {
  fields_.erase(std::remove_if(fields_.begin(), fields_.end(),
                               [&](const Field& f) { return SameName(f.first, name); }),
                fields_.end());
}

// The pointer leads into the field list, so adding or removing fields can invalidate it.
const std::string* HttpHeaders::Find(std::string_view name) const {
  for (auto& f : fields_)
    if (SameName(f.first, name)) return &f.second;
  return nullptr;
}

// A field that is present but empty gives an empty string, not the fallback.
std::string HttpHeaders::Get(std::string_view name, std::string_view absent) const {
  const std::string* v = Find(name);
  return v ? *v : std::string(absent);
}

// ---- transfers ----

namespace {

// libcurl keeps raw pointers to this object and its error buffer, so it must stay at one address.
// That is why the containers hold it by unique_ptr: moving between them moves only the pointer.
struct Transfer {
  HttpRequestId id = 0;
  HttpRequest request;
  HttpCallback done;
  HttpResponse response;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  bool overCap = false;
  // Also set just before the callback runs, so it really means "no callback is owed any more".
  bool cancelled = false;

  // The easy handle goes first because it still refers to the header list. It must already be out
  // of the multi handle by then.
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headerList) curl_slist_free_all(headerList);
  }
};

struct State {
  State() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi = curl_multi_init();
  }
  // The order matters: transfers leave the multi handle, then their easy handles are freed by the
  // clears, then the multi handle goes, and libcurl's global state last.
  ~State() {
    for (auto& [id, t] : running) curl_multi_remove_handle(multi, t->easy);
    running.clear();
    ready.clear();
    curl_multi_cleanup(multi);
    curl_global_cleanup();
  }

  CURLM* multi = nullptr;
  std::map<HttpRequestId, std::unique_ptr<Transfer>> running;
  std::vector<std::unique_ptr<Transfer>> ready;                  // finished, callback not yet run
  std::vector<std::unique_ptr<Transfer>>* delivering = nullptr;  // the batch being called back
  std::map<HttpRequestId, std::unique_ptr<Transfer>> held;  // replaying: waiting for the recorded answer
  HttpRequestId nextId = 1;
  bool reachable = true;
  bool holding = false;
  Http::DeliveryObserver observer;
  bool pumping = false;
  std::string trusted;  // PEM certificates trusted instead of the system's
};

State& S() {
  static State s;
  return s;
}

// The first Send hooks Pump into the platform's pump; later calls do nothing, so it is not
// registered twice.
void EnsurePumpRegistered() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  AddPlatformPump([] { Http::Pump(); });
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  // With a cap of 10 and 8 bytes stored, a chunk of 3 makes 11 and is refused, while a chunk of 2
  // fits exactly. The flag lets Finish report the limit instead of libcurl's general write error.
  if (t->response.body.size() + n > t->request.maxBodyBytes) {
    t->overCap = true;
    return 0;  // anything short of n aborts the transfer
  }
  t->response.body.append(data, n);
  return n;
}

// Called by libcurl once per header line. Lines without a name before a colon, such as the blank
// line that ends the headers, are skipped. The split is at the first colon, so values may contain
// more of them.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  std::string_view line = Trim(std::string_view(data, n));
  if (line.rfind("HTTP/", 0) == 0) {
    // Each response of a redirect chain (and any 100 Continue) starts over,
    // so the caller sees the final response's fields only.
    t->response.statusLine = std::string(line);
    t->response.headers.Clear();
  } else if (auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
    t->response.headers.Add(std::string(Trim(line.substr(0, colon))),
                            std::string(Trim(line.substr(colon + 1))));
  }
  return n;
}

bool HasLineBreak(const std::string& s) {
  return s.find_first_of("\r\n") != std::string::npos;
}

std::string OverCapText(size_t cap) {
  return "Response body is larger than the limit of " + std::to_string(cap) + " bytes";
}

// Fills in the easy handle; returns an error text when the request cannot be sent.
bool IsHttps(const std::string& url) {
  static const char kScheme[] = "https:";
  if (url.size() < sizeof kScheme - 1) return false;
  for (size_t i = 0; i + 1 < sizeof kScheme; ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
  return true;
}

std::string Prepare(Transfer& t) {
  const HttpRequest& r = t.request;
  for (auto& [name, value] : r.headers) {
    // A line break would let a value start a header (or a request) of its own.
    if (name.empty() || HasLineBreak(name) || HasLineBreak(value) ||
        name.find(':') != std::string::npos)
      return "Invalid request header \"" + name + "\"";
  }
  t.easy = curl_easy_init();
  if (!t.easy) return "Cannot create an HTTP transfer";
  CURL* e = t.easy;
  curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
  curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // A request made over TLS never continues in the clear.
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, IsHttps(r.url) ? "https" : "http,https");
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!S().trusted.empty()) {
    curl_blob ca{S().trusted.data(), S().trusted.size(), CURL_BLOB_COPY};
    curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &ca);
  }
  if (r.maxRedirects > 0) {
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(r.maxRedirects));
  }
  if (r.timeoutSeconds > 0) {
    long ms = std::max(1L, static_cast<long>(r.timeoutSeconds * 1000.0));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, ms);
  }
  // Refuses early when the server announces a larger body; OnBody catches the rest.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBodyBytes));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
  std::string agent = "transport3d/" + Platform::AppVersion();
  curl_easy_setopt(e, CURLOPT_USERAGENT, agent.c_str());  // copied by libcurl

  const bool sendsBody = r.method == HttpMethod::Post || r.method == HttpMethod::Put ||
                         (r.method == HttpMethod::Delete && !r.body.empty());
  if (sendsBody) {
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());  // t owns the bytes until the end
  }
  if (r.method == HttpMethod::Put) curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "PUT");
  if (r.method == HttpMethod::Delete) curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "DELETE");

  for (auto& [name, value] : r.headers) {
    // "Name;" is libcurl's spelling of a field with an empty value ("Name:" would drop it).
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    t.headerList = curl_slist_append(t.headerList, line.c_str());
  }
  // Without this a larger body first waits for the server's 100 Continue.
  if (sendsBody && !r.headers.Has("Expect"))
    t.headerList = curl_slist_append(t.headerList, "Expect:");
  if (t.headerList) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);
  return "";
}

// Needs the easy handle alive, as status and final address are read from it. The status stays 0
// when no response arrived.
void Finish(Transfer& t, CURLcode code) {
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  t.response.status = static_cast<int>(status);
  char* url = nullptr;
  if (curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url)
    t.response.url = url;
  // Tested before the general error, because a body cut off by OnBody also arrives here as a
  // failed transfer.
  if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
    t.response.error = OverCapText(t.request.maxBodyBytes);
  } else if (code != CURLE_OK) {
    // The buffer usually holds more detail than the fixed text for the code, but it can be empty.
    t.response.error = t.errorBuffer[0] ? std::string(t.errorBuffer) : curl_easy_strerror(code);
  } else if (status >= 400) {
    // The body is kept along with the error, so callers can still read what the server sent with a
    // 404.
    t.response.error =
        t.response.statusLine.empty() ? "HTTP " + std::to_string(status) : t.response.statusLine;
  }
}

// Only queues the failure, so the caller has its id from Send before the callback runs.
void FailLater(std::unique_ptr<Transfer> t, std::string error) {
  t->response.error = std::move(error);
  t->response.url = t->request.url;
  S().ready.push_back(std::move(t));
}

void CollectFinished() {
  State& s = S();
  int left = 0;
  while (CURLMsg* m = curl_multi_info_read(s.multi, &left)) {
    if (m->msg != CURLMSG_DONE) continue;
    Transfer* raw = nullptr;
    curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&raw));
    // Copied before the handle is removed, because removal makes libcurl's message invalid.
    CURLcode code = m->data.result;
    curl_multi_remove_handle(s.multi, m->easy_handle);
    if (!raw) continue;
    auto it = s.running.find(raw->id);
    if (it == s.running.end()) continue;
    // Ownership is taken out before the erase, which would otherwise destroy the transfer while it
    // is still needed.
    std::unique_ptr<Transfer> t = std::move(it->second);
    s.running.erase(it);
    Finish(*t, code);
    s.ready.push_back(std::move(t));
  }
}

// A query may carry a user's token; the log names the address without it.
std::string WithoutQuery(const std::string& url) {
  const size_t q = url.find_first_of("?#");
  return q == std::string::npos ? url : url.substr(0, q) + "?…";
}

}  // namespace

// ---- Http ----

HttpRequestId Http::Send(HttpRequest request, HttpCallback done) {
  EnsurePumpRegistered();
  State& s = S();
  auto t = std::make_unique<Transfer>();
  t->id = s.nextId++;
  t->request = std::move(request);
  t->done = std::move(done);
  const HttpRequestId id = t->id;
  if (s.holding) {
    s.held[id] = std::move(t);
    return id;
  }
  if (!s.reachable) {
    FailLater(std::move(t), kUnreachableText);
    return id;
  }
  if (std::string err = Prepare(*t); !err.empty()) {
    FailLater(std::move(t), std::move(err));
    return id;
  }
  if (CURLMcode mc = curl_multi_add_handle(s.multi, t->easy); mc != CURLM_OK) {
    FailLater(std::move(t), curl_multi_strerror(mc));
    return id;
  }
  s.running[id] = std::move(t);
  return id;
}

HttpRequestId Http::Get(const std::string& url, HttpCallback done, double timeoutSeconds,
                        HttpHeaders headers) {
  HttpRequest r;
  r.url = url;
  r.timeoutSeconds = timeoutSeconds;
  r.headers = std::move(headers);
  return Send(std::move(r), std::move(done));
}

HttpRequestId Http::Post(const std::string& url, std::string body, HttpCallback done,
                         double timeoutSeconds, HttpHeaders headers) {
  HttpRequest r;
  r.method = HttpMethod::Post;
  r.url = url;
  r.body = std::move(body);
  r.timeoutSeconds = timeoutSeconds;
  r.headers = std::move(headers);
  return Send(std::move(r), std::move(done));
}

bool Http::Cancel(HttpRequestId id) {
  State& s = S();
  if (s.held.erase(id)) return true;
  if (auto it = s.running.find(id); it != s.running.end()) {
    curl_multi_remove_handle(s.multi, it->second->easy);
    s.running.erase(it);
    return true;
  }
  auto match = [id](const std::unique_ptr<Transfer>& t) { return t && t->id == id; };
  if (auto it = std::find_if(s.ready.begin(), s.ready.end(), match); it != s.ready.end()) {
    s.ready.erase(it);
    return true;
  }
  if (s.delivering) {
    auto it = std::find_if(s.delivering->begin(), s.delivering->end(), match);
    if (it != s.delivering->end() && !(*it)->cancelled) {
      (*it)->cancelled = true;
      return true;
    }
  }
  return false;
}

void Http::CancelAll() {
  State& s = S();
  for (auto& [id, t] : s.running) curl_multi_remove_handle(s.multi, t->easy);
  s.running.clear();
  s.ready.clear();
  s.held.clear();
  if (s.delivering)
    for (auto& t : *s.delivering) t->cancelled = true;
}

size_t Http::Pending() {
  State& s = S();
  size_t n = s.running.size() + s.ready.size() + s.held.size();
  if (s.delivering)
    for (auto& t : *s.delivering) n += t->cancelled ? 0 : 1;
  return n;
}

void Http::Pump() {
  State& s = S();
  // A callback that pumps again would run its siblings out of order.
  if (s.pumping) return;
  s.pumping = true;
  if (!s.running.empty()) {
    int still = 0;
    curl_multi_perform(s.multi, &still);
    CollectFinished();
  }
  std::vector<std::unique_ptr<Transfer>> batch;
  batch.swap(s.ready);
  s.delivering = &batch;
  for (auto& t : batch) {
    if (t->cancelled) continue;
    // Counted as delivered before the call, so the callback sees itself done.
    t->cancelled = true;
    if (s.observer) s.observer(t->id, t->response);
    if (!t->done) continue;
    try {
      t->done(t->response);
    } catch (const std::exception& e) {
      Log::Error("HTTP callback for \"" + WithoutQuery(t->request.url) + "\" failed: " + e.what());
    } catch (...) {
      Log::Error("HTTP callback for \"" + WithoutQuery(t->request.url) + "\" failed: unknown exception");
    }
  }
  s.delivering = nullptr;
  s.pumping = false;
}

void Http::SetDeliveryObserver(DeliveryObserver observer) { S().observer = std::move(observer); }

void Http::HoldForReplay(bool hold) {
  EnsurePumpRegistered();
  S().holding = hold;
  if (!hold) S().held.clear();
}

bool Http::DeliverRecorded(HttpRequestId id, HttpResponse response) {
  State& s = S();
  auto it = s.held.find(id);
  if (it == s.held.end()) return false;
  it->second->response = std::move(response);
  s.ready.push_back(std::move(it->second));
  s.held.erase(it);
  return true;
}

HttpRequestId Http::NextId() { return S().nextId; }

// Pumps at least once, even with a timeout of 0 or less.
bool Http::PumpUntilIdle(double timeoutSec) {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(std::max(0.0, timeoutSec)));
  State& s = S();
  for (;;) {
    Pump();
    if (Pending() == 0) return true;
    auto now = Clock::now();
    if (now >= end) return false;
    // Callbacks are already due, so waiting on the network would only delay them.
    if (!s.ready.empty()) continue;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
    // With 200 ms left it waits at most 50; with under a millisecond left it waits 1 instead of
    // spinning.
    int wait = static_cast<int>(std::clamp<long long>(left, 1, 50));
    curl_multi_poll(s.multi, nullptr, 0, wait, nullptr);
  }
}

bool Http::IsNetworkReachable() {
  return S().reachable;
}
// Only sets a flag that Send reads; transfers already running carry on.
void Http::SetNetworkReachable(bool reachable) {
  S().reachable = reachable;
}

void Http::TrustCertificates(std::string pem) { S().trusted = std::move(pem); }

}  // namespace engine
