// The message vocabulary of the mini-game audio bridge (used only by the
// mini-game channels).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "sdk/core/callback_handler.h"
#include "sdk/core/zjson.h"

namespace Kestro {

// The numbers are written out, so reordering the names does not change them. None is 0, so a
// zeroed value matches no action.
enum class H5AudioActionType : int32_t {
  Play = 1,
  Stop = 2,
  Pause = 3,
  Seek = 4,
  SetVolume = 5,
  SetLoop = 6
};

// One action with its loosely typed argument. Nothing here checks that Param suits ActionType, so
// sender and reader must agree on it.
struct H5AudioActionData {
  H5AudioActionType ActionType;
  ZAny Param;
  H5AudioActionData(H5AudioActionType type, ZAny param)
      : ActionType(type), Param(std::move(param)) {}
};

// Both values must be passed, so the isLong initialiser never takes effect through this
// constructor.
struct H5AudioPrepareData {
  std::string url;
  bool isLong = false;
  H5AudioPrepareData(std::string u, bool l) : url(std::move(u)), isLong(l) {}
};

// These are plain strings, so a misspelt value still compiles and shows up only when messages fail
// to match. Case matters: size here is not the "Size" key that GetCacheSizeResultHandler reads.
struct H5AudioStrings {
  static constexpr const char* urls = "urls";
  static constexpr const char* call_back_id = "call_back_id";
  static constexpr const char* success = "success";
  static constexpr const char* error = "error";
  static constexpr const char* options = "options";
  static constexpr const char* url = "url";
  static constexpr const char* position = "position";
  static constexpr const char* loop = "loop";
  static constexpr const char* volume = "volume";
  static constexpr const char* ignores = "ignores";
  static constexpr const char* size = "size";
  static constexpr const char* INIT = "INIT";
  static constexpr const char* PRE_DOWNLOAD_AUDIO_FILES = "PRE_DOWNLOAD_AUDIO_FILES";
  static constexpr const char* PREPARE_AUDIO_INSTANCE = "PREPARE_AUDIO_INSTANCE";
  static constexpr const char* SET_VOLUME = "SET_VOLUME";
  static constexpr const char* SET_LOOP = "SET_LOOP";
  static constexpr const char* PLAY = "PLAY";
  static constexpr const char* STOP = "STOP";
  static constexpr const char* PAUSE = "PAUSE";
  static constexpr const char* SEEK = "SEEK";
  static constexpr const char* DESTROY = "DESTROY";
  static constexpr const char* PLAY_BGM = "PLAY_BGM";
  static constexpr const char* STOP_BGM = "STOP_BGM";
  static constexpr const char* GET_CACHE_SIZE = "GET_CACHE_SIZE";
  static constexpr const char* CLEAR_CACHE_AUDIO = "CLEAR_CACHE_AUDIO";
};

// The numbered one-shot handler for the answer to "GET_CACHE_SIZE".
class GetCacheSizeResultHandler : public CallBackHandler {
 public:
  // Size stays 0 when the answer is null, and {"Size": 2048} sets it to 2048.
  struct ResultData {
    int64_t Size = 0;
  };
  // May be empty, in which case the answer is parsed and dropped. OnExecute empties it after the
  // call, so it runs at most once unless it is assigned again.
  std::function<void(int64_t)> Complete;
  explicit GetCacheSizeResultHandler(std::function<void(int64_t)> complete)
      : Complete(std::move(complete)) {}

 protected:
  // The answer arrives as the size (a number) or as a record {"Size": n}.
  void OnExecute(const ZAny& data) override;
};

}  // namespace Kestro
