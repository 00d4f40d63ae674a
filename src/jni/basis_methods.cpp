// Native methods of basis analysis: rows and columns of the simplex table,
// the ratio tests, and the check of the optimality conditions, whose result
// goes into the fields of a Java object.

#include "jni/jni_frame.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "ovix.h"

using namespace ovx::jni;

namespace {

// A table routine: reads `input` entries of ind/val and writes up to n (rows
// of the table) or m (columns) entries; the arrays must hold the larger
// number.  `arg` is the variable or the length the routine takes.
template <int (*routine)(LPX *, int, int[], double[])>
jint table_call(JNIEnv *env, jobject self, jint arg, jint input, bool row, jintArray ind,
                jdoubleArray val, const char *method) {
    LPX *lp = get_lpx(env, self);
    int writes = row ? lpx_get_num_cols(lp) : lpx_get_num_rows(lp);
    jlong length = array_length(std::max(input, writes));
    IntElements in(env, ind, length, method, "ind");
    DoubleElements va(env, val, length, method, "val");
    return routine(lp, arg, in.get(), va.get());
}

template <int (*routine)(LPX *, int, const int[], const double[], int, double)>
jint ratio_test(JNIEnv *env, jobject self, jint len, jintArray ind, jdoubleArray val, jint how,
                jdouble tol, const char *method) {
    LPX *lp = get_lpx(env, self);
    IntElements in(env, ind, array_length(len), method, "ind");
    DoubleElements va(env, val, array_length(len), method, "val");
    return routine(lp, len, in.get(), va.get(), how, tol);
}

} // namespace

OVX_JNI_METHOD(jint, evalTabRow, jint k, jintArray ind, jdoubleArray val) {
    return table_call<lpx_eval_tab_row>(env, self, k, 0, true, ind, val, "evalTabRow");
}

OVX_JNI_METHOD(jint, evalTabCol, jint k, jintArray ind, jdoubleArray val) {
    return table_call<lpx_eval_tab_col>(env, self, k, 0, false, ind, val, "evalTabCol");
}

OVX_JNI_METHOD(jint, transformRow, jint len, jintArray ind, jdoubleArray val) {
    return table_call<lpx_transform_row>(env, self, len, len, true, ind, val, "transformRow");
}

OVX_JNI_METHOD(jint, transformCol, jint len, jintArray ind, jdoubleArray val) {
    return table_call<lpx_transform_col>(env, self, len, len, false, ind, val, "transformCol");
}

OVX_JNI_METHOD(jint, primRatioTest, jint len, jintArray ind, jdoubleArray val, jint how,
               jdouble tol) {
    return ratio_test<lpx_prim_ratio_test>(env, self, len, ind, val, how, tol, "primRatioTest");
}

OVX_JNI_METHOD(jint, dualRatioTest, jint len, jintArray ind, jdoubleArray val, jint how,
               jdouble tol) {
    return ratio_test<lpx_dual_ratio_test>(env, self, len, ind, val, how, tol, "dualRatioTest");
}

namespace {

// A member of LPXKKT and the Java field of the same name.
struct KktField {
    const char *name;
    bool real; // double ("D"), else int ("I")
    std::size_t offset;
};

#define OVX_KKT_REAL(field)                                                                        \
    { #field, true, offsetof(LPXKKT, field) }
#define OVX_KKT_INT(field)                                                                         \
    { #field, false, offsetof(LPXKKT, field) }

constexpr KktField kkt_fields[] = {
    OVX_KKT_REAL(pe_ae_max), OVX_KKT_INT(pe_ae_row),  OVX_KKT_REAL(pe_re_max),
    OVX_KKT_INT(pe_re_row),  OVX_KKT_INT(pe_quality), OVX_KKT_REAL(pb_ae_max),
    OVX_KKT_INT(pb_ae_ind),  OVX_KKT_REAL(pb_re_max), OVX_KKT_INT(pb_re_ind),
    OVX_KKT_INT(pb_quality), OVX_KKT_REAL(de_ae_max), OVX_KKT_INT(de_ae_col),
    OVX_KKT_REAL(de_re_max), OVX_KKT_INT(de_re_col),  OVX_KKT_INT(de_quality),
    OVX_KKT_REAL(db_ae_max), OVX_KKT_INT(db_ae_ind),  OVX_KKT_REAL(db_re_max),
    OVX_KKT_INT(db_re_ind),  OVX_KKT_INT(db_quality), OVX_KKT_REAL(cs_ae_max),
    OVX_KKT_INT(cs_ae_ind),  OVX_KKT_REAL(cs_re_max), OVX_KKT_INT(cs_re_ind),
    OVX_KKT_INT(cs_quality),
};

#undef OVX_KKT_REAL
#undef OVX_KKT_INT

constexpr int kKktFields = sizeof kkt_fields / sizeof kkt_fields[0];
static_assert(kKktFields == 25, "every member of LPXKKT has its Java field");

} // namespace

OVX_JNI_METHOD(void, checkKkt, jint scaled, jobject kkt) {
    LPX *lp = get_lpx(env, self);
    if (kkt == nullptr) lib_fault("checkKkt: kkt = null; result object required");
    // Every field is looked up before anything is checked or set, so an
    // object that lacks one is left as it was, with the lookup's error
    // pending.
    jclass cls = env->GetObjectClass(kkt);
    jfieldID fids[kKktFields];
    for (int t = 0; t < kKktFields; t++) {
        fids[t] = env->GetFieldID(cls, kkt_fields[t].name, kkt_fields[t].real ? "D" : "I");
        if (fids[t] == nullptr) {
            env->DeleteLocalRef(cls);
            return;
        }
    }
    env->DeleteLocalRef(cls);
    LPXKKT result;
    lpx_check_kkt(lp, scaled, &result);
    const char *base = reinterpret_cast<const char *>(&result);
    for (int t = 0; t < kKktFields; t++) {
        if (kkt_fields[t].real) {
            double value;
            std::memcpy(&value, base + kkt_fields[t].offset, sizeof value);
            env->SetDoubleField(kkt, fids[t], value);
        } else {
            int value;
            std::memcpy(&value, base + kkt_fields[t].offset, sizeof value);
            env->SetIntField(kkt, fids[t], value);
        }
    }
}
