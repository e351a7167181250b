// Test doubles of the mini platform's ad objects and their factory: each
// ad records what reached it, and loads succeed or fail as the test says.
// Header-only and used by tests alone.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sdk/channel/mini/tov_ad_interface.h"
#include "sdk/channel/mini/tov_manage_ad_interface.h"

namespace PelSDK::testing {

class FakeTovAd : public TovAdInterface {
 public:
  // What load() answers at once: true / false; unset: no answer yet.
  enum class Answer { None, Succeed, Fail } answer = Answer::None;
  std::vector<std::string> loads;  // the unit ids asked for
  std::vector<std::string> events;  // "show", "show(msg)", "show(x,y)", "hide"

  void load(const std::string& id) override {
    loads.push_back(id);
    if (answer == Answer::Succeed) OnLoad(true, "");
    if (answer == Answer::Fail) OnLoad(false, "no fill");
  }
  void show() override { events.push_back("show"); }
  void show(const std::string& msg) override { events.push_back("show(" + msg + ")"); }
  void show(float x, float y) override {
    events.push_back("show(" + std::to_string(x) + "," + std::to_string(y) + ")");
  }
  void hide() override { events.push_back("hide"); }

  int Shows() const {
    int n = 0;
    for (const auto& e : events) n += e.rfind("show", 0) == 0;
    return n;
  }
};

// Holds one FakeTovAd per kind it was given.
class FakeTovFactory : public TovManageAdInterface {
 public:
  std::map<TovAdType, std::unique_ptr<FakeTovAd>> ads;

  FakeTovAd& Add(TovAdType type, bool loaded = false) {
    auto ad = std::make_unique<FakeTovAd>();
    ad->isload = loaded;
    FakeTovAd& r = *ad;
    ads[type] = std::move(ad);
    return r;
  }
  FakeTovAd* Get(TovAdType type) {
    auto it = ads.find(type);
    return it == ads.end() ? nullptr : it->second.get();
  }
  TovAdInterface* TovAd(TovAdType type) override { return Get(type); }
};

}  // namespace PelSDK::testing
