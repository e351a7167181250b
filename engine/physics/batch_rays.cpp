#include "engine/physics/batch_rays.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <LinearMath/btAabbUtil2.h>

namespace engine {

namespace {

// Grid cells: metres on a side, at most kMaxCells of them (a larger batch
// gets larger cells); leaves over more cells than kBigLeaf are tested by
// every ray (the ground), and a ray over more than kLongRay cells walks the
// tree instead.
constexpr btScalar kCellSize = 16;
constexpr btScalar kMaxCells = 65536;
constexpr int kBigLeaf = 1024;
constexpr int kLongRay = 64;

// Cells are picked with room to spare, so rounding in the bounds test can
// never pass a leaf the grid left out.
btScalar Slack(btScalar v) { return btScalar(0.05) + btScalar(1e-5) * (v < 0 ? -v : v); }

}  // namespace

void BatchRayIndex::Cells(btScalar x0, btScalar x1, btScalar z0, btScalar z1, int* cx0, int* cx1, int* cz0,
                          int* cz1) const {
  auto index = [this](btScalar v, btScalar origin, int n) {
    const btScalar f = (v - origin) * inverseCell_;
    return !(f > 0) ? 0 : f >= btScalar(n - 1) ? n - 1 : static_cast<int>(f);
  };
  *cx0 = index(x0 - Slack(x0), originX_, nx_);
  *cx1 = index(x1 + Slack(x1), originX_, nx_);
  *cz0 = index(z0 - Slack(z0), originZ_, nz_);
  *cz1 = index(z1 + Slack(z1), originZ_, nz_);
}

void BatchRayIndex::Build(const btCompoundShape& compound) {
  built_ = &compound;
  revision_ = compound.getUpdateRevision();
  childCount_ = compound.getNumChildShapes();
  leaves_.clear();
  big_.clear();
  cellStart_.clear();
  cellLeaves_.clear();
  const btDbvt* tree = compound.getDynamicAabbTree();
  if (!tree || !tree->m_root) return;
  // The leaves in the order Bullet's walk pops them off its stack: a node's
  // second child before its first.
  std::vector<const btDbvtNode*> stack{tree->m_root};
  while (!stack.empty()) {
    const btDbvtNode* n = stack.back();
    stack.pop_back();
    if (n->isinternal()) {
      stack.push_back(n->childs[0]);
      stack.push_back(n->childs[1]);
    } else {
      leaves_.push_back({n->volume.Mins(), n->volume.Maxs(), n->dataAsInt, static_cast<int>(leaves_.size())});
    }
  }
  btScalar x0 = BT_LARGE_FLOAT, x1 = -BT_LARGE_FLOAT, z0 = BT_LARGE_FLOAT, z1 = -BT_LARGE_FLOAT;
  for (const Leaf& l : leaves_) {
    x0 = std::min(x0, l.mins.x());
    x1 = std::max(x1, l.maxs.x());
    z0 = std::min(z0, l.mins.z());
    z1 = std::max(z1, l.maxs.z());
  }
  cell_ = std::max(kCellSize, std::sqrt((x1 - x0 + kCellSize) * (z1 - z0 + kCellSize) / kMaxCells));
  inverseCell_ = 1 / cell_;
  originX_ = x0;
  originZ_ = z0;
  nx_ = static_cast<int>((x1 - x0) / cell_) + 1;
  nz_ = static_cast<int>((z1 - z0) / cell_) + 1;
  // Two passes: count per cell, then fill.
  std::vector<uint32_t> count(static_cast<size_t>(nx_) * nz_ + 1, 0);
  std::vector<char> isBig(leaves_.size(), 0);
  for (size_t i = 0; i < leaves_.size(); ++i) {
    int a, b, c, d;
    Cells(leaves_[i].mins.x(), leaves_[i].maxs.x(), leaves_[i].mins.z(), leaves_[i].maxs.z(), &a, &b, &c, &d);
    if ((b - a + 1) * (d - c + 1) > kBigLeaf) {
      isBig[i] = 1;
      big_.push_back(static_cast<uint32_t>(i));
      continue;
    }
    for (int z = c; z <= d; ++z)
      for (int x = a; x <= b; ++x) ++count[static_cast<size_t>(z) * nx_ + x];
  }
  cellStart_.assign(count.size(), 0);
  for (size_t k = 1; k < count.size(); ++k) cellStart_[k] = cellStart_[k - 1] + count[k - 1];
  cellLeaves_.resize(cellStart_.back());
  std::vector<uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
  for (size_t i = 0; i < leaves_.size(); ++i) {
    if (isBig[i]) continue;
    int a, b, c, d;
    Cells(leaves_[i].mins.x(), leaves_[i].maxs.x(), leaves_[i].mins.z(), leaves_[i].maxs.z(), &a, &b, &c, &d);
    for (int z = c; z <= d; ++z)
      for (int x = a; x <= b; ++x) cellLeaves_[fill[static_cast<size_t>(z) * nx_ + x]++] = static_cast<uint32_t>(i);
  }
  seen_.assign(leaves_.size(), 0);
  query_ = 0;

}

bool BatchRayIndex::Query(const btCompoundShape& compound, const btVector3& from, const btVector3& to,
                          std::vector<int>& children) {
  children.clear();
  for (int k = 0; k < 3; ++k)
    if (!std::isfinite(from[k]) || !std::isfinite(to[k])) return false;
  if (!compound.getDynamicAabbTree()) return false;
  if (built_ != &compound || revision_ != compound.getUpdateRevision() ||
      childCount_ != compound.getNumChildShapes())
    Build(compound);
  if (leaves_.empty()) return true;  // an empty tree: Bullet's walk meets nothing either
  int a, b, c, d;
  Cells(std::min(from.x(), to.x()), std::max(from.x(), to.x()), std::min(from.z(), to.z()),
        std::max(from.z(), to.z()), &a, &b, &c, &d);
  if ((b - a + 1) * (d - c + 1) > kLongRay) return false;

  // The ray as Bullet's tree walk sets it up.
  btVector3 dir = to - from;
  dir.normalize();
  btVector3 inverse;
  for (int k = 0; k < 3; ++k) inverse[k] = dir[k] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[k];
  unsigned int signs[3] = {inverse[0] < 0.0, inverse[1] < 0.0, inverse[2] < 0.0};
  const btScalar lambdaMax = dir.dot(to - from);

  if (++query_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0);
    query_ = 1;
  }
  hits_.clear();
  // Every leaf the ray's cells hold (and the big ones), once each.
  auto test = [&](uint32_t i) __attribute__((always_inline)) {
    if (seen_[i] == query_) return;
    seen_[i] = query_;
    const Leaf& l = leaves_[i];
    const btVector3 bounds[2] = {l.mins, l.maxs};
    btScalar tmin = 1.f;
    if (btRayAabb2(from, inverse, signs, bounds, tmin, 0.f, lambdaMax)) hits_.push_back({l.order, l.child});
  };
  for (uint32_t i : big_) test(i);
  for (int z = c; z <= d; ++z) {
    const uint32_t* row = cellStart_.data() + static_cast<size_t>(z) * nx_;
    for (uint32_t k = row[a]; k < row[b + 1]; ++k) test(cellLeaves_[k]);
  }
  std::sort(hits_.begin(), hits_.end());
  for (const auto& h : hits_) children.push_back(h.second);
  return true;
}

}  // namespace engine
