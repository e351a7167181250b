/*
 * Records the vehicle's path during a level, plays the stored best path back on a ghost, and
 * writes run files. OnFirstFrame loads best_; each OnLateFrame then adds to run_, creates the
 * ghost once a matching vehicle exists, moves it, and calls Finished when the complete screen is
 * up. Finished sets done_, which ends that loop, and stores run_ if it is the better one.
 * ReplaySaver shares no state with GhostRun; UI events reach both through the names in their
 * operation tables.
 */
#include "content/scenes/gameplay/ghost_run.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "content/scenes/gameplay/gameplay_hud.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/platform/run_recorder.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_toggle.h"
#include "flow/progress/pref_keys.h"

namespace fs = std::filesystem;

namespace {

std::string GhostDir() { return engine::Platform::DataDir() + "/ghosts"; }

// A replay plays someone's run again: it must not change what is stored.
bool Replaying() { return engine::RunPlayer::Active() != nullptr; }

}  // namespace

namespace content {

std::string GhostRun::GhostPath(int level) { return GhostDir() + "/level-" + std::to_string(level) + ".json"; }

// False means there is no usable best: the file is absent, the JSON is malformed or lacks a key,
// or the time is not above zero. A failure halfway can leave out partly filled, so go by the
// result, as hasBest_ does.
bool GhostRun::Load(int level, Best& out) {
  std::ifstream in(GhostPath(level));
  if (!in) return false;
  try {
    const nlohmann::json j = nlohmann::json::parse(in);
    out.seconds = j.at("seconds").get<float>();
    out.vehicle = j.at("vehicle").get<std::string>();
    out.poses.clear();
    for (const auto& p : j.at("poses")) {
      // Eight numbers to a pose, in the order Save writes them: time, x, y, z, then the rotation
      // with w first.
      out.poses.push_back({p.at(0).get<float>(),
                           {p.at(1).get<float>(), p.at(2).get<float>(), p.at(3).get<float>()},
                           engine::Quat(p.at(4).get<float>(), p.at(5).get<float>(), p.at(6).get<float>(),
                                        p.at(7).get<float>())});
    }
    return out.seconds > 0;
  } catch (const std::exception& e) {
    engine::Log::Warning("Best run of level " + std::to_string(level) + " cannot be read (" + e.what() + ")");
    return false;
  }
}

bool GhostRun::Save(int level, const Best& best) {
  std::error_code ec;
  fs::create_directories(GhostDir(), ec);
  nlohmann::json poses = nlohmann::json::array();
  for (const Pose& p : best.poses)
    poses.push_back({p.t, p.position.x, p.position.y, p.position.z, p.rotation.w, p.rotation.x, p.rotation.y,
                     p.rotation.z});
  const nlohmann::json j = {{"seconds", best.seconds}, {"vehicle", best.vehicle}, {"poses", poses}};
  // Written aside and moved in place, so a crash never leaves half a best run.
  const std::string path = GhostPath(level), part = path + ".part";
  {
    // The block closes the file before the rename, since some platforms refuse to move an open
    // file. A directory that could not be created shows up here too, as a failed flush.
    std::ofstream out(part, std::ios::trunc);
    out << j.dump();
    if (!out.flush()) return false;
  }
  fs::rename(part, path, ec);
  return !ec;
}

void GhostRun::OnFirstFrame() {
  level_ = engine::Prefs::GetInt(keys::SelectedLevel);
  hasBest_ = Load(level_, best_);
  ShowSwitch(engine::Prefs::GetInt(kGhostOffKey) == 0);
  if (newBest.Get()) newBest->SetActive(false);
}

void GhostRun::ShowSwitch(bool on) {
  if (auto* t = ghostToggle.Get()) t->SetIsOn(on);
  if (auto* l = ghostLabel.Get()) l->SetText(on ? "幽灵 Ghost: 开 On" : "幽灵 Ghost: 关 Off");
}

void GhostRun::GhostToggled() {
  // A missing toggle reads as off. An existing ghost is hidden, not destroyed; if there is none
  // yet, OnLateFrame can create it once the preference is on.
  const bool on = ghostToggle.Get() && ghostToggle->IsOn();
  engine::Prefs::SetInt(kGhostOffKey, on ? 0 : 1);
  ShowSwitch(on);
  if (!on && ghost_.Get()) ghost_->SetActive(false);
  if (on && ghost_.Get()) ghost_->SetActive(true);
}

// Flattens the vehicle: a stack walks its whole hierarchy, and each active part with a mesh
// becomes a direct child of one root. The copies get a renderer but no collider or body.
void GhostRun::SpawnGhost(engine::SceneObject& vehicle) {
  engine::SceneObject& root = GetEngine().CreateObject("GhostOfBestRun");
  const engine::Vec3 at = vehicle.GetTransform().Position();
  const engine::Quat inv = glm::inverse(vehicle.GetTransform().Rotation());
  std::vector<engine::SceneObject*> todo{&vehicle};
  while (!todo.empty()) {
    engine::SceneObject* o = todo.back();
    todo.pop_back();
    for (int i = 0; i < o->ChildCount(); ++i) todo.push_back(o->Child(i));
    auto* r = o->Get<engine::MeshRenderer>();
    if (!r || !r->mesh || !o->ActiveInHierarchy()) continue;
    engine::SceneObject& copy = GetEngine().CreateObject("GhostPart", &root);
    engine::Transform& t = copy.GetTransform();
    // Takes the vehicle's own position and rotation out: with the vehicle unrotated at (10, 0, 5),
    // a part at (11, 0, 7) goes to (1, 0, 2).
    t.SetLocalPosition(inv * (o->GetTransform().Position() - at));
    t.SetLocalRotation(inv * o->GetTransform().Rotation());
    t.SetLocalScale(o->GetTransform().LossyScale());
    // Copied, because fading the shared material would fade the player's vehicle too; the mesh is
    // not altered and can be shared.
    auto material = std::make_shared<engine::Material>(r->material ? *r->material : engine::Material{});
    material->color.a = kGhostAlpha;
    material->transparent = true;
    copy.Add<engine::MeshRenderer>(r->mesh, material);
  }
  ghost_ = &root;
}

void GhostRun::MoveGhost(float t) {
  engine::SceneObject* g = ghost_.Get();
  if (!g || best_.poses.empty()) return;
  // Finds the last pose at or before t. With poses at 0, 0.1 and 0.2 and t = 0.14, i is 1 and k
  // comes to 0.4. Past the last pose a and b are the same, span is 0 and the ghost stays there.
  size_t i = 0;
  while (i + 1 < best_.poses.size() && best_.poses[i + 1].t <= t) ++i;
  const Pose& a = best_.poses[i];
  const Pose& b = best_.poses[std::min(i + 1, best_.poses.size() - 1)];
  const float span = b.t - a.t;
  const float k = span > 0 ? std::clamp((t - a.t) / span, 0.0f, 1.0f) : 0.0f;
  g->GetTransform().SetPositionAndRotation(glm::mix(a.position, b.position, k), glm::slerp(a.rotation, b.rotation, k));
}

void GhostRun::OnLateFrame() {
  GameplayHud* h = hud.Get();
  if (!h || done_) return;
  engine::SceneObject* v = h->Vehicle();
  const float t = h->ElapsedSeconds();
  if (v && run_.vehicle != v->Name()) run_.vehicle = v->Name();
  if (v && t >= nextSample_) {
    run_.poses.push_back({t, v->GetTransform().Position(), v->GetTransform().Rotation()});
    // Counted from t, not from the previous due time, so gaps stretch with the frame length; each
    // pose carries its own time, which keeps playback in step.
    nextSample_ = t + kSampleSeconds;
  }
  const bool on = engine::Prefs::GetInt(kGhostOffKey) == 0;
  // The ghost is built from the vehicle now in play, so a best run driven with another one is not
  // shown.
  if (hasBest_ && on && v && !ghost_.Get() && best_.vehicle == v->Name()) SpawnGhost(*v);
  MoveGhost(t);
  if (completeScreen.Get() && completeScreen->ActiveInHierarchy()) Finished(t);
}

void GhostRun::Finished(float seconds) {
  done_ = true;
  if (ghost_.Get()) ghost_->SetActive(false);
  // A first completion or an equal time is not "beaten" and shows no line, though the first can
  // still be stored below.
  const bool beaten = hasBest_ && seconds < best_.seconds;
  // Shown, not logged: a replay played where another best is kept writes the
  // same log lines as its recording.
  if (beaten && newBest.Get()) newBest->SetActive(true);
  if (Replaying() || (hasBest_ && !beaten) || run_.poses.empty()) return;
  run_.seconds = seconds;
  if (!Save(level_, run_)) {
    engine::Log::Warning("Best run of level " + std::to_string(level_) + " could not be saved");
    return;
  }
  // The run's own recording beside it, from the level's start.
  if (engine::RunRecorder* rec = engine::RunRecorder::Active()) {
    std::string why;
    const std::string path = GhostDir() + "/level-" + std::to_string(level_) + ".t3drun";
    // The pose file is already in place, so a failed recording costs just a warning.
    if (!engine::WriteRunFile(path, rec->SinceSceneLoad(), why)) engine::Log::Warning(why);
  }
}

const engine::Operations* GhostRun::GetOperations() const {
  static const engine::OpTable<GhostRun> ops{{"GhostToggled", &GhostRun::GhostToggled}};
  return &ops;
}

void ReplaySaver::SaveReplay() {
  engine::RunRecorder* rec = engine::RunRecorder::Active();
  std::string text;
  if (!rec) {
    text = "没有录像 Nothing recorded";
  } else {
    std::error_code ec;
    const std::string dir = engine::Platform::DataDir() + "/replays";
    fs::create_directories(dir, ec);
    const engine::DateTime now = engine::Clock::NowLocal();
    char name[64];
    std::snprintf(name, sizeof name, "/replay-%04d%02d%02d-%02d%02d%02d.t3drun", now.year, now.month, now.day,
                  now.hour, now.minute, now.second);
    const std::string path = dir + name;
    std::string why;
    if (engine::WriteRunFile(path, rec->Recent(kSeconds), why)) {
      text = "已保存 Saved: " + path;
      engine::Log::Info("Replay saved to " + path);
    } else {
      text = "未保存 Not saved: " + why;
      engine::Log::Warning("Replay not saved: " + why);
    }
  }
  // Each outcome above, including a failure, ends here as text on the label, which starts out
  // hidden.
  if (auto* w = where.Get()) {
    w->SetText(text);
    w->Object().SetActive(true);
  }
}

const engine::Operations* ReplaySaver::GetOperations() const {
  static const engine::OpTable<ReplaySaver> ops{{"SaveReplay", &ReplaySaver::SaveReplay}};
  return &ops;
}

}  // namespace content
