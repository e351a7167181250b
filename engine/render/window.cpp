#include "engine/render/window.h"

#include <dlfcn.h>

#include <future>

#include "engine/render/gamepad.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/render/render_system.h"

#ifdef T3D_HAVE_UI
#include "engine/ui/ui_system.h"
#endif

namespace engine {

namespace {

// A key without a counterpart gives nullopt, and PollEvents then feeds nothing to Input.
std::optional<Key> MapKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE: case SDLK_AC_BACK: return Key::Back;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_w: return Key::W;
    case SDLK_a: return Key::A;
    case SDLK_s: return Key::S;
    case SDLK_d: return Key::D;
    case SDLK_q: return Key::Q;
    case SDLK_e: return Key::E;
    case SDLK_r: return Key::R;
    case SDLK_f: return Key::F;
    case SDLK_c: return Key::C;
    case SDLK_v: return Key::V;
    case SDLK_n: return Key::N;
    case SDLK_m: return Key::M;
    case SDLK_p: return Key::P;
    case SDLK_z: return Key::Z;
    case SDLK_x: return Key::X;
    case SDLK_h: return Key::H;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return Key::Shift;
    case SDLK_TAB: return Key::Tab;
    case SDLK_F1: return Key::F1;
    case SDLK_F2: return Key::F2;
    case SDLK_F3: return Key::F3;
    case SDLK_F4: return Key::F4;
    case SDLK_F5: return Key::F5;
    case SDLK_F9: return Key::F9;
    case SDLK_F10: return Key::F10;
    case SDLK_F11: return Key::F11;
    case SDLK_F12: return Key::F12;
    case SDLK_HOME: return Key::Home;
    default: break;
  }
  // Digits go by offset, so SDLK_5 gives Num0 + 5; this needs the digit values in Key to stay
  // consecutive and in order.
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
  return std::nullopt;
}

// Looks at the environment only, before SDL is touched. A named driver other than x11 or wayland
// passes without a display variable; otherwise one non-empty DISPLAY or WAYLAND_DISPLAY is enough.
bool HaveDisplay(std::string& why) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && *driver && std::string(driver) != "x11" && std::string(driver) != "wayland") return true;
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  if ((x && *x) || (w && *w)) return true;
  why = "no display: DISPLAY is not set (run under Xvfb for offscreen pictures)";
  return false;
}

std::future<void>& DriverLoad() {
  static std::future<void> load;
  return load;
}

}  // namespace

void Window::PrepareDriver() {
  if (DriverLoad().valid()) return;
  DriverLoad() = std::async(std::launch::async, [] {
    // The GLX vendor library, then Mesa's driver next to it: every Mesa
    // driver of a release is one file under several names, so loading one
    // loads the code of whichever the context later picks.
    void* glx = dlopen("libGLX_mesa.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (!glx) return;
    char dir[4096] = {0};
    if (dlinfo(glx, RTLD_DI_ORIGIN, dir) != 0) return;
    dlopen((std::string(dir) + "/dri/swrast_dri.so").c_str(), RTLD_LAZY | RTLD_LOCAL);
  });
}

std::unique_ptr<Window> Window::Open(const WindowOptions& opts, std::string& why) {
  if (!HaveDisplay(why)) return nullptr;
  if (DriverLoad().valid()) DriverLoad().wait();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  // Game controllers are optional: without the subsystem the keyboard and the pointer still play.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  // A plain window framebuffer: on a software rasteriser a multisampled one
  // costs its four samples per pixel (and their resolve at each swap) even
  // with multisampling switched off, which nearly doubled the low quality's
  // frame. The high quality multisamples offscreen and resolves into it.
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= opts.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  std::unique_ptr<Window> w(new Window());
  w->hidden_ = opts.hidden;
  w->window_ = SDL_CreateWindow(opts.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opts.width,
                                opts.height, flags);
  if (!w->window_) {
    why = std::string("cannot create a window: ") + SDL_GetError();
    return nullptr;  // the destructor closes the video subsystem
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->window_ || !w->context_) {
    why = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  if (epoxy_gl_version() < 33) {
    why = "OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
          std::to_string(epoxy_gl_version() % 10);
    return nullptr;
  }
  // Adaptive vsync when offered, else plain; a hidden window never waits.
  if (opts.vsync && !opts.hidden) {
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  w->SyncSize();
  return w;
}

// Tears down in reverse order: the renderer's GL side while the context still exists, then the
// context, the window and the video subsystem. The renderer is not owned, and is touched only
// while the shared flag says the GUI backend is up.
Window::~Window() {
  // Normally the renderer shut the GUI's window side down already.
  if (*guiBackend_ && renderer_) renderer_->ReleaseGl();
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::AttachRenderer(Engine& engine, std::string& why) {
  renderer_ = &InstallRenderer(engine, true);
  if (!renderer_->HasGl()) {
    why = "the renderer could not start on this OpenGL context";
    return false;
  }
  if (!*guiBackend_) *guiBackend_ = ImGui_ImplSDL2_InitForOpenGL(window_, context_);
  renderer_->SetOffscreen(hidden_);
  std::shared_ptr<bool> backend = guiBackend_;
  renderer_->SetPlatformHooks([] { ImGui_ImplSDL2_NewFrame(); },
                              [backend] {
                                if (*backend) ImGui_ImplSDL2_Shutdown();
                                *backend = false;
                              });
  renderer_->SetFullscreenHook([this](bool on) { return SetFullscreen(on); });
  SyncSize();
  return true;
}

bool Window::SetFullscreen(bool on) {
  if (hidden_) return false;  // offscreen pictures keep their size
  if (on == fullscreen_) return true;
  if (on) {
    SDL_GetWindowPosition(window_, &windowed_[0], &windowed_[1]);
    SDL_GetWindowSize(window_, &windowed_[2], &windowed_[3]);
    // Without a window manager nobody makes the window as large as the
    // screen: SDL reports the screen's size while the window and its
    // framebuffer keep the old one, and what lies beyond it stays black.
    // Made the screen's size first, the window fills it either way.
    SDL_Rect screen;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen) == 0) {
      SDL_SetWindowPosition(window_, screen.x, screen.y);
      SDL_SetWindowSize(window_, screen.w, screen.h);
    }
  }
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
  fullscreen_ = on;
  if (!on && windowed_[2] > 0 && windowed_[3] > 0) {
    // The same without a window manager on the way back: the old size and place.
    SDL_SetWindowSize(window_, windowed_[2], windowed_[3]);
    SDL_SetWindowPosition(window_, windowed_[0], windowed_[1]);
  }
  SyncSize();
  return true;
}

void Window::SetIcon(int width, int height, const std::vector<uint8_t>& rgba) {
  // A 32 x 32 icon needs 32 * 32 * 4 = 4096 bytes; a shorter buffer is ignored, since SDL would
  // read past its end. The size_t cast keeps the product from overflowing int.
  if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * height * 4) return;
  // The surface borrows the pixels of rgba, so they must stay alive until SDL_FreeSurface, which
  // leaves them alone.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                      width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return;
  SDL_SetWindowIcon(window_, s);
  SDL_FreeSurface(s);
}

void Window::Size(int& w, int& h) const { SDL_GetWindowSize(window_, &w, &h); }
void Window::DrawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window_, &w, &h); }

std::string Window::GlVersion() const {
  const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return v ? v : "unknown";
}

// On a high-DPI display the two sizes differ, for example a 1280 x 720 window with a 2560 x 1440
// framebuffer. Platform gets window units and the renderer gets pixels. The safe area is the whole
// window.
void Window::SyncSize() {
  int w = 0, h = 0, dw = 0, dh = 0;
  Size(w, h);
  DrawableSize(dw, dh);
  Platform::SetScreenSize(w, h);
  Platform::SetSafeArea({0, 0, float(w), float(h)});
  if (renderer_) renderer_->SetDrawableSize(dw, dh);
}

bool Window::PollEvents() {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    if (*guiBackend_) ImGui_ImplSDL2_ProcessEvent(&ev);
    if (FeedGamepadEvent(ev)) continue;
    // A developer panel under the pointer keeps the click to itself.
    const bool guiMouse = *guiBackend_ && ImGui::GetCurrentContext() && ImGui::GetIO().WantCaptureMouse;
    switch (ev.type) {
      case SDL_QUIT:
        closed_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_RESIZED) SyncSize();
        // What the desktop showed of the window may be gone: show a frame even if nothing changed.
        if (renderer_ && ev.window.event != SDL_WINDOWEVENT_MOVED && ev.window.event != SDL_WINDOWEVENT_CLOSE)
          renderer_->ShowNextFrame();
        if (ev.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Input::FeedFocus(true);
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Input::FeedFocus(false);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const bool down = ev.type == SDL_KEYDOWN;
        if (down && ev.key.repeat) break;
#ifdef T3D_HAVE_UI
        if (down && ev.key.keysym.sym == SDLK_BACKSPACE) Input::FeedTyped(Input::kTypedBackspace);
        if (down && (ev.key.keysym.sym == SDLK_RETURN || ev.key.keysym.sym == SDLK_KP_ENTER))
          Input::FeedTyped(Input::kTypedEnter);
#endif
        if (auto k = MapKey(ev.key.keysym.sym)) Input::FeedKey(*k, down);
        break;
      }
#ifdef T3D_HAVE_UI
      case SDL_TEXTINPUT:
        Input::FeedTyped(ev.text.text);
        break;
#endif
      case SDL_MOUSEMOTION:
        Input::FeedPointerMove(Vec2(float(ev.motion.x), float(ev.motion.y)));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (ev.button.button != SDL_BUTTON_LEFT) break;
        if (guiMouse && ev.type == SDL_MOUSEBUTTONDOWN) break;
        Input::FeedPointer(Vec2(float(ev.button.x), float(ev.button.y)), ev.type == SDL_MOUSEBUTTONDOWN);
        break;
      default:
        break;
    }
  }
  return !closed_;
}

// A hidden window is never presented; AttachRenderer has switched its renderer to offscreen
// drawing.
void Window::Swap() {
  if (!hidden_) SDL_GL_SwapWindow(window_);
}

}  // namespace engine
