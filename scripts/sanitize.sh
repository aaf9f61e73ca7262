#!/usr/bin/env bash
# Builds the whole tree with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-sanitize/ and runs every test there. Any report fails the run: errors
# end the process that has them, and leaks are reported when a test program
# ends. Findings in third-party libraries are suppressed by the files in
# scripts/sanitizers/; the project's own code has no suppression.
#   scripts/sanitize.sh [ctest arguments...]
# QVR1_JOBS bounds the parallel build and test jobs (all processors by default).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${QVR1_SANITIZE_BUILD_DIR:-"$root/build-sanitize"}
jobs=${QVR1_JOBS:-$(nproc)}
suppressions="$root/scripts/sanitizers"

"$root/scripts/setup.sh"

# UBSan checks stay recoverable so that its suppressions apply (a check built to
# abort reports and ends the process even when suppressed); halt_on_error below
# still ends the process at the first report that is not suppressed.
flags="-fsanitize=address,undefined -fno-omit-frame-pointer"
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQVR1_WARNINGS_AS_ERRORS=OFF -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" "${launcher[@]}" >/dev/null
cmake --build "$build_dir" --parallel "$jobs"
keep_loaded="$build_dir/keep_libraries_loaded.so"
cc -shared -fPIC -O2 -o "$keep_loaded" "$suppressions/keep_libraries_loaded.c"

# The guest memory reservation is 4 GiB of address space; the tests that expect a
# process to die by a signal need the sanitizers to let it. Libraries stay mapped
# after dlclose() (see keep_libraries_loaded.c); that preload defines no allocator,
# so ASan's runtime need not come first.
# ASan's runtime does not follow __tls_get_addr (intercept_tls_get_addr=0). Following
# it, the runtime (GCC 12's, as clang 14's) takes a dynamic TLS block that starts 16
# bytes into a page for the layout of older glibc and reads the 16 bytes before it as
# the block's start and size; this glibc's blocks are plain malloc chunks, so those
# bytes are ASan's chunk header, and the leak check's tracer dies scanning from near
# address 0 ("Tracer caught signal 11", where libLLVM's block, made by llvmpipe's
# shader compiles on the main thread, lands there). Every other block it gives no
# size, so none is scanned through it: the leak check reaches them as blocks the
# dynamic loader allocated.
export LD_PRELOAD="$keep_loaded"
# The tests run without a D-Bus session bus. Where none is named, libdbus (which
# SDL asks for one) tries to start one and keeps the address it read until
# dbus_shutdown, which SDL never calls: an address of no transport it knows
# makes it give up at once, as it finds a desktop's bus at once.
export DBUS_SESSION_BUS_ADDRESS="disabled:"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allow_user_segv_handler=1:handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:detect_stack_use_after_return=0:verify_asan_link_order=0:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$suppressions/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="suppressions=$suppressions/ubsan.supp:print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs" "$@"
