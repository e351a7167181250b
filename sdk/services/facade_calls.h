// The few operations of the facade that the services call back up: the
// archive and server-time requests go through the facade's HttpGet/HttpPost
// (so a channel implementation that offers its own HTTP is used) and the
// archive's "log in first" notice through its toast. The facade sits above
// this folder, so it installs these when it is part of the program; a
// program without it gets a failed request and no toast.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "sdk/services/http_records.h"

namespace Kestro {

struct FacadeCalls {
  using GetCall = std::function<void(const std::string& url, HttpGetSuccess, HttpFail,
                                     const std::optional<HttpHeaderMap>&, int32_t timeOut)>;
  using PostCall =
      std::function<void(const std::string& url, const std::string& data, HttpPostSuccess,
                         HttpFail, const std::optional<HttpHeaderMap>&, int32_t timeOut)>;
  static inline GetCall httpGet;
  static inline PostCall httpPost;
  static inline std::function<void(const std::string& text, float seconds)> showToast;

  static void HttpGet(const std::string& url, HttpGetSuccess success, HttpFail fail,
                      const std::optional<HttpHeaderMap>& header, int32_t timeOut) {
    if (httpGet) return httpGet(url, std::move(success), std::move(fail), header, timeOut);
    if (fail) fail("the SDK facade is not part of this program");
  }
  static void HttpPost(const std::string& url, const std::string& data, HttpPostSuccess success,
                       HttpFail fail, const std::optional<HttpHeaderMap>& header,
                       int32_t timeOut) {
    if (httpPost) return httpPost(url, data, std::move(success), std::move(fail), header, timeOut);
    if (fail) fail("the SDK facade is not part of this program");
  }
  static void ShowToast(const std::string& text, float seconds) {
    if (showToast) showToast(text, seconds);
  }
};

}  // namespace Kestro
