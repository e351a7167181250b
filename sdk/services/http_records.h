// The shapes that travel through the SDK's HTTP client and the channel
// hooks that add a user's authentication to archive requests.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "sdk/core/zrsp.h"

namespace Kestro {

// Request headers; "none" (nullopt) and an empty map both send no extra headers.
using HttpHeaderMap = std::map<std::string, std::string>;
using HttpGetSuccess = std::function<void(HttpGetSuccessResult)>;
using HttpPostSuccess = std::function<void(HttpPostSuccessResult)>;
using HttpFail = std::function<void(std::string)>;

// Channel code supplies these; they add the user's credentials.
using ApiGetDelegate =
    std::function<void(const std::string& url, HttpGetSuccess success, HttpFail fail)>;
using ApiPostDelegate = std::function<void(const std::string& url, const std::string& body,
                                           HttpPostSuccess success, HttpFail fail)>;

// Capabilities a channel implementation may offer on its own.
class IHttpGet {
 public:
  virtual ~IHttpGet() = default;
  virtual void HttpGet(const std::string& url, HttpGetSuccess success, HttpFail fail,
                       const std::optional<HttpHeaderMap>& header = std::nullopt,
                       int32_t timeOut = 60) = 0;
};
class IHttpPost {
 public:
  virtual ~IHttpPost() = default;
  virtual void HttpPost(const std::string& url, const std::string& data, HttpPostSuccess success,
                        HttpFail fail, const std::optional<HttpHeaderMap>& header = std::nullopt,
                        int32_t timeOut = 60) = 0;
};
class IToHttpPostJson {
 public:
  virtual ~IToHttpPostJson() = default;
  virtual std::string ToHttpPostJson() = 0;
};

// Replies of the mini-game HTTP bridge (no channel of this build sends them).
struct HttpGetRspSuccessResult {
  std::string data;
  std::map<std::string, std::string> header;
  int64_t statusCode = 0;
};
struct HttpGetRspErrResult {
  std::string errMsg;
  int64_t errno_ = 0;  // "errno" on the wire; the C library owns the plain name
};
struct HttpGetRsp {
  bool success = false;
  HttpGetRspSuccessResult successResult;
  HttpGetRspErrResult errResult;
};
struct HttpPostRspSuccessData {
  std::string data;
  std::map<std::string, std::string> header;
  int64_t statusCode = 0;
};
struct HttpPostRspErrData {
  std::string errMsg;
  int64_t errno_ = 0;
};
struct HttpPostRsp {
  bool success = false;
  HttpPostRspSuccessData succesResult;
  HttpPostRspErrData errResult;
};

// "errno" is a C library macro, so the error records map that member by hand.
inline void to_json(ZNode& j, const HttpGetRspErrResult& e) {
  j = ZNode{{"errMsg", e.errMsg}, {"errno", e.errno_}};
}
inline void from_json(const ZNode& j, HttpGetRspErrResult& e) {
  if (!j.is_object()) throw ZJsonError("ZJson: expected a JSON object");
  e.errMsg = j.value("errMsg", std::string());
  zjson_detail::Read(j, "errno", e.errno_, int64_t{0});
}
inline void to_json(ZNode& j, const HttpPostRspErrData& e) {
  j = ZNode{{"errMsg", e.errMsg}, {"errno", e.errno_}};
}
inline void from_json(const ZNode& j, HttpPostRspErrData& e) {
  if (!j.is_object()) throw ZJsonError("ZJson: expected a JSON object");
  e.errMsg = j.value("errMsg", std::string());
  zjson_detail::Read(j, "errno", e.errno_, int64_t{0});
}

KESTRO_JSON_RECORD(HttpGetRspSuccessResult, data, header, statusCode)
KESTRO_JSON_RECORD(HttpGetRsp, success, successResult, errResult)
KESTRO_JSON_RECORD(HttpPostRspSuccessData, data, header, statusCode)
KESTRO_JSON_RECORD(HttpPostRsp, success, succesResult, errResult)

}  // namespace Kestro
