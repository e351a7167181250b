/*
 * Asks remote servers for the time, the client's address and its area, sending the time requests
 * through FacadeCalls. GetServerInfo queues the endpoints for the kind of app, and
 * TryGetServerInfo tries them one by one until ReadReply accepts a reply. GetNTP and GetIp are
 * thin layers over that chain. Replies that carry an address also fill a cache, which GetIp
 * consults before it asks the network. GetArea gets its steps from the caller and turns an address
 * into an area record.
 */
#include "sdk/services/http_api.h"

#include <cmath>
#include <utility>

#include "engine/core/text.h"
#include "sdk/config/common_tool.h"
#include "sdk/core/sdk_log.h"
#include "sdk/core/sdk_text.h"
#include "sdk/services/facade_calls.h"
#include "sdk/services/net_text.h"
#include "sdk/services/service_hosts.h"

namespace Kestro {

std::string HttpApi::MINI_GAME_SERVER_TIME_URL() {
  return ServiceHosts::MiniGameServer() + "/api/game_content/server_info";
}
std::string HttpApi::APP_SERVER_TIME_URL() {
  return ServiceHosts::AppServer() + "/inner/user/server_info";
}
std::string HttpApi::OLD_SERVER_TIME_URL() {
  return ServiceHosts::PlatformApi() + "/info";
}
// The address is joined on without escaping, so it must be checked first, as GetArea does with
// IsIpLiteral.
std::string HttpApi::IP_AREA_URL(const std::string& ip) {
  return ServiceHosts::IpArea() + "/json?ip=" + ip;
}

void HttpApi::ClearIpCache() {
  hasCacheIp = false;
  ip.clear();
}

namespace {
// An empty address is ignored, so a reply without one leaves an earlier cached address in place.
void CacheIp(const std::string& clientIp) {
  if (clientIp.empty()) return;
  HttpApi::hasCacheIp = true;
  HttpApi::ip = clientIp;
}

// Header names are case-insensitive (HTTP/2 sends "date").
const std::string* FindHeader(const std::map<std::string, std::string>& headers,
                              std::string_view name) {
  // The result points into the caller's map and is valid only as long as that map is. Lengths are
  // compared first, so only names of equal size are checked letter by letter.
  for (const auto& [k, v] : headers) {
    if (k.size() != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < k.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(k[i])) ==
             std::tolower(static_cast<unsigned char>(name[i]));
    if (same) return &v;
  }
  return nullptr;
}

std::string Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return std::string(s);
}

// Server texts quoted in an error stay short.
std::string Quote(const std::string& s) {
  // The limit counts bytes: a text of 70 bytes becomes its first 64 and three dots.
  return s.size() <= 64 ? s : s.substr(0, 64) + "...";
}
}  // namespace

void HttpApi::GetServerInfo(std::function<void(ServerInfo)> success, HttpFail fail) {
  SdkLog::Write("[HttpApi] GetServerInfo..");
  const bool isSea = CommonTool::IsSeaApp();
  // Shared, because the request callbacks outlive this call and each retry takes the next entry
  // from the same queue.
  auto urls = std::make_shared<std::deque<Attempt>>();
  if (isSea) {
    for (std::string& site : ServiceHosts::TimeProbeSites())
      urls->push_back({std::move(site), Endpoint::Sea});
  } else {
    urls->push_back({MINI_GAME_SERVER_TIME_URL(), Endpoint::Mini});
    urls->push_back({APP_SERVER_TIME_URL(), Endpoint::App});
    urls->push_back({OLD_SERVER_TIME_URL(), Endpoint::Old});
  }
  TryGetServerInfo(isSea, std::move(success), std::move(fail), std::move(urls), "");
}

// Each call uses up one endpoint. If Mini fails and App answers, Old is never asked. Each failure
// replaces the error before it, so fail hears only about the last endpoint tried.
void HttpApi::TryGetServerInfo(bool isSea, std::function<void(ServerInfo)> success, HttpFail fail,
                               Queue urls, std::string error) {
  if (urls->empty()) {
    if (fail) fail(error);
    return;
  }
  // Taken out before the pop, which destroys the front entry; the reply callback needs its own
  // copy for the kind and the URL.
  Attempt at = std::move(urls->front());
  urls->pop_front();
  // The request callbacks run in a later frame, so the chain never recurses
  // on the stack however many endpoints fail.
  auto next = [isSea, success, fail, urls](std::string err) {
    TryGetServerInfo(isSea, success, fail, urls, std::move(err));
  };
  FacadeCalls::HttpGet(
      at.url,
      [at, success, next](HttpGetSuccessResult r) {
        SdkLog::Write(
            Format("TryGetServerInfo code={0}, data={1}", {ValueText(r.StatusCode), r.Data}));
        ServerInfo info;
        std::string err;
        if (!ReadReply(at, r, info, err)) {
          next(std::move(err));
          return;
        }
        if (success) success(info);
      },
      [next](std::string err) { next(std::move(err)); }, std::nullopt, 60);
}

// On false, error is set and the caller moves to the next endpoint. Sea sites are judged by their
// Date header alone, Mini and App by a JSON record, and Old by plain text.
bool HttpApi::ReadReply(const Attempt& at, const HttpGetSuccessResult& r, ServerInfo& info,
                        std::string& error) {
  if (at.kind == Endpoint::Sea) {
    const std::string* date = FindHeader(r.Header, "Date");
    if (!date) {
      error = "header no  key:Date";
      return false;
    }
    const std::optional<int64_t> seconds = ParseHttpDate(*date);
    if (!seconds) {
      error = "header Date unreadable:" + Quote(*date);
      return false;
    }
    info.serverTimeSeconds = *seconds;
    // The header has whole seconds only, so the milliseconds always end in 000.
    info.serverTimeMillis = *seconds * 1000;
    info.clientIp = "";
    return true;
  }
  // Comes after the sea branch, where an empty body is no failure.
  if (r.Data.empty()) {
    error = at.url + " 域名出错了";
    return false;
  }
  if (at.kind == Endpoint::Mini || at.kind == Endpoint::App) {
    const bool mini = at.kind == Endpoint::Mini;
    const char* record = mini ? "MiniServerInfoResult" : "AppServerInfoResult";
    std::optional<ServerInfo> data;
    try {
      data = mini ? ZJson::FromJson<MiniServerInfoResult>(r.Data).data
                  : ZJson::FromJson<AppServerInfoResult>(r.Data).data;
    } catch (const ZJsonError& e) {
      error = std::string(record) + " 解析失败:" + e.what();
      return false;
    }
    // JSON that parses may still lack its data record; that counts as a failure too, and the next
    // endpoint gets its turn.
    if (!data) {
      error = std::string(record) + ".data为空";
      return false;
    }
    CacheIp(data->clientIp);
    info = *data;
    return true;
  }
  // "ip|seconds"; anything else is this endpoint's error.
  const size_t bar = r.Data.find('|');
  double seconds = 0;
  const std::string secondPart =
      bar == std::string::npos ? std::string()
                               : Trim(r.Data.substr(bar + 1, r.Data.find('|', bar + 1) - bar - 1));
  // The range limit keeps the later conversion defined: 9.0e15 seconds times 1000 is 9.0e18, which
  // still fits in an int64_t.
  if (bar == std::string::npos || !engine::ParseDouble(secondPart, seconds) ||
      !std::isfinite(seconds) || std::fabs(seconds) > 9.0e15) {
    error = at.url + " 返回数据格式错误:" + Quote(r.Data);
    return false;
  }
  info.clientIp = r.Data.substr(0, bar);
  // The fraction is dropped here but survives in the milliseconds: 1700000000.5 gives 1700000000
  // and 1700000000500.
  info.serverTimeSeconds = static_cast<int64_t>(std::trunc(seconds));
  info.serverTimeMillis = static_cast<int64_t>(std::trunc(seconds * 1000.0));
  CacheIp(info.clientIp);
  return true;
}

void HttpApi::GetNTP(std::function<void(int64_t)> success, HttpFail fail) {
  GetServerInfo(
      [success](ServerInfo info) {
        if (success) success(info.serverTimeSeconds);
      },
      std::move(fail));
}

// A cached address is answered before this call returns, so success may run at once. Otherwise a
// non-sea app runs the whole endpoint chain, which fills the cache on the way, and a sea app gets
// an empty address without any request.
void HttpApi::GetIp(std::function<void(std::string)> success, HttpFail fail) {
  if (hasCacheIp) {
    if (success) success(ip);
    return;
  }
  if (!CommonTool::IsSeaApp()) {
    GetServerInfo(
        [success](ServerInfo info) {
          if (success) success(info.clientIp);
        },
        std::move(fail));
    return;
  }
  if (success) success("");
}

AreaData HttpApi::SeaAreaData() {
  AreaData a;
  a.country = "海外";
  a.ip = "127.0.0.1";
  a.code = 200;
  a.desc = "success";
  return a;
}

// A sea app gets the fixed record with no request made. Otherwise the address is fetched, checked
// and only then looked up, and a failure at any of these steps ends in fail.
void HttpApi::GetArea(const AreaSteps& steps, std::function<void(AreaData)> success,
                      HttpFail fail) {
  if (steps.isSeaApp()) {
    if (success) success(SeaAreaData());
    return;
  }
  // Copied out because steps is only a reference and may be gone by the time the address arrives.
  auto httpGet = steps.httpGet;
  steps.getIp(
      [httpGet, success, fail](std::string ipText) {
        // The address comes from a server reply and becomes part of a URL:
        // only a plain IP literal may go there.
        if (!IsIpLiteral(ipText)) {
          if (fail) fail("GetArea: not an IP address: " + Quote(ipText));
          return;
        }
        httpGet(
            IP_AREA_URL(ipText),
            [success, fail](HttpGetSuccessResult r) {
              AreaData area;
              try {
                area = ZJson::FromJson<AreaData>(r.Data);
              } catch (const ZJsonError& e) {
                if (fail) fail(std::string("AreaData 解析失败:") + e.what());
                return;
              }
              if (success) success(area);
            },
            fail);
      },
      fail);
}

}  // namespace Kestro
