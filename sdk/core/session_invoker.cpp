/*
 * Matches reply texts to the requests that wait for them, by session number. SessionInvoker needs
 * two calls in order, the announced number and then the text, and uses up the number before
 * parsing. SessionItem takes number and text together. The two keep separate counters and maps, so
 * equal numbers in them are unrelated.
 */
#include "sdk/core/session_invoker.h"

#include "sdk/core/sdk_log.h"

namespace Kestro {

void SessionInvoker::Invoke(const std::string& msg) {
  SdkLog::Write("SessionInvoker:" + msg);
  if (_cacheSession < 0) return;
  auto it = _sessionCallBackResults.find(_cacheSession);
  const int64_t announced = _cacheSession;
  _cacheSession = -1;
  if (it == _sessionCallBackResults.end()) {
    // A reply for a session nobody waits for (never bound, or already
    // answered): dropping it is all that can be done.
    SdkLog::Write("SessionInvoker: no session " + std::to_string(announced));
    return;
  }
  std::shared_ptr<ISessionCallBackResult> entry = it->second;
  // Parsing comes before the callback and the erase, so when it throws, the callback does not run
  // and the number must be announced again.
  entry->Parser(msg);
  entry->Execute();
  _sessionCallBackResults.erase(entry->Session());
}

SessionItem::SessionItem(std::string method, ZAny sendData,
                         std::function<void(const std::string&)> cb)
    : SessionId(++_sessionId),
      MethodName(std::move(method)),
      _sendData(std::move(sendData)),
      _onExecute(std::move(cb)) {}

std::shared_ptr<SessionItem> SessionItem::Create(std::string method, ZAny sendData,
                                                 std::function<void(const std::string&)> cb) {
  // Must be read before cb is moved from, since a moved-from function's state is unspecified.
  const bool hasCallback = static_cast<bool>(cb);
  auto item = std::make_shared<SessionItem>(std::move(method), std::move(sendData), std::move(cb));
  if (hasCallback) SessionsMap[item->SessionId] = item;
  return item;
}

void SessionItem::Invoke(int64_t session, const std::string& json) {
  auto it = SessionsMap.find(session);
  if (it == SessionsMap.end()) return;
  std::shared_ptr<SessionItem> item = it->second;
  if (item->_onExecute) item->_onExecute(json);
  item->Dispose();
  // Looks the number up again, so an entry already gone does no harm; a second Dispose changes
  // nothing.
  KillSession(session);
}

void SessionItem::KillSession(int64_t session) {
  auto it = SessionsMap.find(session);
  if (it == SessionsMap.end()) return;
  it->second->Dispose();
  SessionsMap.erase(it);
}

bool SessionItem::IsRegistered(int64_t session) {
  return SessionsMap.count(session) > 0;
}

void SessionItem::Dispose() {
  _sendData = ZAny();
  _onExecute = nullptr;
}

}  // namespace Kestro
