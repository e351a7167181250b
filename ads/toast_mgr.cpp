/*
 * Carries toast requests over to the main thread, where the panel is shown and its text set.
 */
#include "ads/toast_mgr.h"

#include "engine/core/scene_object.h"
#include "engine/platform/main_thread.h"

void ToastMgr::Show(const std::string& mess, std::function<void(bool)>) {
  engine::Ref<ToastMgr> self(this);
  // The message is captured by value, because the caller's string may be gone when the queue runs.
  engine::MainThread::Post([self, mess] {
    ToastMgr* t = self.Get();
    if (!t) return;  // the panel went with its scene before the queue ran
    if (engine::SceneObject* p = t->panel.Get()) p->SetActive(true);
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
