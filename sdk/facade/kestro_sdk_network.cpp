// The facade's network information, HTTP and cloud archive operations.
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "sdk/config/app_config.h"
#include "sdk/config/common_tool.h"
#include "sdk/facade/kestro_sdk.h"
#include "sdk/core/sdk_text.h"
#include "sdk/services/http_api.h"
#include "sdk/services/local_host_cloud_archive.h"
#include "sdk/services/z_http_client.h"

namespace Kestro {

// The return type is qualified because inside the class the plain name means this method. Ensure
// works on the member `_httpClient`, so later calls come back to the same slot.
Kestro::ZHttpClient& KestroSdk::ZHttpClient() { return Kestro::ZHttpClient::Ensure(_httpClient); }

bool KestroSdk::IsSeaApp() {
  // A bound channel decides; CommonTool is asked only when there is none.
  return ForwardOr([](BaseSdk& s) { return s.IsSeaApp(); }, [] { return CommonTool::IsSeaApp(); });
}

void KestroSdk::GetNTP(Callback<int64_t> success, Callback<std::string> fail) {
  // The return matters: the callbacks are moved into the channel's call and must not be used again
  // below. The other operations with this shape rely on it too.
  if (_sdk) return _sdk->GetNTP(std::move(success), std::move(fail));
  HttpApi::GetNTP(std::move(success), std::move(fail));
}

void KestroSdk::GetIp(Callback<std::string> success, Callback<std::string> fail) {
  if (_sdk) return _sdk->GetIp(std::move(success), std::move(fail));
  // Only this path replaces an empty reply with the loopback address. What a channel's own GetIp
  // reports is passed on untouched.
  HttpApi::GetIp(
      [success](std::string ip) {
        if (success) success(ip.empty() ? "127.0.0.1" : ip);
      },
      std::move(fail));
}

void KestroSdk::GetArea(Callback<AreaData> success, Callback<std::string> fail) {
  if (_sdk) return _sdk->GetArea(std::move(success), std::move(fail));
  // The steps go back through the facade's own methods, so GetIp's substitute for an empty reply
  // applies here too, and each step looks at `_sdk` again when it runs. They hold a bare `this`,
  // so the facade must outlive the lookup.
  HttpApi::AreaSteps steps;
  steps.isSeaApp = [this] { return IsSeaApp(); };
  steps.getIp = [this](Callback<std::string> ok, HttpFail err) {
    GetIp(std::move(ok), std::move(err));
  };
  steps.httpGet = [this](const std::string& url, HttpGetSuccess ok, HttpFail err) {
    HttpGet(url, std::move(ok), std::move(err), std::nullopt, 60);
  };
  HttpApi::GetArea(steps, std::move(success), std::move(fail));
}

void KestroSdk::HttpPost(const std::string& url, const std::string& data, HttpPostSuccess success,
                         HttpFail fail, const std::optional<HttpHeaderMap>& header,
                         int32_t timeOut) {
  if (_sdk) return _sdk->HttpPost(url, data, std::move(success), std::move(fail), header, timeOut);
  ZHttpClient().Post(url, data, std::move(success), std::move(fail), header, timeOut);
}

void KestroSdk::HttpGet(const std::string& url, HttpGetSuccess success, HttpFail fail,
                        const std::optional<HttpHeaderMap>& header, int32_t timeOut) {
  if (_sdk) return _sdk->HttpGet(url, std::move(success), std::move(fail), header, timeOut);
  ZHttpClient().Get(url, std::move(success), std::move(fail), header, timeOut);
}

// --- cloud archive ---
bool KestroSdk::UseLocalHostCloudArchiveServer() {
  // Two cases choose the local server: the current channel has no binding row, or its row does not
  // support cloud archives. The question is asked again on each operation, so nothing is
  // remembered from start-up.
  const SDKBindingItem* row = FindSdkBinding(AppConfig::CHANNEL());
  return !row || !row->IsSupportCloudArchive;
}

void KestroSdk::StartLocalHostCloudArchiveServer() {
  if (!UseLocalHostCloudArchiveServer()) return;
  Log(Format("[KestroSdk] 渠道：{0} 不支持云存档功能改用本地云存档服务器",
             {ValueText(AppConfig::CHANNEL())}));
  _localHostCloudArchiveServer = &LocalHostCloudArchiveServer::Instance();
  // The same argument as in Server() below, so the server starts alike whether start-up or the
  // first archive operation gets to it.
  _localHostCloudArchiveServer->StartServer(30);
}

namespace {
// The server the facade started; a facade that has none (its start-up ran
// before the starter was replaced) takes the one instance, started.
LocalHostCloudArchiveServer& Server(engine::Ref<LocalHostCloudArchiveServer>& server) {
  // `server` is a reference to the facade's member, so the instance found here is kept for the
  // next call. Running is tested separately, because an instance can exist without having been
  // started.
  if (!server) server = &LocalHostCloudArchiveServer::Instance();
  if (!server->IsRunning) server->StartServer(30);
  return *server;
}
}  // namespace

void KestroSdk::CloudArchive_Initialize(Action success, Callback<std::string> fail) {
  if (UseLocalHostCloudArchiveServer()) {
    // Success is reported during the call and the server is not touched; the first operation that
    // goes through Server() starts it if needed.
    if (success) success();
    return;
  }
  Forward([&](BaseSdk& s) { s.CloudArchive_Initialize(success, fail); });
}

void KestroSdk::CloudArchive_GetKeys(ArchiveKeysSuccess success, ArchiveFail fail) {
  // The local path may move the callbacks because it returns at once. The channel path below
  // captures them by reference and passes them on during the call.
  if (UseLocalHostCloudArchiveServer())
    return Server(_localHostCloudArchiveServer).GetKeys(std::move(success), std::move(fail));
  Forward([&](BaseSdk& s) { s.CloudArchive_GetKeys(success, fail); });
}

void KestroSdk::CloudArchive_GetData(const std::string& key, ArchiveDataSuccess success,
                                     ArchiveFail fail) {
  if (UseLocalHostCloudArchiveServer())
    return Server(_localHostCloudArchiveServer).GetData(key, std::move(success), std::move(fail));
  Forward([&](BaseSdk& s) { s.CloudArchive_GetData(key, success, fail); });
}

void KestroSdk::CloudArchive_SetData(const std::string& key, int64_t version,
                                     const std::string& content) {
  // Neither path takes a callback, so the caller gets no report of whether the data was stored.
  if (UseLocalHostCloudArchiveServer())
    return Server(_localHostCloudArchiveServer).SetData(key, version, content);
  Forward([&](BaseSdk& s) { s.CloudArchive_SetData(key, version, content); });
}

void KestroSdk::CloudArchive_UploadSync() {
  if (UseLocalHostCloudArchiveServer()) return Server(_localHostCloudArchiveServer).UploadSync();
  Forward([&](BaseSdk& s) { s.CloudArchive_UploadSync(); });
}

}  // namespace Kestro
