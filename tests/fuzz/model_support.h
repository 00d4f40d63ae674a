// What the fuzz targets of the modeling language translator share: one
// input translated by the driver routines step by step and by lpx_read_model,
// within bounds of time and memory, and the checks of what they built.
//
// A model can legitimately ask for any amount of work (set S := 1..1e9, or a
// sum over a cross product of a few small sets), so every translation runs
// under these bounds:
//  - kTimeBudget seconds of processor time and kSoftMemory bytes of library
//    memory for the whole step-by-step run: past either, the translation is made to
//    fail at its next evaluation with the translator's own error ("evaluation
//    nested too deeply"), so that the error path and termination are checked
//    as for any failed model;
//  - kHardMemory bytes of library memory beyond the start, for work that
//    evaluates nothing while it allocates (one arithmetic set or cross
//    product built whole): the allocation past it is refused by the
//    library's memory limit, and the input ends there with the whole library
//    environment released (lib_free_env), nothing of it checked.
// An input stopped by either returns -1, which asks libFuzzer to leave it
// out of the corpus (the libFuzzer of clang 14 keeps it all the same; the
// bounds are low so that such inputs stay cheap to run again).
// lpx_read_model runs only after a step-by-step run that stayed within the
// bounds: the translation is deterministic, so it does the same work.

#ifndef OVIX_TESTS_FUZZ_MODEL_SUPPORT_H
#define OVIX_TESTS_FUZZ_MODEL_SUPPORT_H

#include "fuzz/fuzz_support.h"

namespace ovx_fuzz {

constexpr double kTimeBudget = 0.1;
constexpr int kSoftMemory = 8 << 20;
constexpr int kHardMemory = 24 << 20;

// The model text, and the text of a separate data file when has_data is set
// (the model's own data section is then skipped, as lpx_read_model does).
struct ModelInput {
    const uint8_t *model;
    size_t model_size;
    bool has_data;
    const uint8_t *data;
    size_t data_size;
};

// Translates the input both ways and checks: no fatal error, memory and
// files of the library back where they were, the same outcome, messages,
// problem and display output both ways (the output goes to files, or for
// half of the inputs, by their hash, to the standard output, that is to the
// print hook with the messages); when the model is generated, the problem object
// against the driver's queries of rows and columns, its names of the form
// name[s1,...] and its copy through the plain text format; the post-solve
// phase after column values are stored.  Returns -1 for an input stopped by
// the bounds, else 0.
int run_model_translation(const ModelInput &input);

} // namespace ovx_fuzz

#endif
