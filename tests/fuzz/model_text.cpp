// Fuzz target of the modeling language translator: the input is a model,
// with or without a data section of its own (see model_support.h).

#include "fuzz/model_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return ovx_fuzz::run_model_translation({data, size, false, nullptr, 0});
}
