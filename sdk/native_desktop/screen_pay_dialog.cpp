// The payment dialog: product, description and price with Pay and Cancel;
// the answer goes to whoever asked for the dialog (the payment request), or
// nowhere when the payment is dropped on the way.
#include "sdk/native_desktop/desktop_native_sdk.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_image.h"
#include "sdk/native_desktop/desktop_native_internal.h"

namespace Kestro {

using namespace native_desktop;

void DesktopNativeScreens::ShowPayDialog(const std::string& productName,
                                         const std::string& productDesc, int32_t price,
                                         std::function<void(bool)> done) {
  if (IsOpen(_pay)) ClosePay(false);
  Discard(_pay);
  engine::SceneObject& s = Screen("NativePayDialog", true);
  Node(s, "NativePayCard", {0, 0}, {640, 420}).Add<engine::UiImage>().color = engine::Color(0.96f, 0.96f, 0.97f);
  const engine::Color ink(0.12f, 0.12f, 0.15f);
  Label(s, "NativePayTitle", "确认支付 Confirm payment", {0, -160}, {560, 60}, 40, ink);
  Label(s, "NativePayProduct", "商品 Item: " + productName, {0, -80}, {560, 50}, 32, ink);
  Label(s, "NativePayDesc", productDesc, {0, -25}, {560, 44}, 26, engine::Color(0.35f, 0.35f, 0.4f));
  // The price arrives in fen, the channel's smallest unit.
  char yuan[32];
  std::snprintf(yuan, sizeof yuan, "¥%d.%02d", price / 100, std::abs(price % 100));
  Label(s, "NativePayPrice", std::string("价格 Price: ") + yuan, {0, 40}, {560, 56}, 36, kAccent);
  Button(s, "NativePayButton", "支付 Pay", {-130, 140}, {220, 64}, engine::Color(0.1f, 0.62f, 0.3f), [this] { ClosePay(true); });
  Button(s, "NativePayCancel", "取消 Cancel", {130, 140}, {220, 64}, kGrey, [this] { ClosePay(false); });
  _pay = &s;
  _payDone = std::move(done);
}

void DesktopNativeScreens::DropPay() {
  if (!IsOpen(_pay)) return;
  Close(_pay);
  _payDone = nullptr;
  engine::Log::Info(std::string(kLog) + "payment left unanswered");
}

void DesktopNativeScreens::ClosePay(bool paid) {
  if (!IsOpen(_pay)) return;
  Close(_pay);
  auto done = std::move(_payDone);
  _payDone = nullptr;
  engine::Log::Info(std::string(kLog) + (paid ? "payment confirmed" : "payment cancelled"));
  if (done) done(paid);
}

}  // namespace Kestro
