/*
 * Runs animation graphs and single clips on objects in a TestWorld and checks what a game would
 * observe: state names, transforms, event counts and log lines. The door scenario exists twice, as
 * JSON text and as builder calls, so one test can hold both forms to the same timeline. Tests
 * usually set parameters, let the world run some frames, then read the state back. Clip events
 * reach components by name through an operation table, which DoorListener uses to count calls and
 * Meddler to interfere with the controller firing them.
 */
#include "engine/anim/animation_controller.h"

#include <gtest/gtest.h>

#include "engine/anim/clip_player.h"
#include "engine/platform/resources.h"
#include "engine/testing/test_world.h"

namespace engine {
namespace {

// The door of a boarding cut-scene: Closed -> Open (hinge swings to 90
// degrees in 1 s) when "doorOpen", -> Closing (back to 0 in 1 s) when
// "doorClosed", and at the end of that clip -> "Finished". The closing clip
// tells its object "DoorShut" at its end.
const char* kDoorJson = R"({
  "name": "CutsceneDoor",
  "parameters": [{"name": "doorOpen", "type": "bool"}, {"name": "doorClosed", "type": "bool"}],
  "clips": [
    {"name": "Shut", "tracks": [{"target": "Hinge", "property": "rotation", "keys": [[0, [0, 0, 0]]]}]},
    {"name": "Swing", "tracks": [{"target": "Hinge", "property": "rotation",
      "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]]}]},
    {"name": "Close", "events": [{"time": 1, "op": "DoorShut", "arg": 7}],
     "tracks": [{"target": "Hinge", "property": "rotation", "keys": [[0, [0, 90, 0]], [1, [0, 0, 0]]]}]}
  ],
  "layers": [{"name": "Base", "entry": "Closed",
    "states": [{"name": "Closed", "clip": "Shut"}, {"name": "Open", "clip": "Swing"},
               {"name": "Closing", "clip": "Close"}, {"name": "Finished", "clip": "Shut"}],
    "transitions": [
      {"from": "Closed", "to": "Open", "conditions": [{"parameter": "doorOpen", "is": true}]},
      {"from": "Open", "to": "Closing", "exitTime": 1,
       "conditions": [{"parameter": "doorClosed", "is": true}]},
      {"from": "Closing", "to": "Finished"}]}]})";

// Must stay in step with kDoorJson, since the first test expects the same timeline from both. No
// entry is named here, so EntryIndex falls to the first state added: Closed has to remain the
// first AddState call.
std::shared_ptr<AnimationGraph> DoorInCode() {
  auto shut = std::make_shared<AnimationClip>("Shut");
  shut->AnimateRotation("Hinge", {{0, {0, 0, 0}}});
  auto swing = std::make_shared<AnimationClip>("Swing");
  swing->AnimateRotation("Hinge", {{0, {0, 0, 0}}, {1, {0, 90, 0}}});
  auto close = std::make_shared<AnimationClip>("Close");
  close->AnimateRotation("Hinge", {{0, {0, 90, 0}}, {1, {0, 0, 0}}});
  close->AddEvent(1, "DoorShut", 7);
  auto g = std::make_shared<AnimationGraph>("CutsceneDoor");
  g->AddBool("doorOpen").AddBool("doorClosed");
  auto& l = g->AddLayer("Base");
  l.AddState("Closed", shut);
  l.AddState("Open", swing);
  l.AddState("Closing", close);
  l.AddState("Finished", shut);
  l.AddTransition("Closed", "Open").WhenTrue("doorOpen");
  // Needs both the flag and a whole play of Swing: a flag raised at 0.5 s waits until normalized
  // time 1, which is 1 s for this clip.
  l.AddTransition("Open", "Closing").WhenTrue("doorClosed").AtExitTime(1);
  l.AddTransition("Closing", "Finished");
  return g;
}

struct DoorListener : Component {
  int shut = 0;
  int lastArg = 0;
  void DoorShut(int a) {
    ++shut;
    lastArg = a;
  }
  // The table is a function-local static, so the returned pointer stays valid after the call. Its
  // key is the string a clip event carries as its op.
  const Operations* GetOperations() const override {
    static const OpTable<DoorListener> ops{{"DoorShut", &DoorListener::DoorShut}};
    return &ops;
  }
};

// One door object with a child named Hinge, the name the clips' tracks target, so the two must
// match. The raw pointers refer to things made in w and are good only while it lives.
struct Door {
  TestWorld w;
  SceneObject* door;
  SceneObject* hinge;
  AnimationController* c;
  DoorListener* listener;
  explicit Door(std::shared_ptr<const AnimationGraph> g) {
    door = &w.engine.CreateObject("Door");
    hinge = &w.engine.CreateObject("Hinge", door);
    listener = &door->Add<DoorListener>();
    c = &door->Add<AnimationController>(std::move(g));
  }
  float Yaw() const { return hinge->GetTransform().LocalEulerAngles().y; }
};

std::shared_ptr<const AnimationGraph> DoorFromJson() {
  Resources::AddText("Test/CutsceneDoor", "json", kDoorJson);
  return AnimationGraph::Load("Test/CutsceneDoor");
}

TEST(AnimationController, DoorGoesFromClosedThroughOpenToFinished) {
  using Source = std::shared_ptr<const AnimationGraph> (*)();
  // The lambda captures nothing, so it converts to a Source pointer. DoorInCode itself would not
  // fit that type, because it returns a pointer to a non-const graph.
  for (auto [name, source] : {std::pair<const char*, Source>{"code", [] {
                                return std::shared_ptr<const AnimationGraph>(DoorInCode());
                              }},
                              {"json", DoorFromJson}}) {
    SCOPED_TRACE(name);
    auto graph = source();
    ASSERT_TRUE(graph);
    Door d(graph);
    d.w.Frames(30);
    EXPECT_EQ(d.c->CurrentState().name, "Closed");
    d.c->SetBool("doorOpen", true);
    d.w.Frame();
    EXPECT_EQ(d.c->CurrentState().name, "Open");
    d.w.RunFor(0.5);
    // The swing covers 90 degrees in 1 s, so half a second gives 45. The 3 degrees of slack are
    // about 0.03 s of swing, for frame rounding.
    EXPECT_NEAR(d.Yaw(), 45.0f, 3.0f);
    EXPECT_NEAR(d.c->CurrentState().normalizedTime, 0.5f, 0.05f);
    // Closing waits for the swing to end even when asked early.
    d.c->SetBool("doorClosed", true);
    // About 0.8 s into the swing, still short of exit time 1; the next 0.3 s bring it to 1.1 and
    // past the exit.
    d.w.RunFor(0.3);
    EXPECT_EQ(d.c->CurrentState().name, "Open");
    d.w.RunFor(0.3);
    EXPECT_EQ(d.c->CurrentState().name, "Closing");
    EXPECT_EQ(d.listener->shut, 0);
    d.w.RunFor(1.1);
    EXPECT_EQ(d.c->CurrentState().name, "Finished");
    EXPECT_NEAR(d.Yaw(), 0.0f, 0.5f);
    EXPECT_EQ(d.listener->shut, 1);  // the clip's event, once
    EXPECT_EQ(d.listener->lastArg, 7);
    d.w.RunFor(2.0);
    EXPECT_EQ(d.c->CurrentState().name, "Finished");
    EXPECT_EQ(d.listener->shut, 1);
    // The streamed front() is evaluated only when the expectation fails, so it is not called on an
    // empty log.
    EXPECT_TRUE(d.w.log.Lines().empty()) << d.w.log.Lines().front();
  }
}

TEST(AnimationController, DisabledHoldsStateAndPoseThenContinues) {
  Door d(DoorInCode());
  d.c->SetBool("doorOpen", true);
  d.w.RunFor(0.4);
  float yaw = d.Yaw();
  d.c->SetEnabled(false);
  d.w.RunFor(1.0);
  EXPECT_EQ(d.c->CurrentState().name, "Open");
  EXPECT_FLOAT_EQ(d.Yaw(), yaw);
  d.c->SetEnabled(true);
  // Going on gives about 54 degrees after 0.6 s in all; a restart would give only about 18, below
  // the held 36, so the last check tells the two apart.
  d.w.RunFor(0.2);
  EXPECT_EQ(d.c->CurrentState().name, "Open");
  EXPECT_GT(d.Yaw(), yaw + 5);  // went on from where it was, not from the start
}

TEST(AnimationController, InactiveObjectReportsEntryStateAndRestartsThere) {
  Door d(DoorInCode());
  d.c->SetBool("doorOpen", true);
  d.w.RunFor(0.5);
  ASSERT_EQ(d.c->CurrentState().name, "Open");
  d.door->SetActive(false);
  EXPECT_EQ(d.c->CurrentState().name, "Closed");
  EXPECT_FLOAT_EQ(d.c->CurrentState().normalizedTime, 0);
  d.w.RunFor(1.0);
  // Parameter values survive the restart, so the flag has to be cleared here; left true, it would
  // open the door again on the next frame.
  d.c->SetBool("doorOpen", false);
  d.door->SetActive(true);
  d.w.Frame();
  EXPECT_EQ(d.c->CurrentState().name, "Closed");
  EXPECT_NEAR(d.Yaw(), 0.0f, 0.5f);
  // A controller whose object never woke reports its entry state too.
  auto& hidden = d.w.engine.CreateObject("Hidden");
  hidden.SetActive(false);
  auto& c2 = hidden.Add<AnimationController>(DoorInCode());
  EXPECT_EQ(c2.CurrentState().name, "Closed");
}

TEST(AnimationController, AdvancesOnGameTime) {
  Door d(DoorInCode());
  d.c->SetBool("doorOpen", true);
  // One frame at full speed enters Open first, so the slowed second is measured from about the
  // start of the swing.
  d.w.Frame();
  Time::scale = 0.5f;
  d.w.RunFor(1.0);  // half a second of game time
  // Time::scale is a global setting, so it goes back to 1 before the expectation and does not
  // carry over into later tests.
  Time::scale = 1.0f;
  EXPECT_NEAR(d.c->CurrentState().normalizedTime, 0.5f, 0.05f);
}

TEST(AnimationController, UnknownNamesAreLoggedOncePerNameAndChangeNothing) {
  Door d(DoorInCode());
  d.c->SetBool("DoorOpen", true);  // wrong case: not the graph's parameter
  d.c->SetBool("DoorOpen", true);
  EXPECT_FALSE(d.c->GetBool("DoorOpen"));
  d.c->SetFloat("Speed", 1);
  d.c->SetFloat("doorOpen", 1);  // a bool: left alone
  d.c->Play("Ajar");
  d.c->Play("Ajar");
  d.w.Frames(5);
  EXPECT_EQ(d.c->CurrentState().name, "Closed");
  EXPECT_EQ(d.w.log.Count("AnimationController on 'Door': unknown parameter 'DoorOpen'"), 1);
  EXPECT_EQ(d.w.log.Count("unknown parameter 'Speed'"), 1);
  EXPECT_EQ(d.w.log.Count("unknown state 'Ajar'"), 1);
  EXPECT_EQ(d.w.log.Count("parameter 'doorOpen' is a Bool, not a Float"), 1);
  // Would be true if the SetFloat of 1 had been written into the bool, as the controller holds
  // both kinds as floats.
  EXPECT_FALSE(d.c->GetBool("doorOpen"));
  // A controller without a graph answers too.
  auto& bare = d.w.engine.CreateObject("Bare").Add<AnimationController>();
  EXPECT_FALSE(bare.GetBool("x"));
  bare.SetTrigger("x");
  d.w.Frame();
}

// Condition kinds and transition sources, one small graph per case.
TEST(AnimationController, TransitionConditions) {
  // One row per case: wire adds transitions between states A, B and C, act sets parameters before
  // the first frame, and expect names the state after 0.6 s.
  struct Case {
    const char* name;
    std::function<void(AnimLayer&)> wire;
    std::function<void(AnimationController&)> act;
    const char* expect;
  };
  std::vector<Case> cases = {
      {"float greater", [](AnimLayer& l) { l.AddTransition("A", "B").WhenGreater("f", 0.5f); },
       [](AnimationController& c) { c.SetFloat("f", 0.6f); }, "B"},
      {"float not greater", [](AnimLayer& l) { l.AddTransition("A", "B").WhenGreater("f", 0.5f); },
       [](AnimationController& c) { c.SetFloat("f", 0.5f); }, "A"},
      {"float less", [](AnimLayer& l) { l.AddTransition("A", "B").WhenLess("f", 0.1f); },
       [](AnimationController& c) { c.SetFloat("f", -1); }, "B"},
      {"int equals", [](AnimLayer& l) { l.AddTransition("A", "B").WhenEquals("i", 3); },
       [](AnimationController& c) { c.SetInt("i", 3); }, "B"},
      {"bool false", [](AnimLayer& l) { l.AddTransition("A", "B").WhenFalse("b"); },
       [](AnimationController& c) { c.SetBool("b", false); }, "B"},
      {"all conditions", [](AnimLayer& l) {
         l.AddTransition("A", "B").WhenTrue("b").WhenGreater("f", 1); },
       [](AnimationController& c) { c.SetFloat("f", 0.5f); }, "A"},
      {"trigger", [](AnimLayer& l) { l.AddTransition("A", "B").WhenTrigger("t"); },
       [](AnimationController& c) { c.SetTrigger("t"); }, "B"},
      {"any state", [](AnimLayer& l) {
         // Both transitions are ready on the same frame and A to B is listed first, yet the
         // any-state one is taken: its rank beats list order. The trigger is then spent, so C is
         // kept.
         l.AddTransition("A", "B").WhenTrue("b");
         l.AddTransition("*", "C").WhenTrigger("t"); },
       [](AnimationController& c) { c.SetBool("b", true); c.SetTrigger("t"); }, "C"},
      {"exit time only", [](AnimLayer& l) { l.AddTransition("A", "B").AtExitTime(0.5f); },
       [](AnimationController&) {}, "B"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto g = std::make_shared<AnimationGraph>("G");
    // b starts true so that the bool false row has something to change; with a false default it
    // would pass without its act.
    g->AddBool("b", true).AddFloat("f").AddInt("i").AddTrigger("t");
    auto& l = g->AddLayer("Base");
    l.AddState("A");
    l.AddState("B");
    l.AddState("C");
    k.wire(l);
    TestWorld w;
    auto& c = w.engine.CreateObject("O").Add<AnimationController>(g);
    k.act(c);
    // The states have no clip and last 1 s, so exit time 0.5 is reached at 0.5 s, just inside this
    // run.
    w.RunFor(0.6);
    EXPECT_EQ(c.CurrentState().name, k.expect);
    EXPECT_TRUE(w.log.Lines().empty());
  }
}

TEST(AnimationController, TriggerIsConsumedByItsTransition) {
  auto g = std::make_shared<AnimationGraph>("G");
  g->AddTrigger("Hit");
  auto& l = g->AddLayer("Base");
  l.AddState("Idle");
  l.AddState("Hurt");
  l.AddTransition("*", "Hurt").WhenTrigger("Hit");
  l.AddTransition("Hurt", "Idle").AtExitTime(0.2f);
  TestWorld w;
  auto& c = w.engine.CreateObject("O").Add<AnimationController>(g);
  c.SetTrigger("Hit");
  w.Frame();
  EXPECT_EQ(c.CurrentState().name, "Hurt");
  // GetBool also reads triggers; false here shows the transition cleared it on the frame it fired.
  EXPECT_FALSE(c.GetBool("Hit"));
  w.RunFor(0.5);
  EXPECT_EQ(c.CurrentState().name, "Idle");  // not sent back: the trigger was used up
}

TEST(AnimationController, ShortBlendMovesFromTheHeldPose) {
  auto at0 = std::make_shared<AnimationClip>("At0");
  at0->AnimatePosition("", {{0, {0, 0, 0}}});
  auto at10 = std::make_shared<AnimationClip>("At10");
  at10->AnimatePosition("", {{0, {10, 0, 0}}});
  auto g = std::make_shared<AnimationGraph>("G");
  g->AddBool("go");
  auto& l = g->AddLayer("Base");
  l.AddState("A", at0);
  l.AddState("B", at10);
  l.AddTransition("A", "B").WhenTrue("go").Blend(0.5f);
  // A fixed step of 0.05 s turns frame counts into blend times: the 0.5 s blend takes 10 frames
  // and moves x by 1 per frame.
  TestWorld w(0.05f);
  auto& o = w.engine.CreateObject("O");
  auto& c = o.Add<AnimationController>(g);
  w.Frames(2);
  c.SetBool("go", true);
  w.Frame();
  EXPECT_TRUE(c.CurrentState().inTransition);
  w.Frames(5);  // 0.25 s into the blend
  EXPECT_NEAR(o.GetTransform().LocalPosition().x, 5.0f, 1.1f);
  w.Frames(10);
  EXPECT_FALSE(c.CurrentState().inTransition);
  EXPECT_NEAR(o.GetTransform().LocalPosition().x, 10.0f, 1e-4f);
}

// Events run game code in the middle of the controller's walk; what they do
// to the controller must not pull the ground from under it.
struct Meddler : Component {
  std::shared_ptr<const AnimationGraph> other;
  void Swap() { Get<AnimationController>()->SetGraph(other); }
  void Vanish() { GetEngine().Remove(&Object()); }
  void Switch() { Get<AnimationController>()->SetEnabled(false); }
  const Operations* GetOperations() const override {
    static const OpTable<Meddler> ops{
        {"Swap", &Meddler::Swap}, {"Vanish", &Meddler::Vanish}, {"Switch", &Meddler::Switch}};
    return &ops;
  }
};

TEST(AnimationController, EventsMayReplaceTheGraphRemoveOrDisableTheirController) {
  for (const char* op : {"Swap", "Vanish", "Switch"}) {
    SCOPED_TRACE(op);
    auto clip = std::make_shared<AnimationClip>("Tick");
    clip->loop = true;
    clip->length = 0.1f;
    clip->AnimatePosition("", {{0, {0, 0, 0}}, {0.1f, {1, 0, 0}}});
    // Halfway through a 0.1 s loop, so in 0.5 s it would come up about five times if the first
    // call did not stop or replace the playback.
    clip->AddEvent(0.05f, op);
    auto g = std::make_shared<AnimationGraph>("G");
    g->AddLayer("Base").AddState("Run", clip);
    TestWorld w;
    auto& o = w.engine.CreateObject("O");
    o.Add<Meddler>().other = DoorInCode();
    auto& c = o.Add<AnimationController>(g);
    w.RunFor(0.5);
    // c is read only for Swap and Switch: after Vanish its object has been removed, so that pass
    // relies on reaching the end with no error logged.
    if (std::string(op) == "Swap") {
      EXPECT_EQ(c.CurrentState().name, "Closed");
    }
    if (std::string(op) == "Switch") {
      EXPECT_FALSE(c.Enabled());
    }
    EXPECT_FALSE(w.log.Contains("error")) << op;
  }
}

TEST(AnimationGraph, MalformedJsonGivesNullAndOneErrorLine) {
  struct Case {
    const char* json;
    const char* error;
  };
  // Each text has one defect, and the second field is part of the message it must cause. The last
  // is not JSON at all, so it fails in parsing and its log line is recognised by the resource
  // name.
  const Case cases[] = {
      {R"({"layers": []})", "needs layers"},
      {R"({"parameters": [{"name": "x", "type": "colour"}], "layers": [{"states": [{"name": "A"}]}]})",
       "unknown type 'colour'"},
      {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Z"}]}]})",
       "unknown state 'Z'"},
      {R"({"layers": [{"states": [{"name": "A", "clip": "Nowhere"}]}]})", "unknown clip 'Nowhere'"},
      {R"({"clips": [{"name": "c", "tracks": [{"property": "colour", "keys": [[0, [1, 2, 3]]]}]}],
          "layers": [{"states": [{"name": "A"}]}]})", "unknown property 'colour'"},
      {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"to": "A",
          "conditions": [{"parameter": "nope", "is": true}]}]}]})", "unknown parameter 'nope'"},
      {R"([1, 2)", "Test/Bad"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.json);
    TestWorld w;
    Resources::AddText("Test/Bad", "json", k.json);
    EXPECT_EQ(AnimationGraph::Load("Test/Bad"), nullptr);
    EXPECT_EQ(w.log.Count(k.error), 1);
    Resources::RemoveAdded("Test/Bad");
  }
  TestWorld w;
  EXPECT_EQ(AnimationGraph::Load("Test/Missing"), nullptr);
  EXPECT_EQ(w.log.Count("Animation graph resource 'Test/Missing' not found"), 1);
}

TEST(ClipPlayer, PlaysOneClipAndStopsAtItsEnd) {
  TestWorld w;
  auto& panel = w.engine.CreateObject("Panel");
  auto& listener = panel.Add<DoorListener>();
  auto clip = std::make_shared<AnimationClip>("Fade");
  clip->AnimateScale("", {{0, {1, 1, 1}}, {0.5f, {0, 0, 0}}});
  clip->AddEvent(0.5f, "DoorShut", 2);
  auto& p = panel.Add<ClipPlayer>(clip);
  EXPECT_FALSE(p.IsPlaying());
  EXPECT_FLOAT_EQ(p.ClipLength(), 0.5f);
  ASSERT_TRUE(p.Play());
  w.RunFor(0.25);
  EXPECT_TRUE(p.IsPlaying());
  EXPECT_NEAR(panel.GetTransform().LocalScale().x, 0.5f, 0.05f);
  // 0.55 s in all, just past the end. The last pose stays on the object, and the event sitting
  // exactly at the end still fires, once.
  w.RunFor(0.3);
  EXPECT_FALSE(p.IsPlaying());
  EXPECT_NEAR(panel.GetTransform().LocalScale().x, 0.0f, 1e-5f);
  EXPECT_EQ(listener.shut, 1);
  EXPECT_EQ(listener.lastArg, 2);

  // Looping clips fire their events every cycle.
  auto loop = std::make_shared<AnimationClip>("Blink");
  loop->loop = true;
  // No tracks here, so the length is given by hand. Events fall at 0.1, 0.3, 0.5, 0.7 and 0.9 s;
  // being mid-cycle, the count of five does not hang on rounding at a loop's edge.
  loop->length = 0.2f;
  loop->AddEvent(0.1f, "DoorShut", 1);
  p.Play(loop);
  w.RunFor(1.0);
  EXPECT_TRUE(p.IsPlaying());
  EXPECT_EQ(listener.shut, 1 + 5);

  auto& empty = w.engine.CreateObject("Empty").Add<ClipPlayer>();
  EXPECT_FALSE(empty.Play());
  EXPECT_EQ(w.log.Count("ClipPlayer on 'Empty': no clip to play"), 1);
}

}  // namespace
}  // namespace engine
