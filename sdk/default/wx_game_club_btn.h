// The game-club button of mini-game channels; channels without one get a
// button that does nothing.
#pragma once

#include <string>

namespace Kestro {

class IWXGameClubBtn {
 public:
  virtual ~IWXGameClubBtn() = default;
  virtual void Hide() = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;
};

class SimpleWXGameClubBtn : public IWXGameClubBtn {
 public:
  void Hide() override {}
  void Show() override {}
  void Destroy() override {}
  void SetShareStyle(const std::string&, const std::string&, const std::string&) {}
};

}  // namespace Kestro
