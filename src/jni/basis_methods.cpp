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

// The library writes up to n (rows of the table) or m (columns) entries, and
// reads the len entries given; the arrays must hold the larger of the two.
jlong table_length(jint len, int count) {
    return array_length(std::max(len, count));
}

} // namespace

OVX_JNI_METHOD(jint, evalTabRow, jint k, jintArray ind, jdoubleArray val) {
    LPX *lp = get_lpx(env, self);
    jlong length = table_length(0, lpx_get_num_cols(lp));
    IntElements in(env, ind, length, "evalTabRow", "ind");
    DoubleElements va(env, val, length, "evalTabRow", "val");
    return lpx_eval_tab_row(lp, k, in.get(), va.get());
}

OVX_JNI_METHOD(jint, evalTabCol, jint k, jintArray ind, jdoubleArray val) {
    LPX *lp = get_lpx(env, self);
    jlong length = table_length(0, lpx_get_num_rows(lp));
    IntElements in(env, ind, length, "evalTabCol", "ind");
    DoubleElements va(env, val, length, "evalTabCol", "val");
    return lpx_eval_tab_col(lp, k, in.get(), va.get());
}

OVX_JNI_METHOD(jint, transformRow, jint len, jintArray ind, jdoubleArray val) {
    LPX *lp = get_lpx(env, self);
    jlong length = table_length(len, lpx_get_num_cols(lp));
    IntElements in(env, ind, length, "transformRow", "ind");
    DoubleElements va(env, val, length, "transformRow", "val");
    return lpx_transform_row(lp, len, in.get(), va.get());
}

OVX_JNI_METHOD(jint, transformCol, jint len, jintArray ind, jdoubleArray val) {
    LPX *lp = get_lpx(env, self);
    jlong length = table_length(len, lpx_get_num_rows(lp));
    IntElements in(env, ind, length, "transformCol", "ind");
    DoubleElements va(env, val, length, "transformCol", "val");
    return lpx_transform_col(lp, len, in.get(), va.get());
}

OVX_JNI_METHOD(jint, primRatioTest, jint len, jintArray ind, jdoubleArray val, jint how,
               jdouble tol) {
    LPX *lp = get_lpx(env, self);
    IntElements in(env, ind, array_length(len), "primRatioTest", "ind");
    DoubleElements va(env, val, array_length(len), "primRatioTest", "val");
    return lpx_prim_ratio_test(lp, len, in.get(), va.get(), how, tol);
}

OVX_JNI_METHOD(jint, dualRatioTest, jint len, jintArray ind, jdoubleArray val, jint how,
               jdouble tol) {
    LPX *lp = get_lpx(env, self);
    IntElements in(env, ind, array_length(len), "dualRatioTest", "ind");
    DoubleElements va(env, val, array_length(len), "dualRatioTest", "val");
    return lpx_dual_ratio_test(lp, len, in.get(), va.get(), how, tol);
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
