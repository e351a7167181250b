// The answer to each numbered request: what the stand-in shows, what it
// answers and after how long, by the outcome setting. Headless, it also
// presses the screens' buttons itself once the answer delay has passed.
#include "sdk/native_desktop/desktop_native_sdk.h"

#include <algorithm>

#include "engine/core/log.h"
#include "sdk/channel/pel_params.h"
#include "sdk/core/log_mask.h"
#include "sdk/core/zjson.h"
#include "sdk/native_desktop/desktop_native_internal.h"

namespace Kestro {

using PelSDK::AdParams;
using PelSDK::FromAndroid;
using PelSDK::SendAndroid;
using namespace native_desktop;

// Handles one bridge request. Nothing is returned to the caller: results go out through Answer and
// AnswerAd, or through the screens when a button is pressed. Outcome and delay are copied on
// entry, so a later change of settings does not alter what the cases here have already queued.
void DesktopNativeSdk::Request(int32_t type, const std::string& msg) {
  // Keeps the payload exactly as received, which lets tests compare order ids; only the log line
  // below is masked.
  _requests.emplace_back(type, msg);
  engine::Log::Info(std::string(kLog) + "request " + std::to_string(type) +
                    (msg.empty() ? "" : " " + MaskSecrets(msg)));
  DesktopNativeScreens& s = Screens();
  const Outcome out = settings.outcome;
  const double d = settings.answerDelay;
  // True without a window. The timers below then press the buttons that a player would press.
  const bool auto_ = !Interactive();
  switch (type) {
    case SendAndroid::Login:
      // The notice is shown, but no answer is queued, so the game goes on waiting.
      if (out == Outcome::Never) {
        s.ShowLoginNotice("正在登录… Signing in…");
      } else if (out == Outcome::Fail) {
        s.ShowLoginNotice("登录失败，请稍后再试 Sign-in failed, try again later");
        Answer(FromAndroid::LoginFail, "", d);
      } else {
        // Reached for Succeed and Cancel alike: cancelling applies to purchases and videos, not to
        // signing in.
        s.ShowLoginNotice("欢迎回来，游客 已登录 Welcome back, guest");
        Answer(FromAndroid::LoginSuccess, "desktop-guest", d);
        // These reports are delayed by 0.1 s more than the login answer, for example 0.6 s against
        // 0.5 s, so the game is logged in before they arrive.
        PaidOrdersAfterLogin();
      }
      break;
    case SendAndroid::switchAccount:
      // Fail, Cancel and Never all stay silent here, unlike logout below, which only Never leaves
      // unanswered.
      if (out == Outcome::Succeed) Answer(FromAndroid::onSwitchAccount, "", d);
      break;
    case SendAndroid::onLogout:
      if (out != Outcome::Never) Answer(FromAndroid::LogOut, "", d);
      break;
    case SendAndroid::Pay:
      RequestPay(msg, s);
      break;
    case SendAndroid::payOK:
      // Runs under every outcome; the payload is the order id to strike from the kept orders.
      ConfirmDelivery(msg);
      break;
    case SendAndroid::Gift: {
      if (out == Outcome::Never) break;
      Kestro::ZNode r = Kestro::ZNode::object();
      // Fail and Cancel both answer with a count of 0 and "fail".
      r["propNumber"] = out == Outcome::Succeed ? 100 : 0;
      r["propType"] = "coin";
      r["msg"] = out == Outcome::Succeed ? "success" : "fail";
      Answer(FromAndroid::onRedeemResult, Kestro::ZJson::Dump(r), d);
      break;
    }
    case SendAndroid::ShowInterVideo:
      if (out == Outcome::Fail) {
        AnswerAd(AdParams::AD_TYPE_INTERSTITIAL, AdParams::AD_SHOW_FAILED, d);
        break;
      }
      // The screen opens before the outcome is checked, so under Never it is up without any answer
      // and without a timer to close it.
      s.ShowInterstitial();
      if (out == Outcome::Never) break;
      AnswerAd(AdParams::AD_TYPE_INTERSTITIAL, AdParams::AD_SHOW_SUCCESS);
      // The timer queue is a member of s, so the captured reference lasts as long as the queue
      // does. In a window no timer is set and the player closes the screen.
      if (auto_) s.After(d, [&s] { s.CloseInterstitial(); });
      break;
    case SendAndroid::BannerAD:
      if (out == Outcome::Fail) {
        AnswerAd(AdParams::AD_TYPE_BANNER, AdParams::AD_LOAD_FAILED, d);
        break;
      }
      // The payload "1" puts the banner at the top; any other text puts it at the bottom. No timer
      // is set here, so it is not closed by the answer delay.
      s.ShowBanner(msg == "1");
      if (out != Outcome::Never) AnswerAd(AdParams::AD_TYPE_BANNER, AdParams::AD_SHOW_SUCCESS);
      break;
    case SendAndroid::HideBanner: s.HideBanner(); break;
    case SendAndroid::ShowRewardedVideo:
    case SendAndroid::showHiddenVideo:
      if (out == Outcome::Fail) {
        // A failed video sends two answers after the same delay: the ad status, then the result
        // "0". The game still reports a single "no reward".
        AnswerAd(AdParams::AD_TYPE_VIDEO, AdParams::AD_SHOW_FAILED, d);
        Answer(FromAndroid::onResult, "0", d);
        break;
      }
      s.ShowRewardedVideo();
      if (out == Outcome::Never) break;
      AnswerAd(AdParams::AD_TYPE_VIDEO, AdParams::AD_SHOW_SUCCESS);
      if (auto_) {
        // Cancel gives false here, so the video was shown but earns nothing.
        const bool reward = out == Outcome::Succeed;
        s.After(d, [&s, reward] { s.FinishVideo(reward); });
      }
      break;
    case SendAndroid::showBigNative:
      if (out == Outcome::Fail) {
        AnswerAd(AdParams::AD_TYPE_NATIVEBIG, AdParams::AD_SHOW_FAILED, d);
        break;
      }
      s.ShowBigNative();
      if (out != Outcome::Never) AnswerAd(AdParams::AD_TYPE_NATIVEBIG, AdParams::AD_SHOW_SUCCESS);
      break;
    case SendAndroid::hideBigNative: s.HideBigNative(); break;
    case SendAndroid::ShowFloatIcon:
    case SendAndroid::ShowNativeLucency: {
      const bool icon = type == SendAndroid::ShowFloatIcon;
      const int32_t adType = icon ? AdParams::AD_TYPE_FLOAT_ICON : AdParams::AD_TYPE_NATIVE_LUCENCY;
      // The centre is the fallback for each coordinate separately: {"PosX":0.2} gives 0.2 and 0.5.
      // Text that cannot be parsed leaves both at 0.5 and the request still goes on.
      float x = 0.5f, y = 0.5f;
      try {
        Kestro::ZNode p = Kestro::ZJson::Parse(msg);
        if (p.is_object() && p.contains("PosX") && p["PosX"].is_number()) x = p["PosX"].get<float>();
        if (p.is_object() && p.contains("PosY") && p["PosY"].is_number()) y = p["PosY"].get<float>();
      } catch (const Kestro::ZJsonError&) {
        engine::Log::Warning(std::string(kLog) + "position is not JSON; centred");
      }
      if (out == Outcome::Fail) {
        AnswerAd(adType, AdParams::AD_SHOW_FAILED, d);
        break;
      }
      if (icon) s.ShowFloatIcon(x, y);
      else s.ShowLucency(x, y);
      if (out != Outcome::Never) AnswerAd(adType, AdParams::AD_SHOW_SUCCESS);
      break;
    }
    case SendAndroid::HideFloatIcon: s.HideFloatIcon(); break;
    case SendAndroid::HideNativeLucency: s.HideLucency(); break;
    case SendAndroid::ShowSplash:
      if (out == Outcome::Fail) {
        AnswerAd(AdParams::AD_TYPE_SPLASH, AdParams::AD_LOAD_FAILED, d);
        break;
      }
      s.ShowSplash();
      if (out == Outcome::Never) break;
      AnswerAd(AdParams::AD_TYPE_SPLASH, AdParams::AD_SHOW_SUCCESS);
      // The close comes after at least one second: a delay of 0.5 gives 1.0, a delay of 2 gives 2.
      // It is queued in a window too.
      AnswerAd(AdParams::AD_TYPE_SPLASH, AdParams::AD_CLOSE, std::max(d, 1.0));
      break;
    case SendAndroid::getGameObbRes:
      if (out != Outcome::Never) Answer(FromAndroid::onResourceResult, out == Outcome::Fail ? "" : "desktop:" + msg, d);
      break;
    case SendAndroid::setGameArchive: {
      // Splits at the first underscore, so "slot_a_b" stores "a_b" under "slot". A key therefore
      // cannot contain an underscore, but the text can.
      const size_t cut = msg.find('_');
      if (cut != std::string::npos) _archives[msg.substr(0, cut)] = msg.substr(cut + 1);
      // Storing, reading and clearing all answer with the same message type. Storing and clearing
      // send "1" or "0", reading sends the text itself.
      if (out != Outcome::Never) Answer(FromAndroid::getGameArchive, out == Outcome::Fail ? "0" : "1", d);
      break;
    }
    case SendAndroid::getGameArchive:
      // An unknown key reads as empty text, the same answer as a failure.
      if (out != Outcome::Never) Answer(FromAndroid::getGameArchive, out == Outcome::Fail ? "" : _archives[msg], d);
      break;
    case SendAndroid::ClearGameArchive:
      _archives.erase(msg);
      if (out != Outcome::Never) Answer(FromAndroid::getGameArchive, out == Outcome::Fail ? "0" : "1", d);
      break;
    case SendAndroid::getBlockedWords: {
      if (out == Outcome::Never) break;
      const bool contains = msg.find("坏") != std::string::npos || msg.find("bad") != std::string::npos;
      // The first half tells whether the check worked, the second whether a blocked word was
      // found: "bad luck" gives "true_true", or "false_true" under Fail. The search is for a plain
      // substring, so "badge" matches too.
      Answer(FromAndroid::OnSelectResult,
             std::string(out == Outcome::Fail ? "false" : "true") + "_" + (contains ? "true" : "false"), d);
      break;
    }
    default:
      // Analytics, role data, pages, vibration, cross promotion: nothing to
      // show on the desktop; the log line above is the record.
      break;
  }
}

}  // namespace Kestro
