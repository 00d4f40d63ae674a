// Native methods that query the interior-point and the integer solution
// stored in the problem.

#include "jni/jni_frame.h"

#include "ovix.h"

using namespace ovx::jni;

// Each method turns the Java object into its problem handle with get_lpx and returns the matching
// library query's result unchanged. Nothing is solved, cached or converted here, so the methods
// can be called in whatever order. Row and column numbers go through as received and follow the
// library's own numbering.
OVX_JNI_METHOD(jint, iptStatus) {
    return lpx_ipt_status(get_lpx(env, self));
}

OVX_JNI_METHOD(jdouble, iptObjVal) {
    return lpx_ipt_obj_val(get_lpx(env, self));
}

OVX_JNI_METHOD(jdouble, iptRowPrim, jint i) {
    return lpx_ipt_row_prim(get_lpx(env, self), i);
}

OVX_JNI_METHOD(jdouble, iptRowDual, jint i) {
    return lpx_ipt_row_dual(get_lpx(env, self), i);
}

OVX_JNI_METHOD(jdouble, iptColPrim, jint j) {
    return lpx_ipt_col_prim(get_lpx(env, self), j);
}

OVX_JNI_METHOD(jdouble, iptColDual, jint j) {
    return lpx_ipt_col_dual(get_lpx(env, self), j);
}

OVX_JNI_METHOD(jint, mipStatus) {
    return lpx_mip_status(get_lpx(env, self));
}

OVX_JNI_METHOD(jdouble, mipObjVal) {
    return lpx_mip_obj_val(get_lpx(env, self));
}

OVX_JNI_METHOD(jdouble, mipRowVal, jint i) {
    return lpx_mip_row_val(get_lpx(env, self), i);
}

OVX_JNI_METHOD(jdouble, mipColVal, jint j) {
    return lpx_mip_col_val(get_lpx(env, self), j);
}
