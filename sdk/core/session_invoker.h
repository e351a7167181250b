// Reply routing for bridges that talk to a script or native side by text
// messages and cannot keep a closure per request.
//
// SessionInvoker: the requester Binds a callback and sends the session
// number along; the replying side announces the session (ReceiveSession)
// and then sends the reply text (Invoke).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "sdk/core/zjson.h"

namespace Kestro {

class IExecute {
 public:
  virtual ~IExecute() = default;
  virtual void Execute() = 0;
};

class IParser {
 public:
  virtual ~IParser() = default;
  virtual void Parser(const std::string& json) = 0;
};

class ISessionCallBackResult : public IParser, public IExecute {
 public:
  virtual int64_t Session() const = 0;
  virtual void SetSession(int64_t session) = 0;
};

template <class T>
class SessionCallBackResult : public ISessionCallBackResult {
 public:
  T Rsp{};

  SessionCallBackResult(int64_t session, std::function<void(T)> onExecute)
      : session_(session), _onExecute(std::move(onExecute)) {}

  int64_t Session() const override { return session_; }
  void SetSession(int64_t s) override { session_ = s; }
  void Parser(const std::string& json) override { Rsp = ZJson::FromJson<T>(json); }
  void Execute() override {
    if (_onExecute) _onExecute(Rsp);
  }

 private:
  int64_t session_;
  std::function<void(T)> _onExecute;
};

class SessionInvoker {
 public:
  template <class T>
  static std::shared_ptr<ISessionCallBackResult> Bind(std::function<void(T)> execute) {
    const int64_t session = ++_session;
    auto entry = std::make_shared<SessionCallBackResult<T>>(session, std::move(execute));
    _sessionCallBackResults[session] = entry;
    return entry;
  }
  static void ReceiveSession(int64_t session) { _cacheSession = session; }
  // Delivers the announced reply. An announced number that is not
  // registered is forgotten with an SDK log line; a reply that does not
  // parse throws ZJsonError and leaves its entry registered.
  static void Invoke(const std::string& msg);

  // Read-only views for diagnostics and tests.
  static int64_t LastSession() { return _session; }
  static int64_t CachedSession() { return _cacheSession; }
  static bool IsRegistered(int64_t session) { return _sessionCallBackResults.count(session) > 0; }

 private:
  static inline int64_t _session = 0;
  static inline int64_t _cacheSession = -1;
  static inline std::map<int64_t, std::shared_ptr<ISessionCallBackResult>> _sessionCallBackResults;
};

// SessionItem: a numbered request with its payload and a callback for the
// reply text. Create issues the number and registers the item when it has
// a callback; an item without one is never registered.
class SessionItem {
 public:
  int64_t SessionId = 0;
  std::string MethodName;

  static std::shared_ptr<SessionItem> Create(std::string method, ZAny sendData,
                                             std::function<void(const std::string&)> cb);
  // Issues the number only; Create also registers.
  SessionItem(std::string method, ZAny sendData, std::function<void(const std::string&)> cb);

  // Delivers a reply once: the callback, then the item is emptied and forgotten.
  static void Invoke(int64_t session, const std::string& json);
  static void KillSession(int64_t session);
  static bool IsRegistered(int64_t session);

  int64_t GetSession() const { return SessionId; }
  const ZAny& SendData() const { return _sendData; }
  const std::function<void(const std::string&)>& OnExecute() const { return _onExecute; }
  // Empties the payload and the callback; the item stays registered.
  void Dispose();

 private:
  static inline std::map<int64_t, std::shared_ptr<SessionItem>> SessionsMap;
  static inline int64_t _sessionId = 0;

  ZAny _sendData;
  std::function<void(const std::string&)> _onExecute;
};

}  // namespace Kestro
