// File permissions that really refuse, also when the tests run as root: the
// body runs on a thread of its own that alone drops its permission overrides
// (the effective CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH), so a file or folder
// whose mode refuses an access refuses that thread.
#pragma once

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <functional>
#include <thread>

namespace qvr1::testing {

inline void WithoutPermissionOverride(const std::function<void()>& body) {
  std::thread([&] {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    ASSERT_EQ(syscall(SYS_capget, &header, data), 0);
    data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    ASSERT_EQ(syscall(SYS_capset, &header, data), 0);
    body();
  }).join();
}

}  // namespace qvr1::testing
