// The one pointer to the library environment.

#include "ovix/lib.h"

namespace {
void *pointer = nullptr;
}

extern "C" {

void lib_set_ptr(void *ptr) {
    pointer = ptr;
}

void *lib_get_ptr(void) {
    return pointer;
}
}
