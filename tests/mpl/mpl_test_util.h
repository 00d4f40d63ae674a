// Helpers of the translator tests: a translation of model and data texts in
// temporary files, its messages and output, and code trees written out.

#ifndef OVIX_TESTS_MPL_MPL_TEST_UTIL_H
#define OVIX_TESTS_MPL_MPL_TEST_UTIL_H

#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "io/io_test_util.h"
#include "ovix/mpl.h"

namespace mpl_test {

using io_test::Lp;
using io_test::Messages;
using io_test::TempFile;

// One translation from mpl_initialize to mpl_terminate.  The model text and
// the data text (if any) are written to files of their own; display and
// printf output goes to a file.  When the object goes, the translator is
// terminated and the library's memory and open files must be back where
// they were.
class Translation {
  public:
    explicit Translation(const std::string &model, const std::string &data = "")
        : model_("model.mod", model), data_("data.dat", data), out_("out.txt"),
          has_data_(!data.empty()) {
        mpl_ = mpl_initialize();
    }
    Translation(const Translation &) = delete;
    Translation &operator=(const Translation &) = delete;
    ~Translation() {
        mpl_terminate(mpl_);
        EXPECT_TRUE(before_.unchanged()) << "memory left allocated";
        for (int k = 0; k < LIB_MAX_OPEN; k++)
            EXPECT_EQ(lib_env_ptr()->open_files[k], nullptr) << "file left open";
    }
    MPL *mpl() const { return mpl_; }
    const char *model_path() const { return model_.path(); }
    const char *data_path() const { return data_.path(); }

    // Reads the model (skipping a data section when a data file is given)
    // and the data file; the state reached.
    int read() {
        int state = mpl_read_model(mpl_, model_.path(), has_data_);
        if (state == 1 && has_data_) state = mpl_read_data(mpl_, data_.path());
        return state;
    }
    // Reads and generates; the state reached.
    int generate() {
        int state = read();
        if (state == 1 || state == 2) state = mpl_generate(mpl_, out_.path());
        return state;
    }
    std::string output() const { return out_.read(); }
    const Messages &messages() const { return msgs_; }
    std::string messages_text() const { return msgs_.all(); }

    // The message of a failed translation: the line "<file>:<line>: ..."
    // with the file name cut off, and the context line that follows it while
    // reading ("" when there is none).
    std::string error() const;
    std::string context() const;

  private:
    ovx_test::MemSnapshot before_;
    Messages msgs_;
    TempFile model_, data_, out_;
    bool has_data_;
    MPL *mpl_;
};

inline std::string Translation::error() const {
    const auto &lines = msgs_.lines();
    for (size_t k = lines.size(); k-- > 0;) {
        for (const char *file : {model_.path(), data_.path()}) {
            std::string prefix = std::string(file) + ":";
            if (lines[k].rfind(prefix, 0) == 0 && lines[k].find(": warning: ") == std::string::npos)
                return lines[k].substr(prefix.size());
        }
    }
    return "(no error message)";
}

inline std::string Translation::context() const {
    const auto &lines = msgs_.lines();
    if (!lines.empty() && lines.back().rfind("Context: ", 0) == 0) return lines.back();
    return "";
}

// The display and printf output of a model that must translate cleanly.
inline std::string output_of(const std::string &model, const std::string &data = "") {
    Translation t(model, data);
    int state = t.generate();
    EXPECT_EQ(state, 3) << t.messages_text();
    return t.output();
}

// "line: message" of a model that must fail.
inline std::string error_of(const std::string &model, const std::string &data = "") {
    Translation t(model, data);
    int state = t.generate();
    EXPECT_EQ(state, 4) << t.messages_text();
    return t.error();
}

// A code tree written out: NUMBER and STRING leaves as their values, dummy
// indices as their names, references as name[subscripts]:type, every other
// node as OP:type(operands), loops as OP:type{domain}(integrand); set and
// tuple types carry their dimension (set2, tup2).
std::string tree(const CODE *code);
std::string domain_text(const DOMAIN *domain);

} // namespace mpl_test

#endif
