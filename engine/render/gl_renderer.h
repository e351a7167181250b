// The OpenGL 3.3 core side of the render system. A frame (DrawScene) is a
// few passes, one file each:
//   gl_shadow_pass.cpp  the sun's shadow map around the main view (high)
//   gl_scene_pass.cpp   each camera's meshes, sky, water and sprites
//   gl_minimap_pass.cpp small corner views drawn at a lower rate, kept between
//   gl_still_view.cpp   a still scene's finished frame, kept while its cameras rest
//   gl_post_pass.cpp    the scene's target: multisampling and its resolve
//   gl_gui_pass.cpp     the ImGui draw data (UI canvas, GUI passes) on top
// and the resources they share: gl_program.h (programs and uniforms),
// gl_resources.h (meshes and textures), gl_batches.h (instanced batches),
// gl_target.h (offscreen targets), scene_index.h (what each view sees, in
// one walk of the frame).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/platform/platform.h"
#include "engine/render/gl_batches.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_resources.h"
#include "engine/render/gl_target.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"
#include "engine/render/scene_index.h"
#include "engine/render/texture.h"

struct ImDrawData;

namespace engine {

class Camera;
class MeshRenderer;
class Sprite;

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  // False (with why) when the context lacks what the renderer needs.
  bool Init(std::string& why);

  // Draws every active camera of engine into the current target.
  void DrawScene(Engine& engine, int width, int height, RenderStats& stats);
  // gl_still_view.cpp: what DrawScene would draw. Held: what it drew last
  // (no camera, or only cameras of a still scene, Camera::stillScene,
  // standing where they stood, and no picture to draw); Changed: cameras
  // of a still scene that moved, or pictures to draw; Moving: a camera
  // that sees things move (gameplay).
  enum class SceneChange { Moving, Changed, Held };
  SceneChange StillScene(Engine& engine, int width, int height);
  // Textures uploaded so far: a UI picture changed in place keeps its id.
  uint64_t TextureUploads() const { return resources_.Uploads(); }
  void NewGuiFrame();  // the GUI back end's device objects, made on first use
  void DrawGui(ImDrawData* data);
  uint32_t TextureId(const TexturePtr& t) { return t && t->bottomUp ? PictureFor(t) : resources_.TextureId(t); }
  // Offscreen target of the given size; 0 size: the window's framebuffer.
  void UseOffscreen(int width, int height);
  bool Offscreen() const { return offscreen_.Fbo() != 0; }
  bool ReadPixels(int width, int height, std::vector<uint8_t>& rgba);
  void FontAtlasChanged();
  void SetQuality(RenderQuality q) { quality_ = q; }
  // Logs GL errors raised since the last call, each code once per run.
  void CheckErrors();

 private:
  // The sun's shadow map and what it was last drawn for.
  struct ShadowMap {
    uint32_t fbo = 0, texture = 0;
    int size = 0;  // -1: the driver cannot make one
    Mat4 matrix{1.0f};
    bool ready = false;  // this frame's scene samples it
    bool valid = false;  // it holds the view of camSeen
    const Camera* camSeen = nullptr;
    Vec3 eye{0}, dir{0};
    int age = 0;
    bool deferred = false;
  };
  // A camera to draw this frame: where, with what, and which of the
  // frame's views (ViewQuery) gives its pieces.
  struct CameraView {
    Camera* camera = nullptr;
    ScreenRect rect{0, 0, 0, 0};  // pixels in its target, origin top left
    Mat4 viewProj{1.0f};
    int query = -1;        // -1: not drawn this frame (a kept corner view)
    int corner = -1;       // its kept picture (minimaps), -1: drawn into the scene
  };
  // A small corner view (the minimap) drawn into a picture of its own every
  // few frames and copied into place in between.
  struct CornerView {
    const Camera* camera = nullptr;
    uint64_t seq = 0;
    RenderTarget target;
    int age = 0;
    bool valid = false;
    int seen = 0;  // the frame it was last wanted
  };
  // The GPU side of a camera's picture (Camera::picture), made when either
  // the UI asks for it or its camera first draws.
  // The finished frame of cameras that see a still scene, and what it was
  // drawn for: the cameras' views, the frame's size, the quality, the sun.
  struct StillView {
    struct Seen {
      struct View {
        uint64_t seq = 0;
        ScreenRect rect;
        Mat4 viewProj{1.0f};
        Vec4 clearColor{0};
        int clear = 0;
        uint32_t mask = 0;
        uint64_t revision = 0;
        bool operator==(const View& o) const {
          return seq == o.seq && revision == o.revision && rect.x == o.rect.x && rect.y == o.rect.y && rect.width == o.rect.width &&
                 rect.height == o.rect.height && viewProj == o.viewProj && clearColor == o.clearColor &&
                 clear == o.clear && mask == o.mask;
        }
      };
      std::vector<View> cameras;
      int width = 0, height = 0;
      RenderQuality quality = RenderQuality::Low;
      Quat sun{1, 0, 0, 0};
      bool operator==(const Seen& o) const {
        return width == o.width && height == o.height && quality == o.quality && sun == o.sun &&
               cameras == o.cameras;
      }
    };
    RenderTarget target;
    Seen kept, now;
    bool valid = false;
  };
  // The GPU side of a camera's picture (Camera::picture), made when either
  // the UI asks for it or its camera first draws; and, for a camera of a
  // still scene, what it was last drawn for.
  struct Picture {
    std::weak_ptr<Texture> owner;
    PictureTarget target;
    StillView::Seen seen;
    bool drawn = false;
  };
  // 0 when the driver cannot make it.
  uint32_t PictureFor(const TexturePtr& t);
  // Per-frame lists, kept so their storage is reused.
  struct Scratch {
    std::vector<Camera*> cameras;
    std::vector<Camera*> pictures;
    std::vector<CameraView> views;
    std::vector<ViewQuery> queries;
    std::vector<MeshRenderer*> visible[32];
    struct Blended {
      float distance;
      const MeshRenderer* renderer;
      GpuMesh* mesh;
      Mat4 world;
      glm::mat3 normal;
    };
    std::vector<Blended> blended;
    std::vector<const Sprite*> sprites;
  };

  uint32_t FrameTarget() const { return offscreen_.Fbo(); }
  void Sweep();
  // The frame's screen cameras by depth into scratch_.cameras, picture cameras into scratch_.pictures.
  void CollectCameras(Engine& engine);
  // gl_still_view.cpp: what the screen's cameras show into out; false when
  // one of them does not see a still scene.
  bool StillViewOf(Engine& engine, int width, int height, StillView::Seen& out) const;
  // What camera c draws into rect of its target.
  static StillView::Seen::View SeenView(const Camera& c, const ScreenRect& rect);
  // The frame's part of what is seen: its size, the quality, the sun; no cameras yet.
  void SeenFrame(Engine& engine, int width, int height, StillView::Seen& out) const;
  // What the picture camera c would draw into out: one view, the picture's size.
  void StillPictureOf(Engine& engine, const Camera& c, StillView::Seen& out) const;
  // Whether c's picture must be drawn this frame (not a still scene's, or
  // its camera moved or its scene changed since).
  bool PictureWanted(Engine& engine, const Camera& c);
  // The kept frame put into the frame's target; false: the scene must be drawn.
  bool PlaceStillView(Engine& engine, int width, int height);
  // After the scene: keeps the frame when its cameras see a still scene;
  // complete: nothing of it waits for a later frame.
  void KeepStillView(Engine& engine, int width, int height, bool complete);
  // gl_shadow_pass.cpp: the camera whose view is shadowed this frame, if
  // any; redraw: the map is drawn again this frame, from the sun's view
  // lightViewProj.
  Camera* PlanShadows(Engine& engine, bool& redraw, Mat4& lightViewProj);
  bool MakeShadowMap();
  void DrawShadowMap(const std::vector<MeshRenderer*>& casters, const Mat4& lightViewProj, RenderStats& stats);
  // gl_scene_pass.cpp: one camera's pieces (from the frame's walk) into
  // view.rect of a target targetHeight pixels high.
  void DrawCamera(Engine& engine, const CameraView& view, int targetHeight, const std::vector<MeshRenderer*>& visible,
                  RenderStats& stats, bool shadows);
  // gl_minimap_pass.cpp: which cameras keep a picture of their own, and
  // which of those are drawn again this frame; then copying them into place.
  void PlanCornerViews(int width, int height);
  void DrawCornerViews(Engine& engine, RenderStats& stats);
  void PlaceCornerViews(int width, int height);
  // gl_picture_pass.cpp: the cameras that draw into pictures, after the scene.
  void DrawPictureViews(Engine& engine, RenderStats& stats);
  void DrawSky(const Shading& s);
  void Use(const Program& p, const Shading& s);
  void SubmitBatches(const std::vector<Batch*>& batches, RenderStats& stats);
  // gl_post_pass.cpp: binds the scene's target, returns its size.
  void BeginSceneTarget(int width, int height, int& sceneW, int& sceneH);
  void EndSceneTarget(int width, int height, int sceneW, int sceneH);

  ProgramSet programs_;
  GpuResources resources_;
  InstanceStream stream_;
  BatchPool opaque_, blended_, sprites_, casters_;
  RenderTarget offscreen_;    // headless frames and screenshots
  RenderTarget sceneTarget_;  // the scene apart from the frame: high (smoothed after) or scaled
  ShadowMap shadow_;
  Scratch scratch_;
  SceneIndex index_;
  std::vector<std::unique_ptr<CornerView>> corners_;
  std::unordered_map<const Texture*, std::unique_ptr<Picture>> pictures_;
  StillView still_;
  Shading shading_;  // what the current program was set up with
  const Program* current_ = nullptr;
  uint32_t skyVao_ = 0;
  MeshPtr spriteQuad_;
  RenderQuality quality_ = RenderQuality::High;
  int windowSamples_ = 0;  // the window's own framebuffer's, when it is the target
  int frame_ = 0;
  int drawsSinceFlush_ = 0;  // mesh draw calls binned since the last glFlush
  bool guiReady_ = false;
  std::vector<uint32_t> reportedErrors_;
};

}  // namespace engine
