// The analytics operations of the facade. However many call forms the game
// uses, a channel sees two: Track for events and TrackUserProperty for user
// properties (TrackSpecial and UmaTrackEvent pass as they come).
#include <stdexcept>

#include "sdk/facade/kestro_sdk.h"

namespace Kestro {

KVItems KestroSdk::ObjectsToKvItems(const ObjectList& keyValues) {
  KVItems items;
  // A trailing key without a partner is dropped.
  for (size_t i = 0; i + 1 < keyValues.size(); i += 2) {
    const std::string key = keyValues[i].ToText();
    if (key.empty()) continue;
    if (items.find(key) != items.end())
      throw std::invalid_argument("KVItems: the key \"" + key + "\" is already in the bag");
    items.Add(key, keyValues[i + 1]);
  }
  return items;
}

void KestroSdk::DotEvent(const std::string& eventName, const std::string& field,
                         const std::string& value, EventLevel level) {
  Track(eventName, field, ZAny(value), level);
}
void KestroSdk::DotEvent(const std::string& eventName, const std::string& field, int32_t value,
                         EventLevel level) {
  Track(eventName, field, ZAny(value), level);
}
void KestroSdk::DotEvent(const std::string& eventName, const std::string& field, float value,
                         EventLevel level) {
  Track(eventName, field, ZAny(value), level);
}

void KestroSdk::Track(const std::string& eventName, const std::string& field, ZAny value,
                      EventLevel level) {
  // Only a missing value counts the event; an empty text is a value.
  KVItems items;
  items.Add(field, value.IsNull() ? ZAny(int32_t{1}) : std::move(value));
  Track(eventName, items, level);
}
void KestroSdk::Track(const std::string& eventName, const KVItems& items, EventLevel level) {
  Forward([&](BaseSdk& s) { s.Track(eventName, items, level); });
}

void KestroSdk::DoEventMultiple(const std::string& eventName, const ObjectList& keyValues) {
  Track(eventName, ObjectsToKvItems(keyValues), EventLevel::Level_0);
}
void KestroSdk::DoEventMultipleWithLevel(const std::string& eventName, EventLevel level,
                                         const ObjectList& keyValues) {
  Track(eventName, ObjectsToKvItems(keyValues), level);
}
void KestroSdk::DoEventMultiple(const std::string& eventName, const KVItems& items,
                                EventLevel level) {
  Track(eventName, items, level);
}

void KestroSdk::SetUserProperty(const ObjectList& data) {
  // Switched off, the list is not even turned into a bag (and says nothing).
  if (!UserPropertyIsEnable) return;
  TrackUserProperty(ObjectsToKvItems(data));
}
void KestroSdk::SetUserProperty(const KVItems& items) {
  TrackUserProperty(items);
}
void KestroSdk::TrackUserProperty(const std::string& property, ZAny value) {
  KVItems items;
  items.Add(property, std::move(value));
  TrackUserProperty(items);
}
void KestroSdk::TrackUserProperty(const KVItems& items) {
  if (!UserPropertyIsEnable) {
    Log("[KestroSdk] 用户属性开关已关闭，略过上报");
    return;
  }
  Forward([&](BaseSdk& s) { s.TrackUserProperty(items); });
}

void KestroSdk::TrackSpecial(SpecialEventName eventName, const std::optional<KVItems>& items,
                             EventLevel level) {
  Forward([&](BaseSdk& s) { s.TrackSpecial(eventName, items, level); });
}
void KestroSdk::UmaTrackEvent(const std::string& eventId) {
  Forward([&](BaseSdk& s) { s.UmaTrackEvent(eventId); });
}
void KestroSdk::UmaTrackEvent(const std::string& eventId, const ObjectList& keyValues) {
  Forward([&](BaseSdk& s) { s.UmaTrackEvent(eventId, keyValues); });
}

}  // namespace Kestro
