// Guest stacks and addressable locals.
//
// Every guest thread owns a stack in guest memory; r1 of its context is the
// stack pointer, which moves down. Code that passes the address of a local
// record to another guest function takes it from the stack with a scoped
// allocation, released in reverse order of allocation.
#pragma once

#include <cstdint>
#include <memory>

#include "rex/cpu/ppc_context.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_layout.h"

namespace rex {

class GuestStack {
 public:
  static constexpr uint32_t kDefaultSize = 1024 * 1024;
  // The most one thread's stack may have: a quarter of the stack arena, so that
  // the other threads keep room.
  static constexpr uint32_t kMaxSize = (memory::kStackArena.end - memory::kStackArena.begin) / 4;

  // A stack of `size` bytes rounded up to whole pages; more than kMaxSize, or no
  // room left in the stack arena, is fatal.
  explicit GuestStack(uint32_t size = kDefaultSize);
  ~GuestStack();
  GuestStack(const GuestStack&) = delete;
  GuestStack& operator=(const GuestStack&) = delete;

  uint32_t base() const { return base_; }         // lowest address
  uint32_t top() const { return base_ + size_; }  // the initial stack pointer
  uint32_t size() const { return size_; }

 private:
  uint32_t base_;
  uint32_t size_;
};

// A zeroed, 16-byte aligned block on the current guest thread's stack.
class GuestStackAllocation {
 public:
  explicit GuestStackAllocation(uint32_t size);
  ~GuestStackAllocation();
  GuestStackAllocation(const GuestStackAllocation&) = delete;
  GuestStackAllocation& operator=(const GuestStackAllocation&) = delete;

  uint32_t address() const { return address_; }

 private:
  PPCContext& context_;
  uint64_t saved_stack_pointer_;
  uint32_t address_;
};

// A local record whose address can be handed to guest code.
template <typename T>
class GuestLocal : public GuestStackAllocation {
 public:
  GuestLocal() : GuestStackAllocation(sizeof(T)) {}
  T* get() const { return GuestPtr<T>(address()); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
};

// Makes the calling host thread a guest thread for its lifetime: a context
// with its own stack becomes the current context (the previous one returns at
// the end). Thread id 0 takes a fresh id.
class GuestThreadScope {
 public:
  explicit GuestThreadScope(uint32_t thread_id = 0, uint32_t stack_size = GuestStack::kDefaultSize);
  ~GuestThreadScope();
  GuestThreadScope(const GuestThreadScope&) = delete;
  GuestThreadScope& operator=(const GuestThreadScope&) = delete;

  PPCContext& context() { return *context_; }
  GuestStack& stack() { return stack_; }

 private:
  GuestStack stack_;
  std::unique_ptr<PPCContext> context_;
  PPCContext* previous_;
};

}  // namespace rex
