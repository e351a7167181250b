/*
 * Builds a hidden full-screen policy page under a given parent and closes it through its Back
 * button. The back key invokes that button's click instead of hiding the page itself, so listeners
 * a screen adds to the button run for the key too. The button is looked up by object name, so the
 * names in the builder and in the lookup must change together.
 */
#include "flow/sceneflow/privacy_page.h"

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_keep_clear.h"
#include "engine/ui/ui_modal.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "flow/sceneflow/flow_ui.h"

namespace {

const char* const kPolicy[] = {
    "本游戏把进度、设置和购买记录只保存在本机，不会上传。 The game keeps your progress, settings and "
    "purchases on this device only and uploads none of it.",
    "登录、广告和支付由发行渠道提供，适用渠道的隐私政策。 Sign-in, ads and payments come from the "
    "channel that published the game, under the channel's own privacy policy.",
    "卸载游戏即删除它保存的全部数据。 Uninstalling the game removes everything it stored.",
};

// Presses the page's Back button on the back key's frame while the page is up.
class BackKeyCloses : public engine::Component {
 public:
  void OnFrame() override {
    if (!engine::Input::KeyDown(engine::Key::Back)) return;
    engine::UiButton& back = PrivacyPageBackButton(Object());
    back.onClick.Invoke(back);
  }
};

}  // namespace

engine::SceneObject& BuildPrivacyPage(engine::SceneObject& parent, int rank) {
  engine::SceneObject& page = engine::CreateObject("PrivacyPage", &parent);
  page.Add<engine::UiRect>().SetStretch();
  page.Add<engine::UiModal>().priority = rank;
  auto& dim = page.Add<engine::UiPanel>();
  dim.color = engine::Color(0, 0, 0, 0.6f);
  // Touches beside the panel stop at the dim layer and do not reach the layout below.
  dim.raycastTarget = true;
  engine::SceneObject& panel = flow_ui::Node(page, "PrivacyPagePanel", {0, 0}, {1000, 600});
  panel.Add<engine::UiImage>().color = engine::Color(0.1f, 0.13f, 0.2f, 0.98f);
  flow_ui::Label(panel, "PrivacyPageTitle", "隐私政策 Privacy Policy", {0, -250}, {600, 56}, 36);
  // Rows are 86 high and 95 apart, centred at -165, -70 and 25, so the last one ends at 68. The
  // notice slot covers 97 to 173 and Back starts at 208; a fourth row, centred at 120, would run
  // into the slot.
  for (int i = 0; i < static_cast<int>(std::size(kPolicy)); ++i)
    flow_ui::Label(panel, "PrivacyPageText" + std::to_string(i), kPolicy[i], {0, -165.0f + 95.0f * i},
                   {900, 86}, 24);
  // The page covers the whole screen: a login line that comes meanwhile
  // goes here, over no words of the policy and not over Back.
  flow_ui::Node(panel, "PrivacyPageNoticeSlot", {0, 135}, {600, 76}).Add<engine::UiNoticeSlot>();
  engine::Ref<engine::SceneObject> mine(&page);
  // There is no target or operation here; the listener added below does the closing.
  flow_ui::Button(panel, "PrivacyPageBackButton", "返回 Back", {0, 240}, {220, 64}, nullptr, "")
      .onClick.Add([mine] {
        if (engine::SceneObject* p = mine.Get()) p->SetActive(false);
      });
  page.SetActive(false);
  return page;
}

engine::UiButton& PrivacyPageBackButton(engine::SceneObject& page) {
  // Each step is dereferenced at once, so page must be the root that BuildPrivacyPage returned.
  return *page.ChildNamed("PrivacyPagePanel")->ChildNamed("PrivacyPageBackButton")->Get<engine::UiButton>();
}

void CloseOnBackKey(engine::SceneObject& page) { page.Add<BackKeyCloses>(); }

bool IsWebAddress(const std::string& link) {
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test. It is case-sensitive, and an empty link gives false.
  return link.rfind("http://", 0) == 0 || link.rfind("https://", 0) == 0;
}
