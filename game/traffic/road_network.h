// RoadNetwork: the lanes of the city's roads, their junctions and the
// pavements beside them, worked out from the road segments alone.
//
// Every road is a straight carriageway with one lane each way; traffic
// keeps right, so a lane runs a quarter of the width right of the centre
// line. Where two roads cross there is a junction: a square box as wide as
// the wider road. A car on a lane is (road, dir, s): dir +1 travels from
// the segment's start to its end, -1 back; s is the distance from the start.
//
// Ground coordinates are (x, z) in a Vec2; facing d, the right-hand side is
// (d.y, -d.x) (Y up, Z forward, X right).
#pragma once

#include <vector>

#include "engine/core/math.h"

struct TrafficRoad {
  engine::Vec2 from{0.0f}, to{0.0f};
  float width = 12.0f;
};

class RoadNetwork {
 public:
  struct Junction {
    engine::Vec2 pos{0.0f};
    float halfSize = 6.0f;
  };
  struct Crossing {  // a junction along a road
    float s;
    int junction;
  };
  struct Exit {  // a lane leaving a junction, from its edge
    int road, dir;
    float s;
  };
  struct Stretch {  // a piece of lane or pavement between junctions
    int road, dir;
    float s0, s1;  // s0 < s1
  };

  RoadNetwork(std::vector<TrafficRoad> roads, float pavementWidth);

  int RoadCount() const { return static_cast<int>(roads_.size()); }
  const TrafficRoad& Road(int r) const { return roads_[r]; }
  float Length(int r) const { return lengths_[r]; }
  float PavementWidth() const { return pavementWidth_; }
  // Inline: every car and walker asks them every frame.
  engine::Vec2 Direction(int r, int dir) const {
    const engine::Vec2 d = directions_[static_cast<size_t>(r)];
    return dir >= 0 ? d : -d;
  }
  engine::Vec2 Right(int r, int dir) const {
    const engine::Vec2 d = Direction(r, dir);
    return {d.y, -d.x};
  }
  engine::Vec2 CentrePoint(int r, float s) const { return roads_[r].from + Direction(r, 1) * s; }
  engine::Vec2 LanePoint(int r, int dir, float s) const {
    return CentrePoint(r, s) + Right(r, dir) * (roads_[r].width * 0.25f);
  }
  // side +1: right of the road's own direction, -1 left.
  engine::Vec2 PavementPoint(int r, int side, float s) const {
    return CentrePoint(r, s) +
           Right(r, 1) * (static_cast<float>(side) * (roads_[r].width + pavementWidth_) * 0.5f);
  }
  // s of the nearest centre-line point (unclamped) and the signed distance to the right.
  float Project(int r, engine::Vec2 p, float* across = nullptr) const;

  const std::vector<Junction>& Junctions() const { return junctions_; }
  const std::vector<Crossing>& Crossings(int r) const { return crossings_[r]; }
  // The next junction ahead of s on a lane, or -1; its s on this road.
  int NextJunction(int r, int dir, float s, float* junctionS) const;
  float JunctionS(int r, int junction) const {
    return junctionS_[static_cast<size_t>(junction) * roads_.size() + static_cast<size_t>(r)];
  }
  // Lanes a car may take out of a junction it entered on (road, dir):
  // straight on, left or right, never back; each with room beyond.
  std::vector<Exit> Exits(int junction, int fromRoad, int fromDir) const;

  // Lane pieces between junctions (both directions) at least minLength long.
  std::vector<Stretch> LaneStretches(float minLength) const;
  // Pavement pieces between junctions (dir is the side), minus the circles
  // of radius keepRadius round keepClear, at least minLength long.
  std::vector<Stretch> PavementStretches(const std::vector<engine::Vec2>& keepClear, float keepRadius,
                                         float minLength) const;

  // Distance from p to the nearest point of any carriageway (0 on one).
  float DistanceToCarriageway(engine::Vec2 p) const;

 private:
  std::vector<TrafficRoad> roads_;
  std::vector<float> lengths_;
  std::vector<Junction> junctions_;
  std::vector<std::vector<Crossing>> crossings_;
  std::vector<engine::Vec2> directions_;  // unit, from -> to
  std::vector<float> junctionS_;          // by junction x road; -1 where it does not cross
  float pavementWidth_;
};
