// Rays into a static batch: which of its children a ray can meet, found by
// where they stand rather than by walking the compound's tree. The answer
// is the set Bullet's own walk would test (the same bounds test on the same
// leaf bounds) in the order it would test them, so hits, ties included,
// come out as Bullet's; only the search is cheaper (a wheel ray walked some
// sixty nodes of the city's tree, it now looks at a cell or two of a grid).
// Internal to the library.
#pragma once

#include <cstdint>
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace engine {

class BatchRayIndex {
 public:
  // The children whose tree bounds the segment from..to (the compound's own
  // space) passes, in the order Bullet's tree walk reaches them. False when
  // the segment crosses too much of the grid: walk the tree then.
  bool Query(const btCompoundShape& compound, const btVector3& from, const btVector3& to,
             std::vector<int>& children);

 private:
  struct Leaf {
    btVector3 mins, maxs;  // the leaf's bounds in the tree
    int child;             // index in the compound
    int order;             // when Bullet's walk reaches it
  };
  void Build(const btCompoundShape& compound);
  void Cells(btScalar x0, btScalar x1, btScalar z0, btScalar z1, int* cx0, int* cx1, int* cz0,
             int* cz1) const;

  const btCompoundShape* built_ = nullptr;
  int revision_ = -1;
  int childCount_ = -1;
  std::vector<Leaf> leaves_;
  // Grid over x and z: cell c holds leaves cellLeaves_[cellStart_[c] ..
  // cellStart_[c + 1]); leaves over many cells are in big_ instead.
  btScalar originX_ = 0, originZ_ = 0, cell_ = 1, inverseCell_ = 1;
  int nx_ = 0, nz_ = 0;
  std::vector<uint32_t> cellStart_;
  std::vector<uint32_t> cellLeaves_;
  std::vector<uint32_t> big_;
  std::vector<uint32_t> seen_;  // per leaf: the query that last met it
  uint32_t query_ = 0;
  std::vector<std::pair<int, int>> hits_;  // (order, child)
};

}  // namespace engine
