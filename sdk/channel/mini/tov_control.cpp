/*
 * Turns the ad-control JSON into switches, ratios and limits, then uses them to decide which ad
 * object answers each show, hide or readiness call. analysisTovControlData fills the fields, Init
 * starts the objects of the enabled kinds, and later calls read the fields together with the
 * running counters. Interstitials take two steps: getIntersFlag stores the drawn kind in
 * interstFalg, and showInterst shows whatever is stored there. The factory has to be set before a
 * record is read, or Init finds no object to start. Delayed shows go back through the singleton,
 * guarded by a generation number.
 */
#include "sdk/channel/mini/tov_control.h"

#include <random>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/core/time.h"
#include "sdk/channel/mini/mini_http_request.h"
#include "sdk/channel/mini/tov_ad_interface.h"
#include "sdk/core/log_mask.h"
#include "sdk/core/zjson.h"

namespace PelSDK {

using engine::ToText;

// A number cast to the enum that matches no case ends at "Unknown". The results are views of
// string literals, so they stay valid for the whole run.
std::string_view EnumName(TovAdType t) {
  switch (t) {
    case TovAdType::Splash: return "Splash";
    case TovAdType::Banner: return "Banner";
    case TovAdType::Interst: return "Interst";
    case TovAdType::Reward: return "Reward";
    case TovAdType::HiddenVideo: return "HiddenVideo";
    case TovAdType::NativeBig: return "NativeBig";
    case TovAdType::FloatIcon: return "FloatIcon";
    case TovAdType::NativeLucency: return "NativeLucency";
    case TovAdType::NativeBanner: return "NativeBanner";
    case TovAdType::NativeInterst: return "NativeInterst";
    case TovAdType::NativeSplash: return "NativeSplash";
    case TovAdType::InterstVideo: return "InterstVideo";
  }
  return "Unknown";
}

std::string TovManageAdInterface::ToString() const { return engine::FullTypeName(typeid(*this)); }

namespace {
// The static lives inside the function, so the pointer exists by the first call, even one made
// during static initialisation.
std::unique_ptr<TovControl>& Slot() {
  static std::unique_ptr<TovControl> instance;
  return instance;
}
// Delayed shows drawn by one instance never reach its successor.
uint64_t& Generation() {
  static uint64_t g = 0;
  return g;
}
}  // namespace

// The reference is good only until the next ResetInstance, which destroys the object behind it.
TovControl& TovControl::Instance() {
  auto& slot = Slot();
  if (!slot) slot = std::make_unique<TovControl>();
  return *slot;
}

// Raising the generation is what cancels pending delayed shows: one queued at generation 0 finds 1
// when it runs and does nothing.
void TovControl::ResetInstance() {
  Slot() = std::make_unique<TovControl>();
  ++Generation();
}

// The lines carry the downloaded configuration.
void TovControl::Log(const std::string& text) const { engine::Log::Info(Kestro::MaskSecrets(text)); }

// Null when no factory is set or the factory has no object of this kind, so callers test the
// pointer before using it.
TovAdInterface* TovControl::Ad(TovAdType type) const {
  return tovManageAd ? tovManageAd->TovAd(type) : nullptr;
}

// A missing object counts as not loaded. The kind's switch plays no part here, so a flag can be
// true while the matching show is switched off.
bool TovControl::Loaded(TovAdType type) const {
  TovAdInterface* ad = Ad(type);
  return ad && ad->isLoad();
}

// Null is accepted and makes each later lookup come back empty. Setting a factory does not start
// its objects; that waits for the next accepted record.
void TovControl::setTovManageAdInterface(std::shared_ptr<TovManageAdInterface> factory) {
  tovManageAd = std::move(factory);
  Log(TAG + "setTovManageAdInterface-----------" + (tovManageAd ? tovManageAd->ToString() : ""));
}

// Empty pieces are kept: "a;;b" gives "a", "" and "b", and a text without ";" gives one element.
std::vector<std::string> TovControl::SplitAndShuffle(const std::string& ids) {
  std::vector<std::string> list;
  size_t start = 0;
  while (true) {
    size_t cut = ids.find(';', start);
    list.push_back(ids.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
    if (cut == std::string::npos) break;
    start = cut + 1;
  }
  const int n = static_cast<int>(list.size());
  // A single id makes no draw, so it leaves the seeded sequence where it was. Longer lists make
  // exactly one draw per element, which a replay with the same seed depends on.
  if (n >= 2)
    for (int i = 0; i < n; ++i) std::swap(list[i], list[engine::Random::Range(0, n)]);
  return list;
}

// The whole record is converted into a local before a field changes, so text that fails to parse
// or convert leaves the earlier settings intact. A null or switched-off record also returns before
// touching them.
void TovControl::analysisTovControlData(const std::string& jsonstr) {
  if (jsonstr.empty()) return;
  Log(TAG + "TovControl" + jsonstr);
  try {
    const Kestro::ZNode root = Kestro::ZJson::Parse(jsonstr);
    // The text "null" parses without an exception, so it needs its own check before the
    // conversion.
    if (root.is_null()) {
      Log(TAG + "Adall--------No");
      return;
    }
    const Kestro::AdvertParams p = root.get<Kestro::AdvertParams>();
    if (!p.advertSwitch) {
      Log(TAG + "Adall--------No");
      return;
    }
    advertParams = p;

    isAdSwitch = true;
    // Each sub-record is optional. An absent one leaves its fields as an earlier record set them,
    // while a present one overwrites all the fields copied from it, so an empty object brings in
    // that sub-record's defaults.
    if (p.adSwitch) {
      const Kestro::AdSwitch& s = *p.adSwitch;
      customSwitch = s.customSwitch;
      splashSwitch = s.splashSwitch;
      nativeSplashSwitch = s.nativeSplashSwitch;
      bannerSwitch = s.bannerSwitch;
      nativeBannerSwitch = s.nativeBannerSwitch;
      intersSwitch = s.intersSwitch;
      intersVideoSwitch = s.intersVideoSwitch;
      nativeIntersSwitch = s.nativeIntersSwitch;
      nativeBigSwitch = s.nativeBigSwitch;
      videoSwitch = s.videoSwitch;
      floatSwitch = s.floatSwitch;
      nativeLucencySwitch = s.nativeLucencyAdvertSwitch;
    }
    if (const auto& b = p.adBannerControl) {
      refreshRate = b->refreshRate;
      loadIntervalTime = b->loadIntervalTime;
      priority = b->priority;
      bannermaxCloseNum = b->maxCloseNum;
    }
    if (const auto& i = p.adIntersControl) {
      interstStartNum = i->startNum;
      interstIntervalNum = i->intervalNum;
      interstIntervalTime = i->intervalTime;
    }
    if (const auto& c = p.adCombineControl) {
      interstEnableSwitch = c->enableSwitch;
      intersRatio = c->intersRatio;
      nativeIntersRatio = c->nativeIntersRatio;
      intersVideoRatio = c->intersVideoRatio;
      incentiveVideoRatio = c->incentiveVideoRatio;
      splashAdvertRatio = c->splashAdvertRatio;
    }
    if (const auto& d = p.adCombineDelayed) {
      delayedSwitch = d->delayedSwitch;
      ejectionTime = d->ejectionTime;
      ejectionEndTime = d->ejectionEndTime;
      ejectionInterval = d->ejectionInterval;
    }
    if (const auto& v = p.adIncentiveVideoControl) {
      videoEnableSwitch = v->enableSwitch;
      videoStartNum = v->startNum;
      videolimitNum = v->limitNum;
      videoIntervalTime = v->intervalTime;
    }
    if (const auto& ids = p.advertIdMini) {
      auto take = [](const std::string& text, std::vector<std::string>& list) {
        // The check keeps the current list when the text is empty; splitting "" would replace it
        // with a list holding one empty id.
        if (!text.empty()) list = SplitAndShuffle(text);
      };
      take(ids->bannerAdvertId, bannerAdvertId);
      take(ids->intersAdvertId, intersAdvertId);
      take(ids->incentiveVideoAdvertId, incentiveVideoAdvertId);
      take(ids->nativeBannerAdvertId, nativeBannerAdvertId);
      take(ids->nativeIntersAdvertId, nativeIntersAdvertId);
      take(ids->nativeBigPictureAdvertId, nativeBigPictureAdvertId);
      take(ids->floatIconAdvertId, floatIconAdvertId);
    }
    // This comes last because the ad objects take their id lists from this instance when they
    // start.
    Init();
  } catch (const std::exception& e) {
    Log(TAG + "Exception-analysisTovControlData:" + e.what());
  }
}

void TovControl::Init() {
  Log(TAG + "InitAD--------->" + ToText(isAdSwitch));
  if (!isAdSwitch) return;
  // The order of this table is the order in which the objects start, and it differs from the
  // enum's numbers. The hidden video needs two switches, since it depends on videos being on at
  // all.
  const std::pair<bool, TovAdType> kinds[] = {
      {splashSwitch, TovAdType::Splash},
      {nativeSplashSwitch, TovAdType::NativeSplash},
      {bannerSwitch, TovAdType::Banner},
      {nativeBannerSwitch, TovAdType::NativeBanner},
      {intersSwitch, TovAdType::Interst},
      {intersVideoSwitch, TovAdType::InterstVideo},
      {nativeIntersSwitch, TovAdType::NativeInterst},
      {videoSwitch, TovAdType::Reward},
      {videoSwitch && videoEnableSwitch, TovAdType::HiddenVideo},
      {nativeBigSwitch, TovAdType::NativeBig},
      {floatSwitch, TovAdType::FloatIcon},
      {nativeLucencySwitch, TovAdType::NativeLucency},
  };
  for (const auto& [on, kind] : kinds)
    if (on)
      if (TovAdInterface* ad = Ad(kind)) ad->Init(kind);
}

// --- banner ---

void TovControl::showBnner(const std::string& msg) {
  Log(TAG + "showBnner--------->" + priority);
  // The close limit: once more closes are counted than configured (with 0,
  // after the first), the banner stays away for the rest of the run, the
  // same bound hideBnner keeps.
  if (bannerCloseNum > bannermaxCloseNum) {
    Log(TAG + "showBnner--------->End:" + ToText(bannerCloseNum) + "==" +
        ToText(bannermaxCloseNum));
    return;
  }
  // The native banner needs both the priority and its own switch; otherwise the plain banner is
  // tried. hideBnner has to make the same choice, or it would hide a different object from the one
  // shown.
  if (priority == "nativeBanner" && nativeBannerSwitch) {
    if (TovAdInterface* ad = Ad(TovAdType::NativeBanner)) ad->show(msg);
  } else if (bannerSwitch) {
    if (TovAdInterface* ad = Ad(TovAdType::Banner)) ad->show(msg);
  }
}

void TovControl::hideBnner() {
  Log(TAG + "hideBnner--------->" + priority);
  if (bannerCloseNum > bannermaxCloseNum) {
    Log(TAG + "hideBnner--------->End:" + ToText(bannerCloseNum) + "==" +
        ToText(bannermaxCloseNum));
    return;
  }
  // The count rises before an object is looked up, so a hide counts even if no banner exists.
  // AdCallback raises the same counter when a banner reports a close. From hides alone it stops
  // one above the limit: with a limit of 2 it goes 1, 2, 3, and the next hide returns early.
  ++bannerCloseNum;
  if (priority == "nativeBanner" && nativeBannerSwitch) {
    if (TovAdInterface* ad = Ad(TovAdType::NativeBanner)) ad->hide();
  } else if (bannerSwitch) {
    if (TovAdInterface* ad = Ad(TovAdType::Banner)) ad->hide();
  }
}

// --- interstitials ---

std::string TovControl::PickByWeight(const std::vector<std::pair<std::string, int32_t>>& entries,
                                     int64_t r) {
  // With weights 10, 20, 30 and r = 31, the walk leaves 21, then 1, and picks the third entry. An
  // r equal to the weight stays with that entry, so r = 10 picks the first.
  for (const auto& [kind, weight] : entries) {
    if (r > weight) {
      r -= weight;
      continue;
    }
    return kind;
  }
  return "inters";
}

std::string TovControl::getInterstControl() {
  std::string kind = "inters";
  if (interstEnableSwitch) {
    std::vector<std::pair<std::string, int32_t>> entries;
    // Five 32-bit ratios add up beyond 32 bits.
    int64_t total = 0;
    for (const auto& [name, ratio] : {std::pair<const char*, int32_t>{"inters", intersRatio},
                                      {"nativeInters", nativeIntersRatio},
                                      {"intersVideo", intersVideoRatio},
                                      {"incentiveVideo", incentiveVideoRatio},
                                      {"splashAdvert", splashAdvertRatio}}) {
      // Zero and negative ratios are left out, so the total is at least 1 whenever the list has an
      // entry, and the draw's upper bound of total - 1 cannot fall below 0.
      if (ratio >= 1) {
        entries.emplace_back(name, ratio);
        total += ratio;
      }
    }
    if (!entries.empty()) {
      std::uniform_int_distribution<int64_t> draw(0, total - 1);
      kind = PickByWeight(entries, draw(engine::Random::Engine()));
    }
  }
  Log(TAG + "getInterstControl--------->" + ToText(interstEnableSwitch) + "==" + kind);
  return kind;
}

// Each call may draw a new kind and overwrites interstFalg, so asking twice can change what the
// next showInterst shows. The "splashAdvert" kind answers true without asking an object, because
// showing it needs none.
bool TovControl::getIntersFlag() {
  interstFalg = getInterstControl();
  bool ok = false;
  if (interstFalg == "inters") ok = Loaded(TovAdType::Interst);
  else if (interstFalg == "nativeInters") ok = getNativeIntersFlag();
  else if (interstFalg == "intersVideo") ok = getIntersVideoFlag();
  else if (interstFalg == "incentiveVideo") ok = getHiddenVideoFlag();
  else if (interstFalg == "splashAdvert") ok = true;
  Log(TAG + "getIntersFlag--------->" + ToText(ok));
  return ok;
}

// The native and video kinds pass through their own show methods and so still need their switches.
// The other two go straight to the object; for "incentiveVideo" that also means the limit,
// interval and counters of showHiddenVideo are not involved.
void TovControl::ShowInterstKind(const std::string& kind) {
  if (kind == "inters") {
    if (TovAdInterface* ad = Ad(TovAdType::Interst)) ad->show();
  } else if (kind == "nativeInters") {
    showNativeInters();
  } else if (kind == "intersVideo") {
    showIntersVideo();
  } else if (kind == "incentiveVideo") {
    if (TovAdInterface* ad = Ad(TovAdType::HiddenVideo)) ad->show();
  }
  // "splashAdvert" shows nothing.
}

void TovControl::showInterst() {
  Log(TAG + "showInterst--------->" + interstFalg);
  const int64_t now = engine::Clock::NowUnixMillis();
  // InStartNum holds the number of earlier calls, so the first call is number 0. With a start of 2
  // and an interval of 3, calls 0 to 2 are refused and call 3 passes. The zero test guards the
  // modulo. The time must be strictly exceeded: at 30 seconds, a gap of 30000 ms is refused and
  // 30001 passes. The cast keeps the multiplication in 64 bits.
  const bool allowed =
      InStartNum >= interstStartNum &&
      (interstIntervalNum == 0 || InStartNum % interstIntervalNum == 0) &&
      (Inlasttime == 0 || now - Inlasttime > static_cast<int64_t>(interstIntervalTime) * 1000);
  if (allowed) {
    Log(TAG + "showInterst--------->Success:" + interstFalg);
    // Set at the decision, not when the ad appears, so a delay does not push back the next
    // permitted show.
    Inlasttime = now;
    // An ejection interval of 0 sets no condition.
    const bool everyShow = interstIntervalNum == 0 || ejectionInterval == 0 ||
                           InStartNum % ejectionInterval == 0;
    if (delayedSwitch && everyShow && ejectionEndTime != 0) {
      // An empty range (end not above the start) delays by the start itself.
      const int ms = ejectionEndTime > ejectionTime
                         ? engine::Random::Range(ejectionTime, ejectionEndTime)
                         : ejectionTime;
      delayedtime = static_cast<float>(ms) / 1000.0f;
    }
    // Copied because another getIntersFlag may change interstFalg before the delay runs out.
    const std::string kind = interstFalg;
    // delayedtime is a member and keeps its value, so an allowed show that draws nothing reuses
    // the delay drawn before it.
    if (delayedtime <= 0) {
      ShowInterstKind(kind);
    } else {
      const uint64_t generation = Generation();
      // The callback holds only values, no pointer to this instance, and looks the singleton up
      // when it runs.
      MiniHttpRequest::Instance().After(delayedtime, [kind, generation] {
        if (generation == Generation()) Instance().ShowInterstKind(kind);
      });
    }
  }
  // Refused calls count too; otherwise the start number could never be reached.
  ++InStartNum;
}

bool TovControl::getNativeIntersFlag() {
  const bool ok = Loaded(TovAdType::NativeInterst);
  Log(TAG + "getNativeIntersFlag--------->" + ToText(ok));
  return ok;
}

void TovControl::showNativeInters() {
  Log(TAG + "showNativeInters--------->" + ToText(nativeIntersSwitch));
  if (nativeIntersSwitch)
    if (TovAdInterface* ad = Ad(TovAdType::NativeInterst)) ad->show();
}

bool TovControl::getIntersVideoFlag() {
  const bool ok = Loaded(TovAdType::InterstVideo);
  Log(TAG + "getIntersVideoFlag--------->" + ToText(ok));
  return ok;
}

void TovControl::showIntersVideo() {
  Log(TAG + "showIntersVideo--------->" + ToText(intersVideoSwitch));
  if (intersVideoSwitch)
    if (TovAdInterface* ad = Ad(TovAdType::InterstVideo)) ad->show();
}

// --- videos ---

bool TovControl::getVideoFlag() {
  const bool ok = Loaded(TovAdType::Reward);
  Log(TAG + "getVideoFlag--------->" + ToText(ok));
  return ok;
}

void TovControl::showReward() {
  Log(TAG + "showReward--------->" + ToText(videoSwitch));
  if (videoSwitch)
    if (TovAdInterface* ad = Ad(TovAdType::Reward)) ad->show();
}

bool TovControl::getHiddenVideoFlag() {
  const bool ok = Loaded(TovAdType::HiddenVideo);
  Log(TAG + "getHiddenVideoFlag--------->" + ToText(ok));
  return ok;
}

void TovControl::showHiddenVideo() {
  Log(TAG + "showHiddenVideo--------->" + ToText(videoEnableSwitch));
  const int64_t now = engine::Clock::NowUnixMillis();
  // A limit of 0 means no limit, and a last time of 0 means no show has passed yet. As with
  // interstitials, a gap exactly equal to the interval is still refused.
  if (videoSwitch && videoEnableSwitch && (videolimitNum == 0 || VdCount < videolimitNum) &&
      (Vdlasttime == 0 || now - Vdlasttime > static_cast<int64_t>(videoIntervalTime) * 1000)) {
    Log(TAG + "showHiddenVideo--------->Success:" + ToText(videoEnableSwitch));
    if (TovAdInterface* ad = Ad(TovAdType::HiddenVideo)) ad->show();
    ++VdCount;
    Vdlasttime = now;
  }
  // Counts each call, including refused ones, whereas VdCount rises only for those that pass the
  // conditions.
  ++VdStartNum;
}

// --- native, float icon, lucency ---

bool TovControl::getBigNativeFlag() {
  const bool ok = Loaded(TovAdType::NativeBig);
  Log(TAG + "getBigNativeFlag--------->" + ToText(ok));
  return ok;
}

void TovControl::showBigNative() {
  Log(TAG + "showBigNative--------->" + ToText(nativeBigSwitch));
  if (nativeBigSwitch)
    if (TovAdInterface* ad = Ad(TovAdType::NativeBig)) ad->show();
}

void TovControl::hideBigNative() {
  Log(TAG + "hideBigNative--------->" + ToText(nativeBigSwitch));
  if (nativeBigSwitch)
    if (TovAdInterface* ad = Ad(TovAdType::NativeBig)) ad->hide();
}

bool TovControl::getFloatIconFlag() {
  const bool ok = Loaded(TovAdType::FloatIcon);
  Log(TAG + "getFloatIconFlag--------->" + ToText(ok));
  return ok;
}

void TovControl::showFloatIcon(float posx, float posy) {
  // There is no colon after "posy", and the tests compare this text as it stands.
  Log(TAG + "showFloatIcon--------->" + ToText(floatSwitch) + "==posx:" + ToText(posx) +
      "==posy" + ToText(posy));
  if (floatSwitch)
    if (TovAdInterface* ad = Ad(TovAdType::FloatIcon)) ad->show(posx, posy);
}

void TovControl::hideFloatIcon() {
  Log(TAG + "hideFloatIcon--------->" + ToText(floatSwitch));
  if (floatSwitch)
    if (TovAdInterface* ad = Ad(TovAdType::FloatIcon)) ad->hide();
}

bool TovControl::getNativeLucencyFlag() {
  const bool ok = Loaded(TovAdType::NativeLucency);
  Log(TAG + "getNativeLucencyFlag--------->" + ToText(ok));
  return ok;
}

void TovControl::showNativeLucency(float posx, float posy) {
  Log(TAG + "showNativeLucency--------->" + ToText(nativeLucencySwitch) + "==posx:" +
      ToText(posx) + "==posy" + ToText(posy));
  if (nativeLucencySwitch)
    if (TovAdInterface* ad = Ad(TovAdType::NativeLucency)) ad->show(posx, posy);
}

void TovControl::hideNativeLucency() {
  Log(TAG + "hideNativeLucency--------->" + ToText(nativeLucencySwitch));
  if (nativeLucencySwitch)
    if (TovAdInterface* ad = Ad(TovAdType::NativeLucency)) ad->hide();
}

}  // namespace PelSDK
