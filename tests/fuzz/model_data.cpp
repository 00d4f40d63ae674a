// Fuzz target of the data section reader: the input is a model and a data
// file, split at the first line that holds "%%" alone; the model is read
// with its own data section skipped and the data file after it (see
// model_support.h).  An input without that line is a model with an empty
// data file.

#include "fuzz/model_support.h"

namespace {

// The size of the model part and where the data part begins.
void split(const uint8_t *data, size_t size, size_t &model_size, size_t &data_start) {
    for (size_t pos = 0; pos + 2 <= size; pos++) {
        bool line_start = pos == 0 || data[pos - 1] == '\n';
        if (!line_start || data[pos] != '%' || data[pos + 1] != '%') continue;
        if (pos + 2 < size && data[pos + 2] != '\n') continue;
        model_size = pos;
        data_start = pos + 2 < size ? pos + 3 : size;
        return;
    }
    model_size = size;
    data_start = size;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    size_t model_size, data_start;
    split(data, size, model_size, data_start);
    return ovx_fuzz::run_model_translation(
        {data, model_size, true, data + data_start, size - data_start});
}
