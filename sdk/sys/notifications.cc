/*
 * Fans posted events out to per-listener queues that guest code polls. The handle table owns each
 * listener, while the list here holds weak references, so closing the handle ends delivery. A post
 * locks the list first and then each matching listener's queue; polling takes only the queue's
 * lock.
 */
#include "sdk/sys/notifications.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/sys/last_error.h"
#include "sdk/sys/sdk_handles.h"

namespace sdk::sys {
namespace {

struct Notification {
  uint32_t id;
  uint32_t parameter;
};

// The mask is fixed at construction and needs no lock; the mutex guards the queue between posting
// and polling threads.
class Listener final : public SdkObject {
 public:
  explicit Listener(uint32_t area_mask) : area_mask_(area_mask) {}

  uint32_t area_mask() const { return area_mask_; }

  void Push(Notification notification) {
    std::lock_guard lock(mutex_);
    // Dropping the front before the append keeps the queue at 64 entries or fewer, with the newest
    // retained.
    if (pending_.size() == kNotifyQueueCapacity) {
      rex::log::Core().warn("a notification listener is full; notification {} is dropped", pending_.front().id);
      pending_.pop_front();
    }
    pending_.push_back(notification);
  }

  bool Take(uint32_t id_filter, Notification* taken) {
    std::lock_guard lock(mutex_);
    // Entries passed over by the filter stay in order: with ids 9, 10, 9 pending, a filter of 10
    // leaves 9, 9.
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [id_filter](const Notification& n) { return id_filter == 0 || n.id == id_filter; });
    if (it == pending_.end()) return false;
    *taken = *it;
    pending_.erase(it);
    return true;
  }

 private:
  const uint32_t area_mask_;
  std::mutex mutex_;
  std::deque<Notification> pending_;
};

// Every open listener; closed ones expire with their handle.
struct ListenerList {
  std::mutex mutex;
  std::vector<std::weak_ptr<Listener>> listeners;
};

ListenerList& Listeners() {
  static ListenerList* const list = new ListenerList();  // guest threads may post until the end
  return *list;
}

}  // namespace

uint32_t SysNotifyCreateListener(uint32_t area_mask) {
  auto listener = std::make_shared<Listener>(area_mask);
  {
    ListenerList& list = Listeners();
    std::lock_guard lock(list.mutex);
    // Expired entries are cleared out here, so the list does not grow with each listener opened
    // and closed.
    std::erase_if(list.listeners, [](const auto& weak) { return weak.expired(); });
    list.listeners.push_back(listener);
  }
  // The move comes after the weak reference is taken, as it empties the local pointer.
  return SdkHandles::Instance().Add(std::move(listener));
}

uint32_t XNotifyGetNext(uint32_t listener_handle, uint32_t id_filter, uint32_t id_out, uint32_t parameter_out) {
  auto listener = SdkHandles::Instance().Lookup<Listener>(listener_handle);
  if (!listener) {
    SysSetLastError(kErrorInvalidHandle);
    return 0;
  }
  Notification notification;
  // The entry is gone from the queue from here on, even if both output addresses are 0.
  if (!listener->Take(id_filter, &notification)) return 0;
  if (id_out != 0) rex::Store(id_out, notification.id);
  if (parameter_out != 0) rex::Store(parameter_out, notification.parameter);
  return 1;
}

void PostNotification(uint32_t area, uint32_t id, uint32_t parameter) {
  ListenerList& list = Listeners();
  // Held for the whole delivery, so two concurrent posts reach all their common listeners in the
  // same order.
  std::lock_guard lock(list.mutex);
  for (const auto& weak : list.listeners) {
    if (auto listener = weak.lock(); listener && (listener->area_mask() & area) != 0) {
      listener->Push({id, parameter});
    }
  }
}

}  // namespace sdk::sys

using namespace sdk::sys;
REX_FUNC(SysNotifyCreateListener);
REX_FUNC(XNotifyGetNext);
