// A real HTTP server on 127.0.0.1 with an ephemeral port, for network tests.
// It listens from construction until destruction; routes may be added at
// any time (they are looked up under a lock).
//
//   HttpTestServer server;
//   server.Get("/info", [](const httplib::Request&, httplib::Response& res) {
//     res.set_header("Date", "Wed, 23 Dec 2026 06:00:00 GMT");
//     res.set_content("1.2.3.4|1700000000.5", "text/plain");
//   });
//   server.Hang("/slow");              // accepts, then never answers
//   Http::Get(server.Url("/info"), ...);
//   EXPECT_EQ(server.Hits("/info"), 1);
//
// Unknown paths answer 404. Every request is recorded (Requests()).
// HttpTestServer(HttpTestServer::Scheme::HttpsSelfSigned) speaks TLS with a
// certificate made on the spot, which no client may trust.
#pragma once

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class HttpTestServer {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

  struct Recorded {
    std::string method, path, body;
    httplib::Headers headers;  // case-insensitive multimap
    httplib::Params params;    // query parameters
  };

  enum class Scheme { Http, HttpsSelfSigned };

  explicit HttpTestServer(Scheme scheme = Scheme::Http);
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  int Port() const { return port_; }
  // The TLS server's certificate (PEM), for a client that is to trust it.
  const std::string& CertificatePem() const { return pem_; }
  // "http://127.0.0.1:<port>" (or https) followed by path.
  std::string Url(const std::string& path = "/") const;

  // Routes by method and exact path (without the query); a later route for
  // the same method and path replaces the earlier one.
  void Get(const std::string& path, Handler h) { Route("GET", path, std::move(h)); }
  void Post(const std::string& path, Handler h) { Route("POST", path, std::move(h)); }
  void Put(const std::string& path, Handler h) { Route("PUT", path, std::move(h)); }
  void Delete(const std::string& path, Handler h) { Route("DELETE", path, std::move(h)); }
  void Route(const std::string& method, const std::string& path, Handler h);

  // Canned behaviours (GET).
  void Text(const std::string& path, std::string body, int status = 200,
            std::string contentType = "text/plain");
  void Hang(const std::string& path);  // holds the request until the server goes
  // Announces `announced` body bytes, sends `sent` of them, then drops the connection.
  void CloseMidBody(const std::string& path, size_t announced, size_t sent);
  void Redirect(const std::string& path, const std::string& toPath, int status = 302);

  // Sleeps up to seconds; returns early (false) when the server is going away.
  // For handlers that answer late.
  bool SleepUnlessStopping(double seconds);

  int Hits(const std::string& path) const;
  std::vector<Recorded> Requests() const;

 private:
  void Dispatch(const httplib::Request& req, httplib::Response& res);

  std::unique_ptr<httplib::Server> server_;
  Scheme scheme_;
  std::string pem_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mu_;
  std::condition_variable stopCv_;
  bool stopping_ = false;
  std::map<std::pair<std::string, std::string>, Handler> routes_;
  std::vector<Recorded> requests_;
};

}  // namespace engine
