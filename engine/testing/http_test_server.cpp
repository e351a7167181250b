/*
 * Serves canned HTTP or TLS replies on a loopback port to the test that owns the object. The
 * constructor binds, starts a listening thread and returns once the server runs. Requests arrive
 * on httplib's threads and pass through Dispatch, which records them and looks up a handler in the
 * route table. The mutex guards the table, the record and the stopping flag, so tests may add
 * routes and read counts meanwhile. Destruction raises the flag to wake waiting handlers, then
 * stops the server and joins the thread.
 */
#include "engine/testing/http_test_server.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace engine {

namespace {

// A fresh key and a certificate for 127.0.0.1 signed by that key alone;
// its PEM text goes to pem.
std::unique_ptr<httplib::Server> SelfSignedServer(std::string& pem) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  if (!key || !cert) throw std::runtime_error("HttpTestServer: cannot make a key");
  // The version field counts from zero: 2 means X.509 v3, the version that allows the extension
  // added below.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  // Validity starts an hour in the past, so a small clock difference does not make the certificate
  // "not yet valid".
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // Issuer equal to subject, signed with its own key: that makes it self-signed.
  X509_set_issuer_name(cert, name);
  // Clients that verify the host match an IP address against this extension, not against the CN.
  if (X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, "IP:127.0.0.1")) {
    X509_add_ext(cert, san, -1);
    X509_EXTENSION_free(san);
  }
  X509_sign(cert, key, EVP_sha256());
  if (BIO* bio = BIO_new(BIO_s_mem())) {
    PEM_write_bio_X509(bio, cert);
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    // data points into the BIO's own buffer, so the text is copied before BIO_free.
    pem.assign(data, static_cast<size_t>(n));
    BIO_free(bio);
  }
  auto server = std::make_unique<httplib::SSLServer>(cert, key);  // keeps its own references
  X509_free(cert);
  EVP_PKEY_free(key);
  if (!server->is_valid()) throw std::runtime_error("HttpTestServer: TLS set-up failed");
  return server;
}

// Requests to the test server must never go through a proxy of the machine.
void BypassProxiesForLoopback() {
  for (const char* var : {"no_proxy", "NO_PROXY"}) {
    const char* cur = std::getenv(var);
    std::string v = cur ? cur : "";
    if (v.find("127.0.0.1") != std::string::npos) continue;
    setenv(var, (v.empty() ? "127.0.0.1" : v + ",127.0.0.1").c_str(), 1);
  }
}

}  // namespace

HttpTestServer::HttpTestServer(Scheme scheme) : scheme_(scheme) {
  BypassProxiesForLoopback();
  server_ =
      scheme == Scheme::HttpsSelfSigned ? SelfSignedServer(pem_) : std::make_unique<httplib::Server>();
  // One catch-all route per method: httplib reads the request body before
  // calling it, and our own table can then change while the server runs.
  auto dispatch = [this](const httplib::Request& req, httplib::Response& res) {
    Dispatch(req, res);
  };
  server_->Get(".*", dispatch);
  server_->Post(".*", dispatch);
  server_->Put(".*", dispatch);
  server_->Delete(".*", dispatch);
  server_->Patch(".*", dispatch);
  // One request per connection: a kept-alive connection would hold up
  // stop() until its idle timeout, and tests must end fast.
  server_->set_keep_alive_max_count(1);
  // Binding happens before the thread starts, so port_ is final by the time a handler or Url()
  // reads it.
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("HttpTestServer: cannot bind 127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() does nothing to a server that is not running yet, so a server
  // destroyed at once would otherwise leave its thread listening for ever.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::microseconds(200));
}

HttpTestServer::~HttpTestServer() {
  {
    // Set under the mutex the waiters use; otherwise a handler between checking the flag and going
    // to sleep could miss the notification.
    std::lock_guard<std::mutex> l(mu_);
    stopping_ = true;
  }
  stopCv_.notify_all();
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string HttpTestServer::Url(const std::string& path) const {
  const char* prefix = scheme_ == Scheme::Http ? "http" : "https";
  return std::string(prefix) + "://127.0.0.1:" + std::to_string(port_) + path;
}

void HttpTestServer::Route(const std::string& method, const std::string& path, Handler h) {
  std::lock_guard<std::mutex> l(mu_);
  routes_[{method, path}] = std::move(h);
}

void HttpTestServer::Dispatch(const httplib::Request& req, httplib::Response& res) {
  Handler h;
  {
    // The handler is copied out and run without the lock: Hang and SleepUnlessStopping lock mu_
    // themselves and would deadlock, and a slow handler would block the other requests.
    std::lock_guard<std::mutex> l(mu_);
    requests_.push_back({req.method, req.path, req.body, req.headers, req.params});
    auto it = routes_.find({req.method, req.path});
    if (it != routes_.end()) h = it->second;
  }
  if (!h) {
    res.status = 404;
    res.set_content("no route", "text/plain");
    return;
  }
  h(req, res);
}

void HttpTestServer::Text(const std::string& path, std::string body, int status,
                          std::string contentType) {
  Get(path, [body = std::move(body), status, contentType = std::move(contentType)](
                const httplib::Request&, httplib::Response& res) {
    res.status = status;
    res.set_content(body, contentType);
  });
}

void HttpTestServer::Hang(const std::string& path) {
  Get(path, [this](const httplib::Request&, httplib::Response& res) {
    // The wait releases mu_, so other requests are still served while this one hangs.
    std::unique_lock<std::mutex> l(mu_);
    stopCv_.wait(l, [this] { return stopping_; });
    res.status = 503;
  });
}

void HttpTestServer::CloseMidBody(const std::string& path, size_t announced, size_t sent) {
  Get(path, [announced, sent](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(announced, "application/octet-stream",
                             [sent](size_t offset, size_t, httplib::DataSink& sink) {
                               // With announced 100 and sent 10, the first call has offset 0 and
                               // writes 10 bytes; the next has offset 10 and returns false, 90
                               // bytes short.
                               if (offset >= sent) return false;  // drops the connection
                               std::string chunk(sent - offset, 'x');
                               sink.write(chunk.data(), chunk.size());
                               return true;
                             });
  });
}

void HttpTestServer::Redirect(const std::string& path, const std::string& toPath, int status) {
  Get(path, [this, toPath, status](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(Url(toPath), status);
  });
}

bool HttpTestServer::SleepUnlessStopping(double seconds) {
  std::unique_lock<std::mutex> l(mu_);
  // wait_for returns the predicate's value, hence the negation: true after the full time, false
  // once stopping.
  return !stopCv_.wait_for(l, std::chrono::duration<double>(seconds), [this] { return stopping_; });
}

int HttpTestServer::Hits(const std::string& path) const {
  std::lock_guard<std::mutex> l(mu_);
  int n = 0;
  // Counts every method, and requests answered 404 too, since Dispatch records before it looks up
  // the route.
  for (auto& r : requests_) n += r.path == path ? 1 : 0;
  return n;
}

std::vector<HttpTestServer::Recorded> HttpTestServer::Requests() const {
  std::lock_guard<std::mutex> l(mu_);
  return requests_;
}

}  // namespace engine
