/*
 * Allocates guest stacks and carves scoped blocks from them by moving r1 of the current context
 * down and back. GuestThreadScope must be active first, since it installs the context and stack
 * that GuestStackAllocation requires.
 */
#include "rex/cpu/guest_stack.h"

#include <cstring>

#include "rex/base/fatal.h"

namespace rex {
namespace {
constexpr uint32_t kStackAlignment = 16;
}  // namespace

GuestStack::GuestStack(uint32_t size) {
  // Checking before rounding also keeps the addition below from overflowing.
  if (size > kMaxSize) Fatal("a guest stack of {} bytes is more than the {} bytes one thread may have", size, kMaxSize);
  size_ = (size + memory::kPageSize - 1) & ~(memory::kPageSize - 1);
  base_ = memory::GuestMemory::Instance().Allocate(memory::Arena::kStack, size_);
  if (base_ == 0) Fatal("no room in guest memory for a stack of {} bytes", size_);
}

GuestStack::~GuestStack() { memory::GuestMemory::Instance().Free(base_); }

GuestStackAllocation::GuestStackAllocation(uint32_t size)
    : context_([]() -> PPCContext& {
        PPCContext* current = CurrentContext();
        if (current == nullptr || current->stack == nullptr) Fatal("guest stack allocation on a host thread");
        return *current;
      }()),
      saved_stack_pointer_(context_.r[1]) {
  // Rounds down to 16 bytes: 0x1000 - 0x14 = 0xFEC becomes 0xFE0. A size above the stack pointer
  // would wrap, hence the separate test next.
  const uint64_t wanted = (saved_stack_pointer_ - size) & ~uint64_t{kStackAlignment - 1};
  if (size > saved_stack_pointer_ || wanted < context_.stack->base()) {
    Fatal("guest stack overflow: {} bytes asked with 0x{:X} bytes left", size,
          saved_stack_pointer_ - context_.stack->base());
  }
  address_ = static_cast<uint32_t>(wanted);
  // Clears the alignment padding along with the block.
  std::memset(GuestPtr(address_), 0, static_cast<size_t>(saved_stack_pointer_ - wanted));
  context_.r[1] = wanted;
}

GuestStackAllocation::~GuestStackAllocation() {
  // A mismatch means a later block is still held or r1 was not restored.
  if (context_.r[1] != address_) {
    Fatal("guest stack block at 0x{:08X} released out of order (stack pointer 0x{:08X})", address_, context_.r[1]);
  }
  context_.r[1] = saved_stack_pointer_;
}

GuestThreadScope::GuestThreadScope(uint32_t thread_id, uint32_t stack_size)
    : stack_(stack_size), context_(std::make_unique<PPCContext>()), previous_(CurrentContext()) {
  context_->r[1] = stack_.top();
  context_->thread_id = thread_id != 0 ? thread_id : NewThreadId();
  context_->stack = &stack_;
  SetCurrentContext(context_.get());
}

// Runs before the members are destroyed, so the current context never points at a freed one.
GuestThreadScope::~GuestThreadScope() { SetCurrentContext(previous_); }

}  // namespace rex
