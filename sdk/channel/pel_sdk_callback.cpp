#include "sdk/channel/pel_sdk_callback.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "sdk/channel/pel_sdk_manager.h"
#include "sdk/core/log_mask.h"
#include "sdk/core/zjson.h"

namespace PelSDK {

namespace {

// A function-local static is built on the first call, so it does not depend on the order of static
// initialisation.
engine::Ref<PelSDKCallback>& InstanceRef() {
  static engine::Ref<PelSDKCallback> r;
  return r;
}

// A type of its own lets the second stage catch a malformed answer without catching every other
// runtime_error.
class BadAnswer : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The first `limit` bytes of a text, never ending inside a character, and
// "…" where it was longer.
std::string Cut(std::string text, size_t limit) {
  if (text.size() <= limit) return text;
  size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  text.resize(cut);
  return text + "…";
}

// An integer given as a JSON integer or as its decimal text.
int32_t IntegerThroughText(const Kestro::ZNode& n, const char* what) {
  std::string text;
  if (n.is_number_integer()) text = n.dump();
  else if (n.is_string()) text = n.get<std::string>();
  else throw BadAnswer(std::string(what) + " is not an integer");
  int32_t v = 0;
  const char* end = text.data() + text.size();
  auto r = std::from_chars(text.data(), end, v);
  if (text.empty() || r.ec != std::errc() || r.ptr != end)
    throw BadAnswer(std::string(what) + " \"" + Cut(text, 32) + "\" is not an integer");
  return v;
}

// Reads an optional member: missing or null gives "", a string comes without its quotes, and
// another value comes as its JSON text, so an orderId of 42 gives "42".
std::string Text(const Kestro::ZNode& o, const char* name) {
  auto it = o.find(name);
  if (it == o.end() || it->is_null()) return "";
  if (it->is_string()) return it->get<std::string>();
  return Kestro::ZJson::Dump(*it);
}

Kestro::ZNode JsonObject(const std::string& text, const char* what) {
  Kestro::ZNode n = Kestro::ZJson::Parse(text);
  // Valid JSON of another kind, such as [1], is refused because the callers look up members by
  // name.
  if (!n.is_object()) throw BadAnswer(std::string(what) + " is not a JSON object");
  return n;
}

bool ParseBool(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.erase(s.begin());
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (s == "true") return true;
  if (s == "false") return false;
  throw BadAnswer("\"" + Cut(s, 32) + "\" is not a boolean");
}

AdParams ReadAdParams(const std::string& msg) {
  Kestro::ZNode o = JsonObject(msg, "the ad result");
  AdParams p;
  p.platform = "android";
  p.adCode = Text(o, "adCode");
  p.adSource = Text(o, "adSource");
  // A missing or null number keeps the default from AdParams; one of the wrong form throws, so no
  // slot sees a half-read result.
  if (auto it = o.find("adType"); it != o.end() && !it->is_null())
    p.adType = IntegerThroughText(*it, "adType");
  if (auto it = o.find("adStatus"); it != o.end() && !it->is_null())
    p.adStatus = IntegerThroughText(*it, "adStatus");
  p.error = Text(o, "error");
  return p;
}

// Whether a text's "type" reads as a login answer's 2 however it is
// written ("2 ", 2.0, "+2"), so a login answer that is dropped for its
// form shows no more of itself than an accepted one.
bool MayBeLogin(const std::string& data) {
  size_t i = data.find("\"type\"");
  if (i == std::string::npos) return false;
  i += 6;
  auto skip = [&](const char* chars) {
    while (i < data.size() && std::strchr(chars, data[i]) && data[i] != '\0') ++i;
  };
  skip(" \t\r\n");
  if (i >= data.size() || data[i] != ':') return false;
  ++i;
  skip(" \t\r\n\"+");
  size_t digits = i;
  while (digits < data.size() && data[digits] == '0') ++digits;
  return digits < data.size() && data[digits] == '2' &&
         (digits + 1 >= data.size() || !std::isdigit(static_cast<unsigned char>(data[digits + 1])));
}

// An answer's text as the log may show it: credentials masked, and a
// login answer's text not at all (its message is the channel's session).
std::string Shown(const std::string& text, bool login) {
  if (login) return "(" + std::to_string(text.size()) + " characters, not shown)";
  return Kestro::MaskSecrets(text);
}

// Bytes of a dropped answer the log keeps: enough to see what it was.
constexpr size_t kDroppedExcerpt = 96;

// A dropped answer can be any size (one nested 100,000 deep is refused
// whole): its line shows the start of the masked text and how long it was.
// Masked first, then cut, so the cut can never undo a mask.
std::string Excerpt(const std::string& data) {
  const std::string shown = Shown(data, false);
  if (shown.size() <= kDroppedExcerpt) return shown;
  return Cut(shown, kDroppedExcerpt) + " (" + std::to_string(data.size()) + " bytes)";
}

void Dropped(std::string why, const std::string& data) {
  // The reader quotes the piece it stopped at, which may be a credential
  // without its name: the position it gives is enough.
  if (size_t k = why.find("; last read:"); k != std::string::npos) why.erase(k);
  engine::Log::Error("[PelReceive] answer dropped: " + Kestro::MaskSecrets(why) + ": " +
                     (MayBeLogin(data) ? Shown(data, true) : Excerpt(data)));
}

}  // namespace

PelSDKCallback& PelSDKCallback::InitCallback() {
  if (PelSDKCallback* c = InstanceRef().Get()) return *c;
  engine::SceneObject& o = engine::Engine::Current().CreateObject(OBJECT_NAME);
  PelSDKCallback& c = o.Add<PelSDKCallback>();
  InstanceRef() = &c;
  engine::Engine::Current().KeepAcrossScenes(&o);
  return c;
}

bool PelSDKCallback::HasInstance() {
  return InstanceRef().Get() != nullptr;
}

// Clears the reference without destroying the scene object, so the next InitCallback creates
// another one.
void PelSDKCallback::ResetForTests() {
  InstanceRef() = nullptr;
}

const engine::Operations* PelSDKCallback::GetOperations() const {
  static const engine::OpTable<PelSDKCallback> ops{{MESSAGE, &PelSDKCallback::Receive}};
  return &ops;
}

bool PelSDKCallback::recieveMessageFromAndroid(const std::string& data) {
  int32_t type = -1;
  std::string msg;
  try {
    Kestro::ZNode answer = JsonObject(data, "the answer");
    auto t = answer.find("type");
    if (t == answer.end()) throw BadAnswer("the answer has no type");
    type = IntegerThroughText(*t, "type");
    msg = Text(answer, "msg");
  } catch (const std::exception& e) {
    Dropped(e.what(), data);
    return false;
  }
  // A login answer may carry the channel's session credentials: its length
  // is logged, never its text. Every other answer is masked.
  const std::string shown = Shown(msg, type == FromAndroid::LoginSuccess && !msg.empty());
  engine::Log::Info("[PelReceive] type:" + std::to_string(type) + " msg:" + shown);

  try {
    PelSDKInterface& iface = PelSDKManager::Interface();
    switch (type) {
      case FromAndroid::InitSDKSuccessful: Raise(iface.OnInitSDKSuccessful); break;
      case FromAndroid::InitSDKFail: Raise(iface.OnInitSDKFail); break;
      case FromAndroid::LoginSuccess:
        PelSDKManager::IsLogin = true;
        Raise(iface.OnLoginSuccess, msg);
        break;
      case FromAndroid::LoginFail: Raise(iface.OnLoginFail); break;
      case FromAndroid::Exit: break;
      case FromAndroid::PayResult: {
        Kestro::ZNode o = JsonObject(msg, "the pay result");
        auto r = o.find("payResult");
        if (r == o.end()) throw BadAnswer("the pay result has no payResult");
        const int32_t code = IntegerThroughText(*r, "payResult");
        Raise(iface.OnPayResult, code, Text(o, "productId"), Text(o, "orderId"));
        break;
      }
      case FromAndroid::onRedeemResult: {
        Kestro::ZNode o = JsonObject(msg, "the redeem result");
        // Without a count a success would hand out nothing while reporting
        // the gift as redeemed: such an answer is dropped like a bad count.
        auto n = o.find("propNumber");
        if (n == o.end() || !n->is_number_integer())
          throw BadAnswer("propNumber is missing or not a JSON integer");
        const int32_t propNumber = IntegerThroughText(*n, "propNumber");
        Raise(iface.OnRedeemResult, propNumber, Text(o, "propType"), Text(o, "msg"));
        break;
      }
      case FromAndroid::onResult: Raise(iface.OnRewardVideo, msg); break;
      case FromAndroid::onResourceResult: Raise(iface.OnResourceResult, msg); break;
      case FromAndroid::LogOut:
        PelSDKManager::IsLogin = false;
        Raise(iface.OnLoginOut);
        break;
      case FromAndroid::onSwitchAccount: Raise(iface.OnSwitchAccount); break;
      case FromAndroid::getGameArchive:
        engine::Log::Info("msg::::::::::存档" + Kestro::MaskSecrets(msg));
        Raise(iface.OnGameArchiveResult, msg);
        break;
      case FromAndroid::OnSelectResult: {
        const size_t cut = msg.find('_');
        if (cut == std::string::npos) throw BadAnswer("the words result has no \"_\"");
        const bool first = ParseBool(msg.substr(0, cut));
        const bool second = ParseBool(msg.substr(cut + 1));
        Raise(iface.OnBlockedWordsResult, first, second);
        break;
      }
      case FromAndroid::onAdResult: {
        iface.RaiseAdResult(ReadAdParams(msg));
        break;
      }
      case FromAndroid::ThirdResult: Raise(iface.OnThirdPartyResult, msg); break;
      default: break;
    }
  } catch (const BadAnswer& e) {
    Dropped(e.what(), data);
    return false;
  } catch (const Kestro::ZJsonError& e) {
    Dropped(e.what(), data);
    return false;
  }
  return true;
}

}  // namespace PelSDK
