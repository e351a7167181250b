// Response records: ZRsp (the SDK protocol's ret/error/result, "ok" means
// success) and KTRApiResponse (an HTTP answer of the publisher platform,
// status 200 means success, the body parsed only then).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "sdk/core/zjson.h"

namespace Kestro {

// The HTTP client's answers (filled by the network services).
struct HttpGetSuccessResult {
  std::string Data;
  std::map<std::string, std::string> Header;
  int64_t StatusCode = 0;
  HttpGetSuccessResult() = default;
  HttpGetSuccessResult(std::string data, std::map<std::string, std::string> header,
                       int64_t statusCode)
      : Data(std::move(data)), Header(std::move(header)), StatusCode(statusCode) {}
};

struct HttpPostSuccessResult {
  std::string Data;
  std::map<std::string, std::string> Header;
  int64_t StateCode = 0;
  HttpPostSuccessResult() = default;
  HttpPostSuccessResult(std::string data, std::map<std::string, std::string> header,
                        int64_t stateCode)
      : Data(std::move(data)), Header(std::move(header)), StateCode(stateCode) {}
};

// ZRsp<> is the plain record; ZRsp<T> adds `result`.
template <class T = void>
struct ZRsp;

template <>
struct ZRsp<void> {
  std::string ret;
  std::string error;
  virtual ~ZRsp() = default;
  // Case-sensitive: "OK" and "ok " are failures.
  bool IsOK() const { return ret == "ok"; }
};

// `result` is empty until a reply carries one (records may name themselves
// as T, as the SDK's own replies do).
template <class T>
struct ZRsp : ZRsp<void> {
  std::shared_ptr<T> result;
};

inline void to_json(ZNode& j, const ZRsp<void>& r) {
  j = ZNode{{"ret", r.ret}, {"error", r.error}};
}
inline void from_json(const ZNode& j, ZRsp<void>& r) {
  if (!j.is_object()) throw ZJsonError("ZJson: expected a JSON object");
  r.ret = j.value("ret", std::string());
  r.error = j.value("error", std::string());
}
template <class T>
void to_json(ZNode& j, const ZRsp<T>& r) {
  to_json(j, static_cast<const ZRsp<void>&>(r));
  if (r.result)
    j["result"] = *r.result;
  else
    j["result"] = nullptr;
}
template <class T>
void from_json(const ZNode& j, ZRsp<T>& r) {
  from_json(j, static_cast<ZRsp<void>&>(r));
  if (j.contains("result") && !j["result"].is_null())
    r.result = std::make_shared<T>(j["result"].template get<T>());
}

// KTRApiResponse<> wraps the HTTP answer; KTRApiResponse<T> adds the parsed `Body`.
template <class T = void>
class KTRApiResponse;

template <>
class KTRApiResponse<void> {
 public:
  HttpPostSuccessResult HttpResponse;

  KTRApiResponse() = default;
  explicit KTRApiResponse(HttpPostSuccessResult result) : HttpResponse(std::move(result)) {}
  virtual ~KTRApiResponse() = default;

  const std::string& BodyString() const { return HttpResponse.Data; }
  int64_t StateCode() const { return HttpResponse.StateCode; }
  bool IsSuccess() const { return StateCode() == 200; }
  template <class T>
  T ReadBodyAs() const {
    return ZJson::FromJson<T>(BodyString());
  }
  template <class T>
  KTRApiResponse<T> ToResponse() const {
    return KTRApiResponse<T>(HttpResponse);
  }
};

template <class T>
class KTRApiResponse : public KTRApiResponse<void> {
 public:
  T Body{};
  // A failed request never fails the parse: the body is read only on 200.
  explicit KTRApiResponse(HttpPostSuccessResult result) : KTRApiResponse<void>(std::move(result)) {
    if (IsSuccess()) Body = this->template ReadBodyAs<T>();
  }
};

// The parameter builders of channel code derive from this.
template <class T>
class Builder {
 public:
  virtual ~Builder() = default;
  virtual T builder() = 0;
};

}  // namespace Kestro
