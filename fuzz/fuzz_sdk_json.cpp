// The SDK's JSON layer: every record type read from the same text, what
// was read written and read again, ZJsonObject, and the KVItems bag with
// its value conversions.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sdk/config/advert_params.h"
#include "sdk/config/app_config.h"
#include "sdk/config/config_records.h"
#include "sdk/config/ktr_channels.h"
#include "sdk/facade/kestro_sdk_pay.h"
#include "sdk/core/kv_items.h"
#include "sdk/core/pay_types.h"
#include "sdk/core/sdk_types.h"
#include "sdk/core/zjson.h"
#include "sdk/core/zrsp.h"
#include "sdk/services/cloud_archive_records.h"
#include "sdk/services/http_records.h"
#include "sdk/services/ktr_cloud_archive.h"
#include "sdk/services/network_records.h"
#include "sdk/services/zsdk_cloud_archive.h"

using namespace Kestro;
using namespace KTR::Model;
using namespace KestroHttpModel;

namespace {

// Turns the parsed tree into a T, writes that T as text and reads the text back. Only the first
// read has handlers: a tree of the wrong shape is an expected outcome, but once a value has been
// read, an exception from the write or the second read leaves this function uncaught and stops the
// run.
template <class T>
void Read(const ZNode& node) {
  // Declared before the try so that it is still in scope for the round trip; T therefore needs a
  // default constructor.
  T value;
  try {
    value = node.get<T>();
  } catch (const ZNode::exception&) {
    return;  // a clear error is all a bad text may give
  } catch (const ZJsonError&) {
    return;
  }
  // What was read must write and read again.
  const std::string text = ZJson::ToJson(value);
  (void)ZJson::FromJson<T>(text);
}

// Records the SDK only reads.
template <class T>
void ReadOnly(const ZNode& node) {
  try {
    (void)node.get<T>();
  } catch (const ZNode::exception&) {
  } catch (const ZJsonError&) {
  }
}

// Each numeric or bool conversion has its own try, so a value that cannot become an int is still
// offered to long, float, double and bool. Only ZConvertError is absorbed here; anything else
// travels up to the handlers around the calling loop.
void Convert(const ZAny& v) {
  (void)v.ToText();
  (void)v.ToNode();
  try { (void)Extension::ToZInt(v); } catch (const ZConvertError&) {}
  try { (void)Extension::ToZLong(v); } catch (const ZConvertError&) {}
  try { (void)Extension::ToZFloat(v); } catch (const ZConvertError&) {}
  try { (void)Extension::ToZDouble(v); } catch (const ZConvertError&) {}
  try { (void)Extension::ToZBool(v); } catch (const ZConvertError&) {}
  (void)Extension::ToZJson(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The explicit length keeps zero bytes inside the input; building from the pointer alone would
  // stop at the first one.
  const std::string text(reinterpret_cast<const char*>(data), size);
  ZNode node;
  try {
    // The text is parsed once and the record reads below share this tree. Input the parser rejects
    // ends here, so the later steps only see text that has already parsed.
    node = ZJson::Parse(text);
  } catch (const ZJsonError&) {
    return 0;
  }
  (void)ZJson::Dump(node);
// The semicolon belongs to the macro, so the entries below can stand side by side without
// separators.
#define T3D_READ(T) Read<T>(node);
  T3D_READ(AdBannerControl) T3D_READ(AdCombineControl) T3D_READ(AdCombineDelayed)
  T3D_READ(AdDynamicNativeInters) T3D_READ(AdIncentiveVideoControl) T3D_READ(AdInoutControlEntity)
  T3D_READ(AdIntersControl) T3D_READ(AdReturnKeyControl) T3D_READ(AdSwitch) T3D_READ(AdVirtualKeyControl)
  T3D_READ(AdvertIdMini) T3D_READ(AdvertParams) T3D_READ(ArchiveDataItem) T3D_READ(ArchiveKeyInfo)
  T3D_READ(CloudArchiveData) T3D_READ(CrossInfo) T3D_READ(DateItem) T3D_READ(DeviceInfo)
  T3D_READ(GameClubDataByType) T3D_READ(GetCloudArchiveDataRsp) T3D_READ(GetCloudArchiveDataRspData)
  T3D_READ(GetCloudArchiveKeysRsp) T3D_READ(GetGameArchiveRsp) T3D_READ(HttpGetRsp)
  T3D_READ(HttpGetRspSuccessResult) T3D_READ(HttpPostRsp) T3D_READ(HttpPostRspSuccessData)
  T3D_READ(HttpGetRspErrResult) T3D_READ(HttpPostRspErrData) T3D_READ(ImRankData)
  T3D_READ(ImRankListInfo) T3D_READ(KTRArchiveReqAllKeyData) T3D_READ(KTRArchiveReq64KData)
  ReadOnly<KTRArchiveModel<KTRArchiveReqAllKeyData>>(node);
  ReadOnly<KTRArchiveModel<KTRArchiveReq64KData>>(node);
  T3D_READ(MPushContent) T3D_READ(MPushReqItemsData) T3D_READ(OrderInfo) T3D_READ(OrderInfoIOS)
  T3D_READ(PayOrders) T3D_READ(PayRsp) T3D_READ(Product) T3D_READ(ProductInfo) T3D_READ(ProductInfoArray)
  T3D_READ(RankData) T3D_READ(RankResponseInfo) T3D_READ(ServerInfo) T3D_READ(MiniServerInfoResult)
  T3D_READ(AppServerInfoResult) T3D_READ(AreaData) T3D_READ(ShareTaskDetailInfo)
  T3D_READ(SnapshotPlayerInfo) T3D_READ(SubscribeState) T3D_READ(SubsidyInfoResult)
  T3D_READ(SubsidyLevelItem) T3D_READ(SyncGameArchiveRsp) T3D_READ(UpScore) T3D_READ(User)
  T3D_READ(VideoRankItem) T3D_READ(VideoRankRsp) T3D_READ(ZRsp<void>) T3D_READ(ZAny)
#undef T3D_READ

  // The configuration record is read through its own entry point.
  try {
    (void)AppConfigAsset::FromJsonText(text);
  } catch (const ZJsonError&) {
  }
  try {
    // Starts from the raw text instead of the tree, so this type's own route from text is run as
    // well.
    ZJsonObject o = ZJsonObject::FromJson(text);
    (void)o.ToJson();
    for (const auto& [k, v] : o) Convert(v);
  } catch (const ZJsonError&) {
  }
  // The write sits inside the try here, unlike in Read, so a ZJsonError from it is accepted.
  try {
    KVItems items = node.get<KVItems>();
    for (const auto& [k, v] : items) Convert(v);
    (void)KVItemsExtension::ToTrackDictionaryData(items);
    (void)ZJson::ToJson(items);
  } catch (const ZNode::exception&) {
  } catch (const ZJsonError&) {
  }
  return 0;
}
