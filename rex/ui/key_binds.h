// Key binds: a key name with a callback that runs on the UI thread when the
// key goes down. Binds are process-wide and named by an id; registering an id
// again replaces its bind.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "rex/ui/virtual_key.h"

namespace rex::ui {

struct KeyBindInfo {
  std::string id;
  std::string key;
  std::string description;
};

// False (and logged) when the key name is unknown; the bind is not made.
bool RegisterBind(std::string_view id, std::string_view key, std::string_view description,
                  std::function<void()> callback);
void UnregisterBind(std::string_view id);
std::vector<KeyBindInfo> ListBinds();

// Runs the callbacks bound to the key; true when one ran. UI thread only.
bool DispatchKeyBind(const VirtualKey& key);

}  // namespace rex::ui
