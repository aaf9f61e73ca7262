/*
 * Keeps the binds in one list behind a mutex, in the order they were registered. The lock covers
 * changes, listing and the search for a key, while callbacks run from copies after it is released.
 */
#include "rex/ui/key_binds.h"

#include <mutex>

#include "rex/logging/log.h"

namespace rex::ui {
namespace {

struct KeyBind {
  KeyBindInfo info;
  VirtualKey key;
  std::function<void()> callback;
};

struct BindRegistry {
  std::mutex mutex;
  std::vector<KeyBind> binds;
};

BindRegistry& Registry() {
  // Made on first use, so a bind may be registered during static initialisation.
  static BindRegistry registry;
  return registry;
}

}  // namespace

bool RegisterBind(std::string_view id, std::string_view key, std::string_view description,
                  std::function<void()> callback) {
  // Parsed before anything is removed, so an unknown key leaves an existing bind with this id in
  // place.
  std::optional<VirtualKey> parsed = ParseVirtualKey(key);
  if (!parsed) {
    log::Core().error("Key bind {}: unknown key '{}'", id, key);
    return false;
  }
  // UnregisterBind takes the same non-recursive mutex, so it has to finish before the lock below.
  UnregisterBind(id);
  BindRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  registry.binds.push_back(
      {{std::string(id), std::string(key), std::string(description)}, *parsed, std::move(callback)});
  return true;
}

void UnregisterBind(std::string_view id) {
  BindRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  std::erase_if(registry.binds, [&](const KeyBind& bind) { return bind.info.id == id; });
}

std::vector<KeyBindInfo> ListBinds() {
  BindRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  std::vector<KeyBindInfo> infos;
  for (const KeyBind& bind : registry.binds) infos.push_back(bind.info);
  return infos;
}

bool DispatchKeyBind(const VirtualKey& key) {
  // Callbacks may register or unregister binds, so they run outside the lock.
  std::vector<std::function<void()>> callbacks;
  {
    BindRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    for (const KeyBind& bind : registry.binds) {
      // The copy keeps a callback alive even when it unregisters its own bind.
      if (bind.key == key) callbacks.push_back(bind.callback);
    }
  }
  for (auto& callback : callbacks) callback();
  return !callbacks.empty();
}

}  // namespace rex::ui
