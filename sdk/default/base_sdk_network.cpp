// BaseSdk defaults of the network services and the cloud archive.
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "sdk/default/base_sdk.h"
#include "sdk/core/sdk_text.h"
#include "sdk/services/http_api.h"
#include "sdk/core/log_mask.h"
#include "sdk/services/z_http_client.h"

namespace Kestro {

// The return type is written with Kestro:: because inside BaseSdk the bare name means this method.
// Ensure gets the member itself, so the client stays in _httpClient for later calls.
Kestro::ZHttpClient& BaseSdk::ZHttpClient() { return Kestro::ZHttpClient::Ensure(_httpClient); }

// Bodies and headers may carry the user's token: the log shows them masked.
void BaseSdk::HttpPost(const std::string& url, const std::string& data, HttpPostSuccess success,
                       HttpFail fail, const std::optional<HttpHeaderMap>& header, int32_t timeOut) {
  Log(Format("[BaseSdk] HttpPost url:{0} data:{1}  header:{2}", {url, data, HeaderText(header)}));
  // ZHttpClient() is a call to the method here, not the construction of a temporary. The callbacks
  // are moved on, so nothing after this line may use them.
  ZHttpClient().Post(url, data, std::move(success), std::move(fail), header, timeOut);
}

void BaseSdk::HttpGet(const std::string& url, HttpGetSuccess success, HttpFail fail,
                      const std::optional<HttpHeaderMap>& header, int32_t timeOut) {
  Log(Format("[BaseSdk] HttpGet url:{0} header:{1}", {url, HeaderText(header)}));
  ZHttpClient().Get(url, std::move(success), std::move(fail), header, timeOut);
}

void BaseSdk::GetNTP(Callback<int64_t> success, Callback<std::string> fail) {
  Log("[BaseSdk] GetNTP");
  HttpApi::GetNTP(std::move(success), std::move(fail));
}

void BaseSdk::GetIp(Callback<std::string> success, Callback<std::string> fail) {
  Log("[BaseSdk] GetIp");
  HttpApi::GetIp(
      [success](std::string ip) {
        // A successful answer without text is replaced by the loopback address, so success
        // receives a non-empty string. The wrapper also tests the callback, which may be empty.
        if (success) success(ip.empty() ? "127.0.0.1" : ip);
      },
      std::move(fail));
}

void BaseSdk::GetArea(Callback<AreaData> success, Callback<std::string> fail) {
  Log("[BaseSdk] GetArea");
  HttpApi::AreaSteps steps;
  // The steps call the virtuals on this, so a channel's overrides take part in the lookup. They
  // hold a plain this pointer: the object has to outlive the last step that runs.
  steps.isSeaApp = [this] { return IsSeaApp(); };
  steps.getIp = [this](Callback<std::string> ok, HttpFail err) {
    // Going through GetIp keeps its replacement for an empty answer.
    GetIp(std::move(ok), std::move(err));
  };
  steps.httpGet = [this](const std::string& url, HttpGetSuccess ok, HttpFail err) {
    HttpGet(url, std::move(ok), std::move(err), std::nullopt, 60);
  };
  HttpApi::GetArea(steps, std::move(success), std::move(fail));
}

// --- cloud archive: only reached when a binding serves the archive but
// its implementation does not ---
void BaseSdk::CloudArchive_Initialize(Action success, Callback<std::string>) {
  Log("[BaseSdk] CloudArchive_Initialize  默认初始化成功！");
  // Success here opens nothing: the base GetKeys and GetData still fail with "no support".
  if (success) success();
}
void BaseSdk::CloudArchive_GetKeys(ArchiveKeysSuccess, ArchiveFail fail) {
  Log("[BaseSdk] CloudArchive_GetKeys  不支持！触发失败回调");
  if (fail) fail("no support");
}
void BaseSdk::CloudArchive_GetData(const std::string& key, ArchiveDataSuccess, ArchiveFail fail) {
  Log("[BaseSdk] CloudArchive_GetData 不支持！ key:" + key + " 触发失败回调");
  if (fail) fail("no support");
}
void BaseSdk::CloudArchive_SetData(const std::string& key, int64_t version,
                                   const std::string& content) {
  // The signature has no callback for a refusal, so the log line is its single trace.
  Log(Format("[BaseSdk] CloudArchive_SetData 不支持！ key:{0} version:{1} content:{2}",
             {key, ValueText(version), content}));
}
void BaseSdk::CloudArchive_UploadSync() {
  Log("[BaseSdk] CloudArchive_UploadSync 不支持！");
}

}  // namespace Kestro
