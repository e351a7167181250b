#include "ads/toast_mgr.h"

#include "engine/core/scene_object.h"
#include "engine/platform/main_thread.h"
#include "sdk/default/toast_gui.h"

void ToastMgr::Show(const std::string& mess, std::function<void(bool)>) {
  engine::Ref<ToastMgr> self(this);
  engine::MainThread::Post([self, mess] {
    ToastMgr* t = self.Get();
    if (!t) return;  // the panel went with its scene before the queue ran
    // Without a panel of its own the message goes on the SDK's toast
    // overlay: one toast at a time on the screen, and it goes by itself.
    if (!t->panel.Get()) {
      Kestro::ToastGUI::Instance().ShowToast(mess, kSeconds);
      return;
    }
    t->panel.Get()->SetActive(true);
    if (engine::UiText* text = t->toastText.Get()) text->SetText(mess);
  });
}

void ToastMgr::ShowAnywhere(const std::string& mess) {
  // Takes two queue steps: this one gets the instance, then Show posts the panel update.
  engine::MainThread::Post([mess] { ToastMgr::Instance().Show(mess); });
}

void HidePanel::DeActive() {
  Object().SetActive(false);
}

const engine::Operations* HidePanel::GetOperations() const {
  static const engine::OpTable<HidePanel> ops{{"DeActive", &HidePanel::DeActive}};
  return &ops;
}
