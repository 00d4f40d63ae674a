// The solver, file and analysis methods of the binding against a stand-in for
// the virtual machine.  The library keeps the problems of its Java objects to
// itself, so this test compiles its own copy of the binding: it reaches the
// problem behind a Java object, stores solutions there by hand, and compares
// the methods with the library's routines.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "jni/jni_frame.h"
#include "ovix.h"

namespace {

// A Java class: its instance fields (name and type signature) and what its
// constructor without arguments does.
struct FakeClass {
    // Maps a field name to its signature; get_field_id needs both to match.
    std::map<std::string, std::string> fields;
    bool has_constructor = true;
    // The attempt is still counted in constructed, but no object comes of it and an exception is
    // left pending.
    bool constructor_throws = false;
    bool constructor_makes_problem = false; // makes a native call
};

// An instance, whose address serves as its jobject. Values are kept by field name, and reading a
// name that was never written gives 0 because operator[] inserts it.
struct FakeObject {
    FakeClass *cls;
    std::map<std::string, jint> ints;
    std::map<std::string, jdouble> doubles;
};

// A Java array of either type. Only the vector of its own type is filled, the other stays empty,
// so the sum of both sizes is the length.
struct FakeArray {
    std::vector<jint> ints;
    std::vector<jdouble> doubles;
};

struct FakeVm {
    // A deque, because push_back leaves the addresses of existing elements unchanged, and those
    // addresses are in use as jobject and array handles.
    std::deque<FakeObject> objects;
    std::deque<FakeArray> arrays;
    std::vector<std::string> field_names; // a field ID is the index + 1
    // None of the functions below clears it, so a test that provokes a failure resets it by hand
    // before the next call.
    bool exception = false;
    // Counts constructor calls made through JNI, including those that throw; objects made by the
    // fixture's new_object are not in it.
    int constructed = 0;
    int fields_set = 0;
    int pinned = 0; // strings and array elements not released yet
} *vm = new FakeVm;

FakeObject *object(jobject obj) {
    return reinterpret_cast<FakeObject *>(obj);
}

const std::string &field_name(jfieldID fid) {
    // Undoes the + 1 of get_field_id. A null ID becomes the largest index and at() throws.
    return vm->field_names.at(reinterpret_cast<std::uintptr_t>(fid) - 1);
}

jclass JNICALL get_object_class(JNIEnv *, jobject obj) {
    // A class handle is the address of its FakeClass, which is how the tests pass classes too.
    return reinterpret_cast<jclass>(object(obj)->cls);
}

// Local references are not tracked here, so deleting one does nothing.
void JNICALL delete_local_ref(JNIEnv *, jobject) {}

jfieldID JNICALL get_field_id(JNIEnv *, jclass cls, const char *name, const char *sig) {
    auto *c = reinterpret_cast<FakeClass *>(cls);
    auto it = c->fields.find(name);
    // A field of the right name but another type fails like an absent one, as in JNI.
    if (it == c->fields.end() || it->second != sig) {
        vm->exception = true;
        return nullptr;
    }
    // Look the name up among those already seen, so that it has one ID whatever the class. The
    // first name stored has k = 0 and gets ID 1; without the + 1 its ID would be null, which means
    // failure.
    std::size_t k = 0;
    while (k < vm->field_names.size() && vm->field_names[k] != name) k++;
    if (k == vm->field_names.size()) vm->field_names.push_back(name);
    return reinterpret_cast<jfieldID>(k + 1);
}

jint JNICALL get_int_field(JNIEnv *, jobject obj, jfieldID fid) {
    return object(obj)->ints[field_name(fid)];
}

void JNICALL set_int_field(JNIEnv *, jobject obj, jfieldID fid, jint value) {
    object(obj)->ints[field_name(fid)] = value;
    // Counted on each write, so a test can tell that nothing was stored, or that the number of
    // writes matches the number of fields.
    vm->fields_set++;
}

void JNICALL set_double_field(JNIEnv *, jobject obj, jfieldID fid, jdouble value) {
    object(obj)->doubles[field_name(fid)] = value;
    vm->fields_set++;
}

char constructor;

jmethodID JNICALL get_method_id(JNIEnv *, jclass cls, const char *name, const char *sig) {
    EXPECT_STREQ(name, "<init>");
    EXPECT_STREQ(sig, "()V");
    // Fails before new_object_v is reached, so constructed does not change in this case.
    if (!reinterpret_cast<FakeClass *>(cls)->has_constructor) {
        vm->exception = true;
        return nullptr;
    }
    return reinterpret_cast<jmethodID>(&constructor);
}

// The C++ form of NewObject ends up here, as NewObject passes its arguments on as a va_list.
jobject JNICALL new_object_v(JNIEnv *env, jclass cls, jmethodID mid, va_list) {
    EXPECT_EQ(mid, reinterpret_cast<jmethodID>(&constructor));
    auto *c = reinterpret_cast<FakeClass *>(cls);
    vm->constructed++;
    if (c->constructor_throws) {
        vm->exception = true;
        return nullptr;
    }
    // The lp field starts at 0, the state of an object that has no problem yet.
    vm->objects.push_back({c, {{"lp", 0}}, {}});
    auto obj = reinterpret_cast<jobject>(&vm->objects.back());
    // Stands for a constructor that calls a native method: get_lpx gives the object a problem
    // before the reader has attached its own.
    if (c->constructor_makes_problem) ovx::jni::get_lpx(env, obj);
    return obj;
}

jboolean JNICALL exception_check(JNIEnv *) {
    return vm->exception ? JNI_TRUE : JNI_FALSE;
}

const char *JNICALL get_string_utf_chars(JNIEnv *, jstring str, jboolean *) {
    vm->pinned++;
    // The handle is the character pointer itself, see str, so there is nothing to convert and only
    // the count of pinned strings changes.
    return reinterpret_cast<const char *>(str);
}

void JNICALL release_string_utf_chars(JNIEnv *, jstring, const char *) {
    vm->pinned--;
}

FakeArray *array(jarray a) {
    return reinterpret_cast<FakeArray *>(a);
}

jsize JNICALL get_array_length(JNIEnv *, jarray a) {
    return static_cast<jsize>(array(a)->ints.size() + array(a)->doubles.size());
}

jint *JNICALL get_int_array_elements(JNIEnv *, jintArray a, jboolean *) {
    vm->pinned++;
    // Hands out the array's own storage instead of a copy, so what the library writes is visible
    // at once, even before the release.
    return array(a)->ints.data();
}

void JNICALL release_int_array_elements(JNIEnv *, jintArray, jint *, jint mode) {
    EXPECT_EQ(mode, 0) << "what the library wrote must reach Java";
    vm->pinned--;
}

jdouble *JNICALL get_double_array_elements(JNIEnv *, jdoubleArray a, jboolean *) {
    vm->pinned++;
    return array(a)->doubles.data();
}

void JNICALL release_double_array_elements(JNIEnv *, jdoubleArray, jdouble *, jint mode) {
    EXPECT_EQ(mode, 0);
    vm->pinned--;
}

// Returning 1 tells the library that the message has been dealt with, which keeps its output out
// of the test log.
int quiet_print(void *, const char *) {
    return 1;
}

// The fields of type double in the Java class that checkKkt fills; 10 here and 15 of type int
// below make the 25 writes its test expects.
const char *kKktReal[] = {"pe_ae_max", "pe_re_max", "pb_ae_max", "pb_re_max", "de_ae_max",
                          "de_re_max", "db_ae_max", "db_re_max", "cs_ae_max", "cs_re_max"};
const char *kKktInt[] = {"pe_ae_row",  "pe_re_row",  "pe_quality", "pb_ae_ind",  "pb_re_ind",
                         "pb_quality", "de_ae_col",  "de_re_col",  "de_quality", "db_ae_ind",
                         "db_re_ind",  "db_quality", "cs_ae_ind",  "cs_re_ind",  "cs_quality"};

class NativeMethodsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        table_.GetObjectClass = get_object_class;
        table_.DeleteLocalRef = delete_local_ref;
        table_.GetFieldID = get_field_id;
        table_.GetIntField = get_int_field;
        table_.SetIntField = set_int_field;
        table_.SetDoubleField = set_double_field;
        table_.GetMethodID = get_method_id;
        table_.NewObjectV = new_object_v;
        table_.ExceptionCheck = exception_check;
        table_.GetStringUTFChars = get_string_utf_chars;
        table_.ReleaseStringUTFChars = release_string_utf_chars;
        table_.GetArrayLength = get_array_length;
        table_.GetIntArrayElements = get_int_array_elements;
        table_.ReleaseIntArrayElements = release_int_array_elements;
        table_.GetDoubleArrayElements = get_double_array_elements;
        table_.ReleaseDoubleArrayElements = release_double_array_elements;
        env_.functions = &table_;
        vm->exception = false;
        vm->constructed = vm->fields_set = 0;
        // The one field of the solver class is an int, through which the binding finds the problem
        // of an object.
        solver_.fields = {{"lp", "I"}};
        for (const char *f : kKktReal) kkt_.fields.emplace(f, "D");
        for (const char *f : kKktInt) kkt_.fields.emplace(f, "I");
        lib_set_print_hook(nullptr, quiet_print);
    }
    void TearDown() override {
        EXPECT_EQ(vm->pinned, 0) << "strings or arrays not released";
        // Needs env_ and its table, because the problem is found by reading the object's field
        // through JNI.
        for (jobject obj : made_) ovx::jni::delete_problem(&env_, obj);
        lib_set_print_hook(nullptr, nullptr);
    }

    jobject new_object(FakeClass &cls) {
        // Bypasses the constructor, so neither its behaviour flags nor the constructed counter
        // come into play.
        vm->objects.push_back({&cls, {{"lp", 0}}, {}});
        return reinterpret_cast<jobject>(&vm->objects.back());
    }
    // A Java object with its problem, deleted when the test ends.
    jobject solver() {
        jobject obj = new_object(solver_);
        made_.push_back(obj);
        return obj;
    }
    // Goes through the binding's own lookup, so a test and the native method work on the same
    // problem. An object whose lp is still 0 gets an empty one.
    LPX *problem(jobject obj) { return ovx::jni::get_lpx(&env_, obj); }

    static jstring str(const std::string &s) {
        // Points into the buffer of s, so s must outlive the native call. A temporary in the
        // argument list does, since it lives until the end of the full expression.
        return reinterpret_cast<jstring>(const_cast<char *>(s.c_str()));
    }
    jobject read_mps(const std::string &path, FakeClass &cls) {
        // The caller owns the problem of the result and has to delete it or add the object to
        // made_.
        return Java_org_nalo_ovix_OvixSolver_readMpsAs(&env_, nullptr,
                                                       reinterpret_cast<jclass>(&cls), str(path));
    }
    // An OvixSolver read from a Netlib file and solved to its optimum.
    jobject solved(const std::string &name) {
        jobject obj = read_mps(std::string(OVIX_NETLIB_DIR) + "/" + name + ".mps", solver_);
        EXPECT_NE(obj, nullptr) << name;
        // The check above does not stop the function, so null is returned for the test to assert
        // on.
        if (obj == nullptr) return nullptr;
        // Registered before solving, so the problem is deleted even if a check below fails.
        made_.push_back(obj);
        EXPECT_EQ(lpx_simplex(problem(obj)), LPX_E_OK);
        EXPECT_EQ(lpx_get_status(problem(obj)), LPX_OPT);
        return obj;
    }

    static jintArray int_array(int length) {
        vm->arrays.push_back({});
        // Filled with -1 to make elements that were not written recognisable, element 0 in
        // particular, since the library counts from 1.
        vm->arrays.back().ints.assign(length, -1);
        return reinterpret_cast<jintArray>(&vm->arrays.back());
    }
    static jdoubleArray double_array(int length) {
        vm->arrays.push_back({});
        vm->arrays.back().doubles.assign(length, -1.0);
        return reinterpret_cast<jdoubleArray>(&vm->arrays.back());
    }
    static std::vector<jint> &ints(jintArray a) { return array(a)->ints; }
    static std::vector<jdouble> &doubles(jdoubleArray a) { return array(a)->doubles; }

    JNINativeInterface_ table_{};
    JNIEnv env_{};
    FakeClass solver_, kkt_;
    std::vector<jobject> made_;
};

// Stores solutions by hand, without running a solver, so each getter can be compared with an
// exactly known value. The values differ between rows and columns and between primal and dual, so
// a getter that reads the wrong one is noticed.
TEST_F(NativeMethodsTest, InteriorPointAndIntegerQueriesReadTheStoredSolutions) {
    jobject obj = solver();
    LPX *lp = problem(obj);
    lpx_add_rows(lp, 2);
    lpx_add_cols(lp, 3);
    // Coefficient 0 is the constant term of the objective; with the loop below the objective is 1
    // + 2 x1 + 3 x2 + 4 x3.
    lpx_set_obj_coef(lp, 0, 1.0);
    for (int j = 1; j <= 3; j++) lpx_set_obj_coef(lp, j, j + 1.0);
    const double row_p[] = {0, 1.5, -2.5}, row_d[] = {0, 0.5, -0.25};
    const double col_p[] = {0, 1.0, 2.0, 3.0}, col_d[] = {0, -1.0, 0.125, 7.0};
    lpx_put_ipt_soln(lp, LPX_T_OPT, row_p, row_d, col_p, col_d);
    EXPECT_EQ(Java_org_nalo_ovix_OvixSolver_iptStatus(&env_, obj), LPX_T_OPT);
    // For x = (1, 2, 3) the terms are 2, 6 and 12, which with the constant 1 make 21.
    EXPECT_EQ(Java_org_nalo_ovix_OvixSolver_iptObjVal(&env_, obj), 1.0 + 2.0 + 6.0 + 12.0);
    for (int i = 1; i <= 2; i++) {
        EXPECT_EQ(Java_org_nalo_ovix_OvixSolver_iptRowPrim(&env_, obj, i), row_p[i]);
        EXPECT_EQ(Java_org_nalo_ovix_OvixSolver_iptRowDual(&env_, obj, i), row_d[i]);
    }
    for (int j = 1; j <= 3; j++) {
        EXPECT_EQ(Java_org_nalo_ovix_OvixSolver_iptColPrim(&env_, obj, j), col_p[j]);
        EXPECT_EQ(Java_org_nalo_ovix_OvixSolver_iptColDual(&env_, obj, j), col_d[j]);
    }

    lpx_set_class(lp, LPX_MIP);
    lpx_set_col_kind(lp, 2, LPX_IV);
    // Column 2 is the integer one, so its value is a whole number while the others may be
    // fractions.
    const double row_x[] = {0, 4.0, -6.0}, col_x[] = {0, 0.5, 3.0, 1.25};
    lpx_put_mip_soln(lp, LPX_I_FEAS, row_x, col_x);
    EXPECT_EQ(Java_org_nalo_ovix_OvixSolver_mipStatus(&env_, obj), LPX_I_FEAS);
    // For x = (0.5, 3, 1.25) the terms are 1, 9 and 5, which with the constant 1 make 16. The
    // interior-point value is 21, so reading the wrong solution would show.
    EXPECT_EQ(Java_org_nalo_ovix_OvixSolver_mipObjVal(&env_, obj), 1.0 + 1.0 + 9.0 + 5.0);
    for (int i = 1; i <= 2; i++)
        EXPECT_EQ(Java_org_nalo_ovix_OvixSolver_mipRowVal(&env_, obj, i), row_x[i]);
    for (int j = 1; j <= 3; j++)
        EXPECT_EQ(Java_org_nalo_ovix_OvixSolver_mipColVal(&env_, obj, j), col_x[j]);
    // The interior-point solution is still there.
    EXPECT_EQ(Java_org_nalo_ovix_OvixSolver_iptColDual(&env_, obj, 3), 7.0);
}

// Takes the name of a Netlib file without its extension as the parameter.
class TableauTest : public NativeMethodsTest, public ::testing::WithParamInterface<const char *> {};

// Every row and column of the table, every transformed row and column of A
// and both ratio tests in both directions give what the library's routines
// give on the same problem.
TEST_P(TableauTest, MethodsAgreeWithTheLibrary) {
    jobject obj = solved(GetParam());
    ASSERT_NE(obj, nullptr);
    LPX *lp = problem(obj);
    int m = lpx_get_num_rows(lp), n = lpx_get_num_cols(lp);
    int checked_rows = 0, checked_cols = 0, pivots = 0;
    // Variables are numbered rows first, then columns: with 28 rows, k = 30 is column 2.
    for (int k = 1; k <= m + n; k++) {
        bool basic = (k <= m ? lpx_get_row_stat(lp, k) : lpx_get_col_stat(lp, k - m)) == LPX_BS;
        // A basic variable has a table row over the n nonbasic ones, a nonbasic one a table column
        // over the m basic ones. One element more is needed because index 0 is unused. For afiro
        // that is 33 and 29.
        int size = 1 + (basic ? n : m);
        jintArray ind = int_array(size);
        jdoubleArray val = double_array(size);
        std::vector<int> c_ind(size);
        std::vector<double> c_val(size);
        int len, c_len;
        if (basic) {
            len = Java_org_nalo_ovix_OvixSolver_evalTabRow(&env_, obj, k, ind, val);
            // Runs on the same problem and basis as the native method, which is why the values are
            // compared exactly and not within a tolerance.
            c_len = lpx_eval_tab_row(lp, k, c_ind.data(), c_val.data());
            checked_rows++;
        } else {
            len = Java_org_nalo_ovix_OvixSolver_evalTabCol(&env_, obj, k, ind, val);
            c_len = lpx_eval_tab_col(lp, k, c_ind.data(), c_val.data());
            checked_cols++;
        }
        // Fatal, because len bounds the loop over both pairs of arrays below.
        ASSERT_EQ(len, c_len) << k;
        // Element 0 still has its fill value, so neither the library nor the binding wrote below
        // index 1.
        EXPECT_EQ(ints(ind)[0], -1);
        EXPECT_EQ(doubles(val)[0], -1.0);
        for (int t = 1; t <= len; t++) {
            ASSERT_EQ(ints(ind)[t], c_ind[t]) << k << " " << t;
            ASSERT_EQ(doubles(val)[t], c_val[t]) << k << " " << t;
        }
        // The row or column just computed is reused as input, so the ratio tests get real data in
        // both directions.
        for (int how : {+1, -1}) {
            int piv, c_piv;
            if (basic) {
                piv = Java_org_nalo_ovix_OvixSolver_dualRatioTest(&env_, obj, len, ind, val, how,
                                                                  1e-6);
                c_piv = lpx_dual_ratio_test(lp, c_len, c_ind.data(), c_val.data(), how, 1e-6);
            } else {
                piv = Java_org_nalo_ovix_OvixSolver_primRatioTest(&env_, obj, len, ind, val, how,
                                                                  1e-6);
                c_piv = lpx_prim_ratio_test(lp, c_len, c_ind.data(), c_val.data(), how, 1e-6);
            }
            EXPECT_EQ(piv, c_piv) << k << " " << how;
            // A result of 0 means that no pivot was found; those cases agree too, but they show
            // little.
            if (piv != 0) pivots++;
        }
    }
    // A basis has as many variables as there are rows, so the basic ones must number m and the
    // nonbasic ones n.
    EXPECT_EQ(checked_rows, m);
    EXPECT_EQ(checked_cols, n);
    // Guards against a run in which each ratio test returned 0 and the comparisons above proved
    // nothing.
    EXPECT_GT(pivots, 0);

    // Rows of A as forms in the columns, columns of A as columns.
    for (int pass = 0; pass < 2; pass++) {
        bool rows = pass == 0;
        // Sized for the result and not for the input: a row of A with a few terms can turn into a
        // form with up to n terms, a column into one with up to m.
        int count = rows ? m : n, size = 1 + (rows ? n : m);
        for (int r = 1; r <= count; r++) {
            std::vector<int> c_ind(size);
            std::vector<double> c_val(size);
            int len = rows ? lpx_get_mat_row(lp, r, c_ind.data(), c_val.data())
                           : lpx_get_mat_col(lp, r, c_ind.data(), c_val.data());
            jintArray ind = int_array(size);
            jdoubleArray val = double_array(size);
            // Terms 1 to len go to the same positions in the Java arrays; element 0 is left out on
            // both sides.
            std::copy(c_ind.begin() + 1, c_ind.begin() + 1 + len, ints(ind).begin() + 1);
            std::copy(c_val.begin() + 1, c_val.begin() + 1 + len, doubles(val).begin() + 1);
            int got, want;
            if (rows) {
                got = Java_org_nalo_ovix_OvixSolver_transformRow(&env_, obj, len, ind, val);
                // The transformation overwrites its input, so the library works on its own copy
                // and the native call on the Java arrays.
                want = lpx_transform_row(lp, len, c_ind.data(), c_val.data());
            } else {
                got = Java_org_nalo_ovix_OvixSolver_transformCol(&env_, obj, len, ind, val);
                want = lpx_transform_col(lp, len, c_ind.data(), c_val.data());
            }
            ASSERT_EQ(got, want) << pass << " " << r;
            for (int t = 1; t <= got; t++) {
                ASSERT_EQ(ints(ind)[t], c_ind[t]) << pass << " " << r;
                ASSERT_EQ(doubles(val)[t], c_val[t]) << pass << " " << r;
            }
        }
    }
}

// The first problem has different numbers of rows and columns, which keeps the two sizes used in
// the test apart.
INSTANTIATE_TEST_SUITE_P(Netlib, TableauTest, ::testing::Values("afiro", "boeing1"));

// afiro has 28 rows (the objective row among them) and 32 columns, so an array sized for the one
// count and used where the library writes the other is caught.
TEST_F(NativeMethodsTest, ArraysShorterThanWhatTheLibraryTouchesAreRefused) {
    jobject obj = solved("afiro");
    ASSERT_NE(obj, nullptr);
    LPX *lp = problem(obj);
    int m = lpx_get_num_rows(lp), n = lpx_get_num_cols(lp);
    // The expected messages below contain m + 1 = 29 and n + 1 = 33, so they depend on these two
    // counts.
    ASSERT_EQ(m, 28);
    ASSERT_EQ(n, 32);
    int basic = 0, nonbasic = 0; // the first variable of each kind
    for (int k = 1; k <= m + n; k++) {
        int stat = k <= m ? lpx_get_row_stat(lp, k) : lpx_get_col_stat(lp, k - m);
        // A reference to whichever of the two counters applies; 0 means that no variable of that
        // kind has been met yet, so later ones do not replace the first.
        int &first = stat == LPX_BS ? basic : nonbasic;
        if (first == 0) first = k;
    }
    ASSERT_GT(basic, 0);
    ASSERT_GT(nonbasic, 0);
    // Arrays that fit exactly m, n or one term, combined below so that one array of each call is
    // too short.
    jintArray rows_i = int_array(m + 1), cols_i = int_array(n + 1), one_i = int_array(2);
    jdoubleArray rows_d = double_array(m + 1), cols_d = double_array(n + 1);
    jdoubleArray one_d = double_array(2);
    ints(one_i)[1] = 1;
    doubles(one_d)[1] = 1.0;
    // A table row may have n = 32 terms, so 33 elements are required and the 29 of ind are refused
    // although val is long enough.
    EXPECT_FAULT(Java_org_nalo_ovix_OvixSolver_evalTabRow(&env_, obj, basic, rows_i, cols_d),
                 "evalTabRow: ind has length 29; length 33 required");
    // Here ind has the required m + 1 = 29 elements, so the message has to name val.
    EXPECT_FAULT(Java_org_nalo_ovix_OvixSolver_evalTabCol(&env_, obj, nonbasic, rows_i, one_d),
                 "evalTabCol: val has length 2; length 29 required");
    // A form of one term may come back with as many terms as there are columns.
    EXPECT_FAULT(Java_org_nalo_ovix_OvixSolver_transformRow(&env_, obj, 1, one_i, one_d),
                 "transformRow: ind has length 2; length 33 required");
    // With ind long enough, the length of val is still checked on its own: room for the rows is
    // not room for the columns.
    EXPECT_FAULT(Java_org_nalo_ovix_OvixSolver_transformRow(&env_, obj, 1, cols_i, rows_d),
                 "transformRow: val has length 29; length 33 required");
    // A transformed column has up to m = 28 terms, so 29 elements are required although only one
    // term goes in.
    EXPECT_FAULT(Java_org_nalo_ovix_OvixSolver_transformCol(&env_, obj, 1, one_i, rows_d),
                 "transformCol: ind has length 2; length 29 required");
    // The ratio tests take len terms and return a single index, so the requirement follows from
    // the len argument: 2 terms need 3 elements.
    EXPECT_FAULT(Java_org_nalo_ovix_OvixSolver_primRatioTest(&env_, obj, 2, cols_i, one_d, 1, 1e-6),
                 "primRatioTest: val has length 2; length 3 required");
    EXPECT_FAULT(Java_org_nalo_ovix_OvixSolver_dualRatioTest(&env_, obj, 2, one_i, cols_d, 1, 1e-6),
                 "dualRatioTest: ind has length 2; length 3 required");
}

// Gives the checked figures values that differ from each other, then compares the Java fields with
// the structure the library fills, so that a member copied into the wrong field is noticed.
TEST_F(NativeMethodsTest, CheckKktCopiesEveryMemberIntoItsField) {
    // min 100 x2 with r1 = x1 <= 0, r2 = x2 <= 99.9, x >= 0: rows basic,
    // columns at their bounds, and values stored by hand so that in each
    // condition the largest absolute error (in row or column 2) and the
    // largest relative one (in 1) lie apart, and no two maxima are equal.
    jobject obj = solver();
    LPX *lp = problem(obj);
    lpx_add_rows(lp, 2);
    lpx_add_cols(lp, 2);
    lpx_set_row_bnds(lp, 1, LPX_UP, 0.0, 0.0);
    lpx_set_row_bnds(lp, 2, LPX_UP, 0.0, 99.9);
    for (int j = 1; j <= 2; j++) lpx_set_col_bnds(lp, j, LPX_LO, 0.0, 0.0);
    lpx_set_obj_coef(lp, 2, 100.0);
    const int ia[] = {0, 1, 2}, ja[] = {0, 1, 2};
    const double ar[] = {0, 1.0, 1.0};
    // Row 1 is x1 and row 2 is x2, so each row value should equal the column value of the same
    // index.
    lpx_load_matrix(lp, 2, ia, ja, ar);
    const int row_stat[] = {0, LPX_BS, LPX_BS}, col_stat[] = {0, LPX_NL, LPX_NL};
    // Row 1 is off by 2e-3 - 5e-4 = 1.5e-3 and row 2 by 100 - 99.95 = 0.05, the larger absolute
    // error. Relative to a value near 100 the second shrinks to about 5e-4 and the first is the
    // larger. The bounds are exceeded in the same pattern: by 2e-3 in row 1 and by 0.1 in row 2.
    const double row_prim[] = {0, 2e-3, 100.0}, col_prim[] = {0, 5e-4, 99.95};
    const double row_dual[] = {0, 2.5e-3, 100.13}, col_dual[] = {0, -1e-3, -0.07};
    lpx_put_solution(lp, LPX_P_INFEAS, LPX_D_INFEAS, row_stat, row_prim, row_dual, col_stat,
                     col_prim, col_dual);
    LPXKKT own;
    lpx_check_kkt(lp, 0, &own);
    // If the absolute and the relative maximum lay in the same row, exchanging the two index
    // members would go unnoticed. The same holds for the three checks after it.
    EXPECT_NE(own.pe_ae_row, own.pe_re_row);
    EXPECT_NE(own.pb_ae_ind, own.pb_re_ind);
    EXPECT_NE(own.de_ae_col, own.de_re_col);
    EXPECT_NE(own.db_ae_ind, own.db_re_ind);
    std::vector<double> maxima = {own.pe_ae_max, own.pe_re_max, own.pb_ae_max, own.pb_re_max,
                                  own.de_ae_max, own.de_re_max, own.db_ae_max, own.db_re_max};
    std::sort(maxima.begin(), maxima.end());
    // Sorting puts equal values side by side, so finding no adjacent pair means that all eight are
    // different.
    EXPECT_EQ(std::adjacent_find(maxima.begin(), maxima.end()), maxima.end());
    // Scale factors other than 1 make the scaled figures differ.
    lpx_set_rii(lp, 2, 4.0);
    lpx_set_sjj(lp, 2, 0.5);
    LPXKKT scaled_figures;
    lpx_check_kkt(lp, 1, &scaled_figures);
    // Shows that the scaled argument has an effect, so a binding that ignored it would fail in the
    // second round below.
    EXPECT_NE(scaled_figures.pb_ae_max, own.pb_ae_max);

    for (int scaled : {0, 1}) {
        LPXKKT c;
        // The reference figures for this value of scaled, computed by the same routine on the
        // unchanged problem.
        lpx_check_kkt(lp, scaled, &c);
        EXPECT_NE(c.pe_ae_row, c.pe_re_row);
        EXPECT_NE(c.pb_ae_ind, c.pb_re_ind);
        EXPECT_NE(c.de_ae_col, c.de_re_col);
        EXPECT_NE(c.db_ae_ind, c.db_re_ind);
        FakeObject &k = *object(new_object(kkt_));
        // Reset in each round, so that the count below belongs to a single call.
        vm->fields_set = 0;
        Java_org_nalo_ovix_OvixSolver_checkKkt(&env_, obj, scaled, reinterpret_cast<jobject>(&k));
        // The 10 fields of type double and the 15 of type int, one write each. The count covers
        // fields whose expected value is 0, which would compare equal even if never written.
        EXPECT_EQ(vm->fields_set, 25);
        EXPECT_FALSE(vm->exception);
        EXPECT_EQ(k.doubles["pe_ae_max"], c.pe_ae_max);
        EXPECT_EQ(k.ints["pe_ae_row"], c.pe_ae_row);
        EXPECT_EQ(k.doubles["pe_re_max"], c.pe_re_max);
        EXPECT_EQ(k.ints["pe_re_row"], c.pe_re_row);
        EXPECT_EQ(k.ints["pe_quality"], c.pe_quality);
        EXPECT_EQ(k.doubles["pb_ae_max"], c.pb_ae_max);
        EXPECT_EQ(k.ints["pb_ae_ind"], c.pb_ae_ind);
        EXPECT_EQ(k.doubles["pb_re_max"], c.pb_re_max);
        EXPECT_EQ(k.ints["pb_re_ind"], c.pb_re_ind);
        EXPECT_EQ(k.ints["pb_quality"], c.pb_quality);
        EXPECT_EQ(k.doubles["de_ae_max"], c.de_ae_max);
        EXPECT_EQ(k.ints["de_ae_col"], c.de_ae_col);
        EXPECT_EQ(k.doubles["de_re_max"], c.de_re_max);
        EXPECT_EQ(k.ints["de_re_col"], c.de_re_col);
        EXPECT_EQ(k.ints["de_quality"], c.de_quality);
        EXPECT_EQ(k.doubles["db_ae_max"], c.db_ae_max);
        EXPECT_EQ(k.ints["db_ae_ind"], c.db_ae_ind);
        EXPECT_EQ(k.doubles["db_re_max"], c.db_re_max);
        EXPECT_EQ(k.ints["db_re_ind"], c.db_re_ind);
        EXPECT_EQ(k.ints["db_quality"], c.db_quality);
        EXPECT_EQ(k.doubles["cs_ae_max"], c.cs_ae_max);
        EXPECT_EQ(k.ints["cs_ae_ind"], c.cs_ae_ind);
        EXPECT_EQ(k.doubles["cs_re_max"], c.cs_re_max);
        EXPECT_EQ(k.ints["cs_re_ind"], c.cs_re_ind);
        EXPECT_EQ(k.ints["cs_quality"], c.cs_quality);
    }
}

TEST_F(NativeMethodsTest, CheckKktOnAnObjectLackingAFieldChecksNothing) {
    // The problem has no solution: checking it would end the process.
    jobject obj = solver();
    lpx_add_rows(problem(obj), 1);
    // The first double field, one from the middle of the int fields and the last of them. No write
    // in any of the cases means that the fields are looked up before the first one is set.
    for (const char *missing : {"pe_ae_max", "db_re_ind", "cs_quality"}) {
        // A copy, so that kkt_ keeps its fields; it is declared before the object because the
        // object holds a pointer to its class.
        FakeClass partial = kkt_;
        partial.fields.erase(missing);
        FakeObject &k = *object(new_object(partial));
        vm->exception = false;
        vm->fields_set = 0;
        Java_org_nalo_ovix_OvixSolver_checkKkt(&env_, obj, 0, reinterpret_cast<jobject>(&k));
        EXPECT_TRUE(vm->exception) << missing;
        EXPECT_EQ(vm->fields_set, 0) << missing;
    }
    FakeClass mistyped = kkt_;
    // The name is found but the signature differs, so the lookup fails with an exception just as
    // for an absent field.
    mistyped.fields["pb_re_ind"] = "D";
    vm->exception = false;
    Java_org_nalo_ovix_OvixSolver_checkKkt(&env_, obj, 0, new_object(mistyped));
    EXPECT_TRUE(vm->exception);
    EXPECT_EQ(vm->fields_set, 0);
}

// Goes through the ways reading can end, and compares the library's memory with a snapshot after
// the failures and again after the success.
TEST_F(NativeMethodsTest, ReadersAttachTheProblemOrReleaseIt) {
    std::string afiro = std::string(OVIX_NETLIB_DIR) + "/afiro.mps";
    ovx_test::MemSnapshot mem;

    // A missing file: nothing is constructed.
    EXPECT_EQ(read_mps("/nonexistent-ovix-folder/afiro.mps", solver_), nullptr);
    // The file is read before the object is made, so a failed read has nothing to undo on the Java
    // side and raises no exception.
    EXPECT_EQ(vm->constructed, 0);
    EXPECT_FALSE(vm->exception);

    // No constructor, or one that throws: the problem read is deleted and
    // the exception stays pending.
    FakeClass no_constructor = solver_, throwing = solver_;
    no_constructor.has_constructor = false;
    throwing.constructor_throws = true;
    EXPECT_EQ(read_mps(afiro, no_constructor), nullptr);
    EXPECT_TRUE(vm->exception);
    // The constructor lookup failed, so no construction was attempted; the throwing class below
    // brings the count to 1.
    EXPECT_EQ(vm->constructed, 0);
    vm->exception = false;
    EXPECT_EQ(read_mps(afiro, throwing), nullptr);
    EXPECT_TRUE(vm->exception);
    EXPECT_EQ(vm->constructed, 1);
    vm->exception = false;
    // Covers both failed constructions: in each the problem had already been read, and no Java
    // object was left to own it.
    EXPECT_TRUE(mem.unchanged()) << "the problem read is left allocated";

    // A constructor that made a native call: its empty problem gives way to
    // the one read.
    FakeClass eager = solver_;
    // The object then arrives with a problem of its own, which has to be deleted before the field
    // is overwritten.
    eager.constructor_makes_problem = true;
    jobject obj = read_mps(afiro, eager);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(object(obj)->cls, &eager);
    // The constructor's problem has no rows, so 28 shows that the object now refers to the one
    // read.
    EXPECT_EQ(lpx_get_num_rows(problem(obj)), 28);
    // Deleted by hand because the object is not in made_, and before the memory is compared.
    ovx::jni::delete_problem(&env_, obj);
    EXPECT_TRUE(mem.unchanged()) << "the constructor's problem is left allocated";
}

// Translates one model with a data file, without one, and with one that does not exist. The
// parameter p becomes the lower bound of x and is also printed, so both the problem and the output
// show which data was used.
TEST_F(NativeMethodsTest, ReadModelPassesNullNamesOnAndReleasesItsStrings) {
    std::string dir = ::testing::TempDir();
    std::string model = dir + "/jni_read_model.mod", data = dir + "/jni_read_model.dat";
    std::string out = dir + "/jni_read_model.out";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the library opens it.
    std::ofstream(model) << "param p;\nvar x >= p;\nminimize z: x;\n"
                            "printf \"p = %g\\n\", p;\ndata;\nparam p := 2;\nend;\n";
    std::ofstream(data) << "param p := 3;\nend;\n";
    ovx_test::MemSnapshot mem;

    // The data file wins over the model's data section; without it, the section counts.
    // Each call pins its strings only for the translation (TearDown checks them).
    FakeClass sub = solver_;
    jobject obj = Java_org_nalo_ovix_OvixSolver_readModelAs(
        &env_, nullptr, reinterpret_cast<jclass>(&sub), str(model), str(data), str(out));
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(object(obj)->cls, &sub);
    // The bound is p: 3 from the data file, not the 2 of the model's own data section.
    EXPECT_EQ(lpx_get_col_lb(problem(obj), 1), 3.0);
    std::ifstream written(out);
    std::string line;
    // The printf statement of the model wrote to the output file named in the call, and the line
    // can be read as soon as the method has returned.
    EXPECT_TRUE(std::getline(written, line));
    EXPECT_EQ(line, "p = 3");
    ovx::jni::delete_problem(&env_, obj);
    // The static form makes an object of the class it is declared in.
    obj = Java_org_nalo_ovix_OvixSolver_readModel(&env_, reinterpret_cast<jclass>(&solver_),
                                                  str(model), nullptr, nullptr);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(object(obj)->cls, &solver_);
    // Without a data file p is taken from the data section. The null output name is accepted too.
    EXPECT_EQ(lpx_get_col_lb(problem(obj), 1), 2.0);
    ovx::jni::delete_problem(&env_, obj);

    // A failed translation: nothing constructed, nothing left allocated.
    EXPECT_EQ(Java_org_nalo_ovix_OvixSolver_readModelAs(
                  &env_, nullptr, reinterpret_cast<jclass>(&solver_), str(model),
                  str(dir + "/missing.dat"), nullptr),
              nullptr);
    // One object for each of the two successful calls; the failed one added none.
    EXPECT_EQ(vm->constructed, 2);
    // Both objects were deleted above, so a difference could also come from the failed call, which
    // must free what it had built.
    EXPECT_TRUE(mem.unchanged());
    std::remove(model.c_str());
    std::remove(data.c_str());
    std::remove(out.c_str());
}

} // namespace
