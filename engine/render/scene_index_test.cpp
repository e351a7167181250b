// The renderer's scene index (which pieces each view of a frame gets) and
// the frame pacer's schedule; both headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/frame_pacer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/scene_index.h"
#include "engine/testing/test_world.h"

namespace engine {
namespace {

// A camera at the origin looking along +Z, 60 degrees, 16:9, out to 500 m.
ViewQuery Forward(uint32_t layers = kDefaultCullingMask) {
  Camera cam;
  ViewQuery q;
  q.planes = FrustumPlanes(cam.ProjectionMatrix(16.0f / 9.0f) * Mat4(glm::scale(Mat4(1.0f), Vec3(1, 1, -1))));
  q.layerMask = layers;
  return q;
}

bool Has(const std::vector<MeshRenderer*>& v, const MeshRenderer* r) {
  return std::find(v.begin(), v.end(), r) != v.end();
}

struct IndexFixture {
  TestWorld w;
  SceneIndex index;
  std::vector<MeshRenderer*> visible[2];
  MeshRenderer& Piece(const char* name, Vec3 at) {
    SceneObject& o = w.engine.CreateObject(name);
    o.GetTransform().SetPosition(at);
    return o.Add<MeshRenderer>(MakeBox({2, 2, 2}), nullptr);
  }
  // One frame of the renderer's side: update, then the walk for the views.
  void Frame(const ViewQuery* views, int count) {
    index.Update(w.engine);
    index.Gather(views, count, visible);
  }
};

TEST(SceneIndex, EachViewGetsWhatItSeesAndPiecesSettleAndMoveBack) {
  IndexFixture f;
  MeshRenderer& ahead = f.Piece("Ahead", {0, 0, 50});
  MeshRenderer& behind = f.Piece("Behind", {0, 0, -50});
  MeshRenderer& far = f.Piece("FarCity", {4000, 0, 4000});
  const ViewQuery views[] = {Forward(), Forward()};
  for (int frame = 0; frame < 20; ++frame) {
    f.Frame(views, 2);
    for (auto& v : f.visible) {
      EXPECT_TRUE(Has(v, &ahead));
      EXPECT_FALSE(Has(v, &behind));
      EXPECT_FALSE(Has(v, &far));
    }
  }
  EXPECT_EQ(f.index.Settled(), 3u) << "pieces that keep still join the grid";
  // A settled piece moved into view is drawn in that very frame, and goes
  // back to the moving pieces.
  far.GetTransform().SetPosition({5, 0, 80});
  f.Frame(views, 1);
  EXPECT_TRUE(Has(f.visible[0], &far));
  EXPECT_EQ(f.index.Moving(), 1u);
  // So is a piece that moved out of its cell to a place in view.
  behind.GetTransform().SetPosition({-5, 0, 120});
  f.Frame(views, 1);
  EXPECT_TRUE(Has(f.visible[0], &behind));
}

TEST(SceneIndex, SettledPieceWhoseMeshGrowsOrIsSwappedIntoViewIsDrawnAtOnce) {
  IndexFixture f;
  MeshRenderer& edited = f.Piece("Edited", {0, 0, -60});
  MeshRenderer& swapped = f.Piece("Swapped", {30, 0, -60});
  const ViewQuery views[] = {Forward()};
  for (int frame = 0; frame < 12; ++frame) f.Frame(views, 1);
  ASSERT_EQ(f.index.Settled(), 2u);
  EXPECT_TRUE(f.visible[0].empty());
  // Its own mesh edited to reach 100 m each way: in view from the next frame.
  for (Vertex& v : edited.mesh->vertices) v.position *= 100.0f;
  edited.mesh->Changed();
  f.Frame(views, 1);
  EXPECT_TRUE(Has(f.visible[0], &edited));
  EXPECT_FALSE(Has(f.visible[0], &swapped));
  for (int frame = 0; frame < 12; ++frame) f.Frame(views, 1);
  // Given another, bigger mesh, with no mesh edited anywhere.
  swapped.mesh = MakeBox({200, 200, 200});
  f.Frame(views, 1);
  EXPECT_TRUE(Has(f.visible[0], &swapped));
}

TEST(SceneIndex, RemovedHiddenAndOtherLayerPiecesAreLeftOut) {
  IndexFixture f;
  MeshRenderer& a = f.Piece("A", {0, 0, 40});
  MeshRenderer& b = f.Piece("B", {3, 0, 40});
  MeshRenderer& c = f.Piece("C", {-3, 0, 40});
  MeshRenderer& map = f.Piece("MapMarker", {0, 0, 60});
  map.Object().SetLayer(layers::Minimap);
  const ViewQuery views[] = {Forward(), Forward(kEveryLayer)};
  for (int frame = 0; frame < 12; ++frame) f.Frame(views, 2);
  EXPECT_FALSE(Has(f.visible[0], &map)) << "the main view leaves the map layer out";
  EXPECT_TRUE(Has(f.visible[1], &map));
  f.w.engine.Remove(&b.Object());
  c.Object().SetActive(false);
  f.w.Frame();  // removed objects are released at the end of the frame
  f.Frame(views, 2);
  EXPECT_TRUE(Has(f.visible[0], &a));
  EXPECT_EQ(f.visible[0].size(), 1u);
  EXPECT_EQ(f.visible[1].size(), 2u);
  // Shown again, it comes back.
  c.Object().SetActive(true);
  f.Frame(views, 1);
  EXPECT_TRUE(Has(f.visible[0], &c));
}

// What can move a settled piece without a write to its own transform, or
// take it away: each is seen in the frame it happens, while the pieces
// nobody touched are not looked at.
TEST(SceneIndex, SettledPiecesFollowTheirTreeAndIdleOnesAreNotVisited) {
  enum class Change { ParentMoved, GrandparentMoved, Reparented, ParentHiddenAndShown, Destroyed, WrittenInPlace };
  for (Change change : {Change::ParentMoved, Change::GrandparentMoved, Change::Reparented,
                        Change::ParentHiddenAndShown, Change::Destroyed, Change::WrittenInPlace}) {
    SCOPED_TRACE(int(change));
    IndexFixture f;
    SceneObject& city = f.w.engine.CreateObject("FarCity");
    SceneObject& block = f.w.engine.CreateObject("Block", &city);
    city.GetTransform().SetPosition({4000, 0, 4000});
    // A far piece under two groups, and many idle ones beside it.
    MeshRenderer& piece = f.Piece("Piece", {0, 0, 0});
    piece.Object().SetParent(&block, false);
    for (int i = 0; i < 200; ++i) f.Piece("Idle", {4000.0f + (i % 20) * 30.0f, 0, 4000.0f + (i / 20) * 30.0f});
    MeshRenderer& ahead = f.Piece("Ahead", {0, 0, 50});
    SceneObject& mover = f.w.engine.CreateObject("Mover");  // in view, with nothing under it
    mover.GetTransform().SetPosition({0, 0, 30});
    const ViewQuery views[] = {Forward()};
    for (int frame = 0; frame < 12; ++frame) f.Frame(views, 1);
    ASSERT_EQ(f.index.Settled(), 202u);
    // Nothing reported: only the piece in view is read.
    mover.GetTransform().SetPosition({1, 0, 30});
    f.Frame(views, 1);
    EXPECT_EQ(f.index.Visited(), 1u);
    EXPECT_TRUE(Has(f.visible[0], &ahead));

    switch (change) {
      case Change::ParentMoved:
        block.GetTransform().SetLocalPosition({-4000, 0, -3900});  // into view
        break;
      case Change::GrandparentMoved:
        city.GetTransform().SetPosition({0, 0, 100});
        break;
      case Change::Reparented:
        piece.Object().SetParent(&mover, false);  // its local pose kept: 30 m ahead
        break;
      case Change::ParentHiddenAndShown:
        block.SetActive(false);
        break;
      case Change::Destroyed:
        f.w.engine.Remove(&piece.Object());
        f.w.Frame();  // released at the end of the frame
        break;
      case Change::WrittenInPlace:
        piece.GetTransform().SetPosition(piece.GetTransform().Position());
        break;
    }
    f.Frame(views, 1);
    const bool inView = change == Change::ParentMoved || change == Change::GrandparentMoved ||
                        change == Change::Reparented;
    if (inView) {
      EXPECT_TRUE(Has(f.visible[0], &piece)) << "drawn in the frame it moved";
      EXPECT_EQ(f.index.Moving(), 1u);
    }
    if (change == Change::WrittenInPlace) {
      EXPECT_EQ(f.index.Moving(), 0u) << "written where it stood, it stays in the grid";
      EXPECT_EQ(f.index.Visited(), 2u);
    }
    if (change == Change::ParentHiddenAndShown || change == Change::Destroyed) {
      EXPECT_EQ(f.index.Settled() + f.index.Moving(), 201u);
      // The groups above it no longer report to the index: moving them
      // finds nothing.
      city.GetTransform().SetPosition({4001, 0, 4000});
      f.Frame(views, 1);
      EXPECT_EQ(f.index.Visited(), 1u);
    }
    if (change == Change::ParentHiddenAndShown) {
      block.SetActive(true);
      block.GetTransform().SetLocalPosition({-4000, 0, -3900});
      f.Frame(views, 1);
      EXPECT_TRUE(Has(f.visible[0], &piece)) << "shown again where its group went";
    }
    // What moved into view settles again where it is, and is still drawn.
    for (int frame = 0; frame < 12; ++frame) f.Frame(views, 1);
    EXPECT_EQ(f.index.Moving(), 0u);
    if (inView || change == Change::ParentHiddenAndShown) {
      EXPECT_TRUE(Has(f.visible[0], &piece));
    }
    EXPECT_TRUE(Has(f.visible[0], &ahead));
  }
}

TEST(SceneIndex, MeshSwappedForOneMadeEarlierIsSeenAtOnce) {
  IndexFixture f;
  MeshPtr big = MakeBox({200, 200, 200});  // made before: no mesh edit comes with the swap
  MeshRenderer& swapped = f.Piece("Swapped", {30, 0, -60});
  MeshRenderer& shared = f.Piece("Shared", {-30, 0, -60});
  shared.mesh = swapped.mesh;
  const ViewQuery views[] = {Forward()};
  for (int frame = 0; frame < 12; ++frame) f.Frame(views, 1);
  ASSERT_EQ(f.index.Settled(), 2u);
  swapped.mesh = big;
  f.Frame(views, 1);
  EXPECT_TRUE(Has(f.visible[0], &swapped));
  EXPECT_FALSE(Has(f.visible[0], &shared));
  // An edit of a mesh two settled pieces share reaches both.
  for (int frame = 0; frame < 12; ++frame) f.Frame(views, 1);
  shared.mesh = big;
  for (int frame = 0; frame < 12; ++frame) f.Frame(views, 1);
  ASSERT_EQ(f.index.Settled(), 2u);
  for (Vertex& v : big->vertices) v.position.y += 1000.0f;  // lifted far above the view
  big->Changed();
  f.Frame(views, 1);
  EXPECT_TRUE(f.visible[0].empty());
}

TEST(SceneIndex, EitherTheIndexOrTheSceneMayGoFirst) {
  {
    SceneIndex index;  // outlives the scene
    TestWorld w;
    SceneObject& group = w.engine.CreateObject("Group");
    SceneObject& o = w.engine.CreateObject("Piece", &group);
    o.Add<MeshRenderer>(MakeBox({2, 2, 2}), nullptr);
    std::vector<MeshRenderer*> visible[1];
    const ViewQuery views[] = {Forward()};
    for (int frame = 0; frame < 12; ++frame) {
      index.Update(w.engine);
      index.Gather(views, 1, visible);
    }
    EXPECT_EQ(index.Settled(), 1u);
    group.GetTransform().SetPosition({0, 0, 20});  // reported, then the scene goes
  }
  TestWorld w;
  SceneObject& group = w.engine.CreateObject("Group");
  SceneObject& o = w.engine.CreateObject("Piece", &group);
  MeshRenderer& r = o.Add<MeshRenderer>(MakeBox({2, 2, 2}), nullptr);
  {
    SceneIndex index;  // goes first
    for (int frame = 0; frame < 12; ++frame) index.Update(w.engine);
    EXPECT_EQ(index.Settled(), 1u);
  }
  // The scene no longer reports to it.
  group.GetTransform().SetPosition({0, 0, 20});
  r.mesh = MakeBox({1, 1, 1});
  EXPECT_EQ(group.GetTransform().WatchedBelow(1), 0u);
  w.engine.Remove(&group);
  w.Frame();
}

TEST(FramePacer, FramesEndOnTheCapsScheduleWithoutCatchingUp) {
  using namespace std::chrono;
  FramePacer p;
  const auto t0 = FramePacer::Clock::time_point{} + seconds(100);
  const auto period = duration_cast<FramePacer::Clock::duration>(duration<double>(1.0 / 60));
  // Quick frames wait for the schedule: one period apart.
  const auto first = p.Next(t0 + milliseconds(2), 60);
  EXPECT_EQ(first, t0 + milliseconds(2) + period);
  EXPECT_EQ(p.Next(first + milliseconds(3), 60), first + period);
  // A frame a little late keeps the schedule; one far behind starts afresh
  // instead of running the missed frames back to back.
  const auto second = first + period;
  EXPECT_EQ(p.Next(second + milliseconds(5), 60), second + period);
  const auto late = second + period + milliseconds(200);
  EXPECT_EQ(p.Next(late, 60), late + period);
  // No cap: no wait, and a cap set again starts from that frame.
  EXPECT_EQ(p.Next(late + seconds(1), 0), late + seconds(1));
  EXPECT_EQ(p.Next(late + seconds(2), 30), late + seconds(2) + duration_cast<FramePacer::Clock::duration>(
                                                                    duration<double>(1.0 / 30)));
}

}  // namespace
}  // namespace engine
