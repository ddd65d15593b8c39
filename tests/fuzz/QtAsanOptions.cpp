// SPDX-License-Identifier: MIT
// AddressSanitizer's defaults for the targets that run Qt code. Qt's libraries are built
// without frame pointers, so the fast unwinder walks on through garbage there and nearly every
// allocation's trace comes out new: the sanitizer's stack store grows until the memory limit
// ends a run whose heap is small. Without allocation traces the store stays flat (and the
// target runs faster); a report keeps the stack of its fault. To see where a reported block
// came from, replay the input with ASAN_OPTIONS=malloc_context_size=30:fast_unwind_on_malloc=0.
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
    return "malloc_context_size=0";
}
