// Every screen of the game at every screen shape it meets: nothing off the
// screen, no control or readout under the banner strip or under another
// element, every text inside its box. One walk over the screens; each is
// laid out again at each size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <sstream>

#include "content/register.h"
#include "engine/core/input.h"
#include "engine/core/script_hooks.h"
#include "engine/core/time.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/render/gui.h"
#include "engine/render/gui_internal.h"
#include "engine/testing/test_world.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "flow/progress/pref_keys.h"
#include "flow/sceneflow/qarn_application.h"
#include "frontend/menu/rating_system.h"
#include "game/gameplay/gameplay_screens_handler.h"
#include "sdk/channel/mini/desktop_mini_platform.h"
#include "sdk/default/toast_gui.h"
#include "sdk/native_desktop/desktop_native_sdk.h"

namespace {

using engine::ScreenRect;
using engine::SceneObject;
using engine::UiRect;

struct Size {
  int w, h;
  const char* name;
};
const Size kSizes[] = {{1280, 720, "1280x720"},
                       {1024, 768, "1024x768"},
                       {1560, 720, "1560x720"},
                       {2520, 1080, "2520x1080"},
                       {960, 540, "960x540"}};

// Pixels of slack for rounding.
constexpr float kSlack = 1.5f;

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
  const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return w > kSlack && h > kSlack;
}
bool Inside(const ScreenRect& in, const ScreenRect& box) {
  return in.x >= box.x - kSlack && in.y >= box.y - kSlack && in.x + in.width <= box.x + box.width + kSlack &&
         in.y + in.height <= box.y + box.height + kSlack;
}
std::string Show(const ScreenRect& r) {
  std::ostringstream o;
  o << "(" << int(r.x) << "," << int(r.y) << " " << int(r.width) << "x" << int(r.height) << ")";
  return o.str();
}
bool Related(SceneObject* a, SceneObject* b) {
  for (SceneObject* p = a; p; p = p->Parent())
    if (p == b) return true;
  for (SceneObject* p = b; p; p = p->Parent())
    if (p == a) return true;
  return false;
}

// What a piece of the screen is, for the checks.
struct Piece {
  UiRect* rect;
  ScreenRect box;  // for texts: the ink, where the text is drawn
  bool control = false;
  bool text = false;
  bool plate = false;  // an image or panel (drawn under its children)
  std::string Name() const {
    std::string n = rect->Object().Name();
    if (auto* t = rect->Object().Get<engine::UiText>(); t && text) n += " \"" + t->text + "\"";
    return n;
  }
};

// The ink of a label: its lines at its pixel size, placed as it is drawn.
ScreenRect Ink(const engine::UiText& t, const ScreenRect& r, bool& fits) {
  const float size = t.PixelFontSize();
  const int lines = engine::gui_internal::AddText(nullptr, r, t.text, size, 0, engine::TextAlign::Center,
                                                  engine::TextVAlign::Middle, t.wrap ? r.width : 0.0f);
  float width = 0;
  std::string line;
  std::istringstream in(t.text);
  while (std::getline(in, line)) width = std::max(width, engine::Gui::MeasureText(line, size).x);
  if (t.wrap) width = std::min(width, r.width);
  const float height = lines * size;
  fits = width <= r.width + kSlack && height <= r.height + kSlack;
  return {r.x + (r.width - width) * 0.5f, r.y + (r.height - height) * 0.5f, width, height};
}

// Player-facing words come in both languages, "中文 English"; names of the
// game and of keys are the same in both.
bool OneLanguageOnly(const std::string& text) {
  static const char* const kNames[] = {"Transport 3D", "Shift", "Esc", "iOS"};
  for (const char* n : kNames)
    if (text == n) return false;
  // The gift card's message is the system's own text, word for word.
  if (text.rfind("Congratulations You Have Recieved ", 0) == 0) return false;
  // Signs and units read the same in both: the pause sign, km/h, R (reverse).
  static const char* const kSigns[] = {"II", "km", "h", "m", "s", "R", "X"};
  bool chinese = false, english = false;
  std::string word;
  auto endWord = [&] {
    bool sign = false;
    for (const char* k : kSigns) sign |= word == k;
    english |= word.size() >= 2 && !sign;
    word.clear();
  };
  for (unsigned char c : text) {
    chinese |= c >= 0xE3 && c <= 0xE9;  // lead bytes of the CJK blocks in UTF-8
    if (std::isalpha(c)) word += static_cast<char>(c);
    else endWord();
  }
  endWord();
  return chinese != english;
}

std::vector<std::string> Check(engine::Engine& e, const std::string& where, bool bannerStrip) {
  std::vector<std::string> out;
  auto& ui = engine::UiSystem::Of(e);
  ui.UpdateLayout(true);
  const float sw = static_cast<float>(engine::Platform::ScreenWidth());
  const float sh = static_cast<float>(engine::Platform::ScreenHeight());
  const ScreenRect screen{0, 0, sw, sh};
  // The channel's bottom banner: a phone banner's proportions at the bottom centre.
  const float s = engine::UiCanvas::FitScaleFor({1280, 720}, int(sw), int(sh));
  const ScreenRect banner{sw * 0.5f - 300 * s, sh - 72 * s, 600 * s, 72 * s};

  std::vector<Piece> pieces;
  int floor = -1;  // the last full-screen backdrop that takes touches: what is under it is covered
  for (UiRect* r : ui.DrawList()) {
    SceneObject& o = r->Object();
    if (!o.ActiveInHierarchy()) continue;
    Piece p{r, r->ScreenRectPx()};
    for (auto* sel : o.GetAll<engine::UiSelectable>()) p.control |= sel->IsActiveAndEnabled();
    auto* t = o.Get<engine::UiText>();
    p.text = t && t->Visible() && !t->text.empty();
    bool raycast = false;
    for (auto* g : o.GetAll<engine::UiImage>()) {
      p.plate |= g->IsActiveAndEnabled();
      raycast |= g->raycastTarget;
    }
    for (auto* g : o.GetAll<engine::UiPanel>()) {
      p.plate |= g->IsActiveAndEnabled();
      raycast |= g->raycastTarget;
    }
    const bool fullScreen = p.box.width >= sw * 0.95f && p.box.height >= sh * 0.95f;
    if (fullScreen) {
      if (raycast) floor = r->DrawIndex();
      continue;  // a backdrop, not a piece
    }
    if (p.text) {
      bool fits = true;
      p.box = Ink(*t, r->ScreenRectPx(), fits);
      if (!fits) out.push_back(where + ": text " + p.Name() + " does not fit its box " + Show(r->ScreenRectPx()));
      if (OneLanguageOnly(t->text)) out.push_back(where + ": text " + p.Name() + " is in one language only");
    }
    if (p.control || p.text || p.plate) pieces.push_back(p);
  }
  if (SceneObject* b = e.FindByName("NativeBanner"); b && b->ActiveInHierarchy()) bannerStrip = true;
  std::erase_if(pieces, [&](const Piece& p) { return p.rect->DrawIndex() < floor; });

  for (const Piece& p : pieces) {
    if (!(p.control || p.text)) continue;
    if (!Inside(p.box, screen)) out.push_back(where + ": " + p.Name() + " is off the screen " + Show(p.box));
    bool inBanner = false;
    for (SceneObject* a = &p.rect->Object(); a; a = a->Parent()) inBanner |= a->Name() == "NativeBanner";
    if (bannerStrip && !inBanner && Overlap(p.box, banner))
      out.push_back(where + ": " + p.Name() + " is under the banner strip " + Show(p.box));
  }
  for (size_t i = 0; i < pieces.size(); ++i)
    for (size_t j = i + 1; j < pieces.size(); ++j) {
      const Piece& a = pieces[i];  // drawn first
      const Piece& b = pieces[j];  // drawn over it
      if (!(a.control || a.text || b.control || b.text)) continue;  // plates on plates
      if (Related(&a.rect->Object(), &b.rect->Object())) continue;
      if (!Overlap(a.box, b.box)) continue;
      // A plate that holds the whole of a piece is its backdrop (drawn
      // first) or a tint over it (a lock over a locked button).
      if (a.plate && !a.control && !a.text && Inside(b.box, a.box)) continue;
      if (b.plate && !b.control && !b.text && Inside(a.box, b.box)) continue;
      out.push_back(where + ": " + b.Name() + " " + Show(b.box) + " lies over " + a.Name() + " " + Show(a.box));
    }
  return out;
}

struct Game {
  engine::TestWorld w;
  std::shared_ptr<Kestro::DesktopNativeSdk> native;
  Game() {
    engine::Platform::SetScreenSize(1280, 720);
    content::RegisterAll(w.engine);
    native = Kestro::DesktopNativeSdk::Install({});
  }
  void Open(const std::string& scene) {
    w.engine.LoadSceneNow(scene);
    w.Frames(3);
  }
  void Click(const std::string& target) {
    std::string why;
    EXPECT_TRUE(engine::ScriptHooks::Pointer(target, engine::PointerAction::Click, why)) << why;
    w.Frames(3);
  }
  void Menu(int display = 0) {
    QARNApplication::MainMenuDisplayCount = display;
    engine::Prefs::SetInt(keys::NewUser, 1);
    engine::Prefs::SetInt(keys::Accept, 1);
    Open("MainMenu");
  }
  void Level(int level) {
    engine::Prefs::SetInt(keys::SelectedLevel, level);
    Open("Gameplay");
  }
  void Playing(int level) {
    Level(level);
    Click("ObjectiveOkButton");
    w.Frames(20);
  }
  Kestro::DesktopNativeScreens& Screens() { return native->Screens(); }
  // The bridge's demonstration screens on the desktop mini platform, its ads loaded.
  void MiniGame() {
    PelSDK::InstallDesktopMiniPlatform();
    Open("PelSDKTestScene");
    w.RunFor(1.5);
    Click("Btn_MenuAds");
    w.RunFor(1.5);
  }
};

struct State {
  const char* name;
  std::function<void(Game&)> open;
  bool banner = false;  // the channel's banner strip is up
};

TEST(ScreenLayouts, EveryScreenHoldsItsLayoutAtEverySize) {
  const State states[] = {
      {"privacy gate", [](Game& g) { g.Open("PrivacyPolicy"); }},
      {"privacy gate, the policy", [](Game& g) { g.Open("PrivacyPolicy"); g.Click("PrivacyButton"); }},
      // The channel's login line comes while the first screen is up.
      {"privacy gate, the policy and the login notice",
       [](Game& g) {
         g.Open("PrivacyPolicy");
         g.Click("PrivacyButton");
         g.Screens().ShowLoginNotice("欢迎回来，游客 已登录 Welcome back, guest");
         g.w.Frames(2);
       }},
      {"privacy gate and the login notice",
       [](Game& g) {
         g.Open("PrivacyPolicy");
         g.Screens().ShowLoginNotice("登录失败，请稍后再试 Sign-in failed, try again later");
         g.w.Frames(2);
       }},
      {"main menu with the privacy notice",
       [](Game& g) {
         g.Menu();
         engine::Prefs::Delete(keys::Accept);
         g.Open("MainMenu");
       }},
      {"main menu", [](Game& g) { g.Menu(); }},
      {"settings", [](Game& g) { g.Menu(); g.Click("SettingsButton"); }},
      {"keys page", [](Game& g) { g.Menu(); g.Click("SettingsButton"); g.Click("KeysButton"); }},
      {"privacy policy page",
       [](Game& g) {
         g.Menu();
         g.Click("SettingsButton");
         g.Click("PrivacyPolicyButton");
       }},
      {"vehicle picker", [](Game& g) { g.Menu(); g.Click("VehiclesButton"); }},
      {"quit question", [](Game& g) { g.Menu(); g.Click("QuitButton"); }},
      {"rate-us dialog", [](Game& g) { g.Menu(1); g.w.RunFor(0.6); }},
      {"rating prompt",
       [](Game& g) {
         g.Menu();
         if (RatingSystem* r = RatingSystem::Known()) r->ShowRatingUnconditionaly();
         g.w.RunFor(0.6);
       }},
      {"level selection", [](Game& g) { g.Open("LevelSelection"); }, true},
      {"level selection, first visit: the first tip and the login notice",
       [](Game& g) {
         g.Open("LevelSelection");
         g.Screens().ShowLoginNotice("欢迎回来，游客 已登录 Welcome back, guest");
         g.w.RunFor(1.2);
       },
       true},
      {"level selection, a later visit: the next tip, the banner and a login notice",
       [](Game& g) {
         g.Menu();
         g.Open("LevelSelection");
         g.Screens().ShowLoginNotice("登录失败，请稍后再试 Sign-in failed, try again later");
         g.w.RunFor(1.0);
       },
       true},
      {"store", [](Game& g) { g.Open("Store"); }},
      {"premium items", [](Game& g) { g.Open("ProductPurchase"); }},
      // A purchase the balance does not cover: the status line says so,
      // clear of the banner strip that the level selection brought up.
      {"store, not enough coins", [](Game& g) { g.Open("Store"); g.Click("BuyCoins0"); }, true},
      {"premium items, not enough diamonds",
       [](Game& g) {
         g.Open("ProductPurchase");
         g.Click("BuyDiamonds0");
       },
       true},
      {"objective", [](Game& g) { g.Level(0); }},
      // A login line over a level's objective (a run started in the
      // level): it spares the readouts beside the dialog, which dims
      // nothing. (No banner yet: the first visit's level selection asks
      // for none.)
      {"helicopter objective and the login notice",
       [](Game& g) {
         g.Level(3);
         g.Screens().ShowLoginNotice("欢迎回来，游客 已登录 Welcome back, guest");
         g.w.Frames(2);
       }},
      {"bus, buttons", [](Game& g) { g.Playing(0); }, true},
      {"bus at the stop", [](Game& g) { g.Playing(0); g.w.RunFor(1); }, true},
      {"jeep, wheel",
       [](Game& g) {
         g.Playing(13);
         g.Click("LandControlSwitch");
       },
       true},
      {"trailer truck", [](Game& g) { g.Playing(5); }, true},
      {"cargo helicopter", [](Game& g) { g.Playing(8); }, true},
      {"passenger helicopter", [](Game& g) { g.Playing(3); }, true},
      {"pause", [](Game& g) { g.Playing(0); g.Click("PauseButton"); }, true},
      {"exit question in a level",
       [](Game& g) {
         g.Playing(0);
         engine::Input::FeedKey(engine::Key::Back, true);
         g.w.Frame();
         engine::Input::FeedKey(engine::Key::Back, false);
         g.w.Frames(2);
       },
       true},
      // The result screens with the banner strip too: a channel may bring
      // its banner back when the interstitial closes.
      {"gift card", [](Game& g) { g.Playing(0); GameplayScreensHandler::LevelDidCompleted(); g.w.Frames(3); },
       true},
      {"gift card, picked",
       [](Game& g) {
         g.Playing(0);
         GameplayScreensHandler::LevelDidCompleted();
         g.w.Frames(3);
         g.Click("GiftCard2");
       },
       true},
      {"level complete",
       [](Game& g) {
         g.Playing(0);
         GameplayScreensHandler::ShowLevelCompleteScreen();
         g.w.Frames(3);
       },
       true},
      {"level failed", [](Game& g) { g.Playing(0); GameplayScreensHandler::LevelDidFailed(); g.w.Frames(3); },
       true},
      {"channel interstitial", [](Game& g) { g.Menu(); g.Screens().ShowInterstitial(); g.w.Frames(2); }},
      {"channel rewarded video", [](Game& g) { g.Menu(); g.Screens().ShowRewardedVideo(); g.w.Frames(2); }},
      {"channel payment",
       [](Game& g) {
         g.Menu();
         g.Screens().ShowPayDialog("金币 600 Coins", "600 枚金币 600 coins", 6, [](bool) {});
         g.w.Frames(2);
       }},
      {"channel login notice", [](Game& g) { g.Menu(); g.Screens().ShowLoginNotice("欢迎回来，游客 已登录 Welcome back, guest"); g.w.Frames(2); }},
      {"channel big native ad", [](Game& g) { g.Menu(); g.Screens().ShowBigNative(); g.w.Frames(2); }},
      {"mini-game banner and interstitial cards",
       [](Game& g) {
         g.MiniGame();
         g.Click("Btn_Inters");
       }},
      {"mini-game rewarded video card",
       [](Game& g) {
         g.MiniGame();
         g.Click("Btn_RewardVideo");
       }},
  };
  std::vector<std::string> problems;
  for (const State& st : states) {
    SCOPED_TRACE(st.name);
    Game g;
    st.open(g);
    if (HasFatalFailure()) return;
    for (const Size& sz : kSizes) {
      engine::Platform::SetScreenSize(sz.w, sz.h);
      g.w.Frame();
      auto p = Check(g.w.engine, std::string(st.name) + " at " + sz.name, st.banner);
      problems.insert(problems.end(), p.begin(), p.end());
    }
    engine::Platform::SetScreenSize(1280, 720);
  }
  std::string all;
  for (const auto& p : problems) all += p + "\n";
  EXPECT_TRUE(problems.empty()) << problems.size() << " problems:\n" << all;
}

// Every level's objective (the helicopter ones say the most, in both
// languages) inside its dialog, over nothing, at every screen shape.
TEST(ScreenLayouts, EveryLevelsObjectiveFitsItsDialog) {
  std::vector<std::string> problems;
  for (int level = 0; level < 17; ++level) {
    Game g;
    g.Level(level);
    for (const Size& sz : kSizes) {
      engine::Platform::SetScreenSize(sz.w, sz.h);
      g.w.Frame();
      auto p = Check(g.w.engine, "level " + std::to_string(level) + " objective at " + sz.name, true);
      problems.insert(problems.end(), p.begin(), p.end());
    }
    engine::Platform::SetScreenSize(1280, 720);
  }
  std::string all;
  for (const auto& p : problems) all += p + "\n";
  EXPECT_TRUE(problems.empty()) << problems.size() << " problems:\n" << all;
}

// The channel's login line on a first visit to the level selection, whether
// it comes before the first tip shows or while it is up: it goes to the
// room the screen keeps for it, over nothing that can be read or pressed
// (the title, the tips, a level), at every screen shape.
TEST(ScreenLayouts, TheLoginNoticeTakesTheLevelSelectionsNoticeSlot) {
  for (bool hintFirst : {false, true}) {
    SCOPED_TRACE(hintFirst ? "the hint up first" : "the notice first");
    Game g;
    g.Open("LevelSelection");
    if (hintFirst) g.w.RunFor(1.2);
    g.Screens().ShowLoginNotice("欢迎回来，游客 已登录 Welcome back, guest");
    if (!hintFirst) g.w.RunFor(1.2);
    g.w.Frames(2);
    SceneObject* hint = g.w.engine.FindByName("TutorialHelp0");
    ASSERT_TRUE(hint && hint->ActiveInHierarchy());
    for (const Size& sz : kSizes) {
      SCOPED_TRACE(sz.name);
      engine::Platform::SetScreenSize(sz.w, sz.h);
      g.w.Frames(2);
      for (const std::string& p : Check(g.w.engine, sz.name, true)) ADD_FAILURE() << p;
      SceneObject* notice = g.w.engine.FindByName("NativeLoginNotice");
      ASSERT_TRUE(notice && notice->ActiveInHierarchy());
      const ScreenRect at = notice->Get<UiRect>()->ScreenRectPx();
      SceneObject* room = g.w.engine.FindByName("NoticeSlot");
      ASSERT_TRUE(room);
      const ScreenRect slot = room->Get<UiRect>()->ScreenRectPx();
      EXPECT_TRUE(Inside(at, slot)) << "the notice " << Show(at) << " is not in its slot " << Show(slot);
    }
    engine::Platform::SetScreenSize(1280, 720);
  }
}

// A toast ("Progress could not be saved") over the level selection and its
// first tip: over nothing that can be pressed or read at every screen shape,
// in the room kept for notices where it fits (at 4:3 it is taller than the
// room and goes to the band above the layout).
TEST(ScreenLayouts, AToastOnTheLevelSelectionCoversNothing) {
  Game g;
  g.Open("LevelSelection");
  g.w.RunFor(1.2);
  Kestro::ToastGUI& toast = Kestro::ToastGUI::Instance();
  toast.ShowToast(engine::PrefStore::kNotSavedNotice, 2.0f);
  for (const Size& sz : kSizes) {
    SCOPED_TRACE(sz.name);
    engine::Platform::SetScreenSize(sz.w, sz.h);
    g.w.Frames(2);
    ASSERT_TRUE(toast.IsPlaying);
    const ScreenRect slot = g.w.engine.FindByName("NoticeSlot")->Get<UiRect>()->ScreenRectPx();
    const ScreenRect at{toast.RectBg.x, toast.RectBg.y, toast.RectBg.width, toast.RectBg.height};
    if (at.height <= slot.height + kSlack) {
      EXPECT_TRUE(Inside(at, slot)) << "the toast " << Show(at) << " is not in the slot " << Show(slot);
    }
    EXPECT_TRUE(Inside(at, {0, 0, float(sz.w), float(sz.h)})) << Show(at);
    for (UiRect* r : engine::UiSystem::Of(g.w.engine).DrawList()) {
      SceneObject& o = r->Object();
      if (!o.ActiveInHierarchy()) continue;
      bool matters = false;
      for (auto* sel : o.GetAll<engine::UiSelectable>()) matters |= sel->IsActiveAndEnabled();
      if (auto* t = o.Get<engine::UiText>(); t && t->Visible() && !t->text.empty()) matters = true;
      if (matters && Overlap(at, r->ScreenRectPx()))
        ADD_FAILURE() << "the toast " << Show(at) << " lies over " << o.Name() << " " << Show(r->ScreenRectPx());
    }
  }
  engine::Platform::SetScreenSize(1280, 720);
}

}  // namespace
