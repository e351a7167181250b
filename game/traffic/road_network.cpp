/*
 * Derives junctions, lane pieces and pavement pieces from straight road segments and answers
 * distance queries about them. The constructor intersects each pair of roads once and fills the
 * lengths, sorted crossings, unit directions and junction table; the const queries only read
 * these, so nothing needs updating later. Most results are distances s along a road, which the
 * header's point methods turn back into ground positions.
 */
#include "game/traffic/road_network.h"

#include <algorithm>
#include <cmath>

using engine::Vec2;

namespace {
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
// Room a car needs beyond a junction before it may turn into a lane.
constexpr float kMinExitRoom = 20.0f;
}  // namespace

// Lengths come first because the pair loop scales its crossing positions by them.
RoadNetwork::RoadNetwork(std::vector<TrafficRoad> roads, float pavementWidth)
    : roads_(std::move(roads)), pavementWidth_(pavementWidth) {
  crossings_.resize(roads_.size());
  for (const auto& r : roads_) lengths_.push_back(glm::length(r.to - r.from));
  for (size_t i = 0; i < roads_.size(); ++i)
    for (size_t k = i + 1; k < roads_.size(); ++k) {
      const Vec2 p = roads_[i].from, d1 = roads_[i].to - p;
      const Vec2 q = roads_[k].from, d2 = roads_[k].to - q;
      const float den = Cross(d1, d2);
      // Scaled by both lengths, the test depends on the angle between the roads and not on their
      // size. Roads overlapping in line also end here and get no junction.
      if (std::abs(den) < 1e-6f * glm::length(d1) * glm::length(d2)) continue;  // parallel
      // Fractions along each road. From (0,0) by (100,0) and from (40,-30) by (0,60): den = 6000,
      // t = 2400 / 6000 = 0.4, u = 3000 / 6000 = 0.5, so they meet at (40,0), s 40 and 30.
      const float t = Cross(q - p, d2) / den, u = Cross(q - p, d1) / den;
      // Ends count as crossings, so a road that stops on another's centre line still forms a
      // junction.
      if (t < 0 || t > 1 || u < 0 || u > 1) continue;
      const int j = static_cast<int>(junctions_.size());
      junctions_.push_back({p + d1 * t, 0.5f * std::max(roads_[i].width, roads_[k].width)});
      crossings_[i].push_back({t * lengths_[i], j});
      crossings_[k].push_back({u * lengths_[k], j});
    }
  // NextJunction and both stretch methods rely on this order.
  for (auto& c : crossings_)
    std::sort(c.begin(), c.end(), [](const Crossing& a, const Crossing& b) { return a.s < b.s; });
  for (size_t i = 0; i < roads_.size(); ++i)
    directions_.push_back((roads_[i].to - roads_[i].from) / std::max(1e-6f, lengths_[i]));
  junctionS_.assign(junctions_.size() * roads_.size(), -1.0f);
  // Walking backwards writes the smallest s last, so it is the one that stays.
  for (size_t r = roads_.size(); r-- > 0;)  // the first crossing of a road with a junction counts
    for (auto it = crossings_[r].rbegin(); it != crossings_[r].rend(); ++it)
      junctionS_[static_cast<size_t>(it->junction) * roads_.size() + r] = it->s;
}

float RoadNetwork::Project(int r, Vec2 p, float* across) const {
  const Vec2 rel = p - roads_[r].from;
  if (across) *across = glm::dot(rel, Right(r, 1));
  return glm::dot(rel, Direction(r, 1));
}

// The small margin keeps a junction exactly at s from being found again. On -1, junctionS is left
// untouched.
int RoadNetwork::NextJunction(int r, int dir, float s, float* junctionS) const {
  const auto& cs = crossings_[r];
  if (dir >= 0) {
    for (const auto& c : cs)
      if (c.s > s + 1e-3f) {
        if (junctionS) *junctionS = c.s;
        return c.junction;
      }
  } else {
    for (auto it = cs.rbegin(); it != cs.rend(); ++it)
      if (it->s < s - 1e-3f) {
        if (junctionS) *junctionS = it->s;
        return it->junction;
      }
  }
  return -1;
}

std::vector<RoadNetwork::Exit> RoadNetwork::Exits(int junction, int fromRoad, int fromDir) const {
  std::vector<Exit> out;
  const float half = junctions_[junction].halfSize;
  for (int r = 0; r < RoadCount(); ++r) {
    const float js = JunctionS(r, junction);
    if (js < 0) continue;
    for (int dir : {1, -1}) {
      if (r == fromRoad && dir == -fromDir) continue;  // no U-turns
      const float s = js + dir * half;
      // Road left beyond the box. With length 100, a junction at 90 and half 6, dir 1 starts at 96
      // with 4 left and is dropped; dir -1 starts at 84 with 84 left. The list can end up empty.
      const float room = dir > 0 ? lengths_[r] - s : s;
      if (room < kMinExitRoom) continue;
      out.push_back({r, dir, s});
    }
  }
  return out;
}

std::vector<RoadNetwork::Stretch> RoadNetwork::LaneStretches(float minLength) const {
  std::vector<Stretch> out;
  for (int r = 0; r < RoadCount(); ++r) {
    const auto& cs = crossings_[r];
    // Only pieces with a junction at both ends count; the road's outer ends are left out.
    for (size_t i = 0; i + 1 < cs.size(); ++i) {
      const float s0 = cs[i].s + junctions_[cs[i].junction].halfSize;
      const float s1 = cs[i + 1].s - junctions_[cs[i + 1].junction].halfSize;
      if (s1 - s0 < minLength) continue;
      out.push_back({r, 1, s0, s1});
      out.push_back({r, -1, s0, s1});
    }
  }
  return out;
}

std::vector<RoadNetwork::Stretch> RoadNetwork::PavementStretches(const std::vector<Vec2>& keepClear, float keepRadius,
                                                                 float minLength) const {
  std::vector<Stretch> out;
  for (int r = 0; r < RoadCount(); ++r) {
    // Pavements break where crossing roads and their pavements run.
    std::vector<std::pair<float, float>> pieces;
    float cur = 0;
    for (const auto& c : crossings_[r]) {
      // A crossing near the road's start can give a reversed piece, such as 0 to -3; it yields
      // nothing as long as minLength is positive.
      const float gap = junctions_[c.junction].halfSize + pavementWidth_;
      pieces.push_back({cur, c.s - gap});
      cur = c.s + gap;
    }
    pieces.push_back({cur, lengths_[r]});
    for (int side : {1, -1}) {
      const float offset = side * (roads_[r].width + pavementWidth_) * 0.5f;
      for (auto piece : pieces) {
        // Cut out the keep-clear circles.
        std::vector<std::pair<float, float>> cuts;
        for (Vec2 k : keepClear) {
          float across = 0;
          const float s = Project(r, k, &across);
          const float d = std::abs(across - offset);
          if (d >= keepRadius) continue;
          // Half the chord the circle cuts from the pavement's centre line: radius 10 at distance
          // 6 removes 8 either way of s.
          const float h = std::sqrt(keepRadius * keepRadius - d * d);
          cuts.push_back({s - h, s + h});
        }
        std::sort(cuts.begin(), cuts.end());
        float a = piece.first;
        auto emit = [&](float s0, float s1) {
          if (s1 - s0 >= minLength) out.push_back({r, side, s0, s1});
        };
        // Sweeps the sorted cuts, a being where free pavement resumes. Piece 0 to 100 with cuts 20
        // to 40 and 30 to 50 leaves 0 to 20 and 50 to 100.
        for (auto [c0, c1] : cuts) {
          if (c1 <= a) continue;
          if (c0 >= piece.second) break;
          emit(a, std::min(c0, piece.second));
          // The max keeps a cut nested in an earlier one from moving a back.
          a = std::max(a, c1);
        }
        if (a < piece.second) emit(a, piece.second);
      }
    }
  }
  return out;
}

float RoadNetwork::DistanceToCarriageway(Vec2 p) const {
  float best = 1e9f;
  for (int r = 0; r < RoadCount(); ++r) {
    float across = 0;
    // Clamping makes the road a flat-ended rectangle: 4 past its end and 3 outside its edge gives
    // 5.
    const float s = std::clamp(Project(r, p, &across), 0.0f, lengths_[r]);
    const float along = std::abs(Project(r, p) - s);
    const float side = std::max(0.0f, std::abs(across) - roads_[r].width * 0.5f);
    best = std::min(best, std::sqrt(along * along + side * side));
  }
  return best;
}
