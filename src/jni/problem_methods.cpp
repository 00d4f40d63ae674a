// Native methods that build, edit and query the problem, handle the control
// parameters and run the simplex method.  Each one forwards to one routine of
// the library, which checks the arguments.

#include "jni/jni_frame.h"

#include "ovix.h"

using namespace ovx::jni;

// The pattern of the whole file: get_lpx turns the Java object into its problem, and one library
// call does the work. The lookup has effects of its own even for a query: it deletes problems
// whose Java objects were finalized, and it creates an empty problem and stores its handle when
// the field lp is 0. Indices and counts pass through unshifted and unconverted.
OVX_JNI_METHOD(jint, addRows, jint nrs) {
    return lpx_add_rows(get_lpx(env, self), nrs);
}

OVX_JNI_METHOD(jint, addCols, jint ncs) {
    return lpx_add_cols(get_lpx(env, self), ncs);
}

OVX_JNI_METHOD(void, delRows, jint nrs, jintArray num) {
    LPX *lp = get_lpx(env, self);
    // Entries are 1-based and element 0 only pads, so nrs = 3 requires an array of length 4. A
    // count of zero or less requires nothing: even a null array then passes, reaches the library
    // as a null pointer, and the count is left for the library to judge.
    IntElements n(env, num, array_length(nrs), "delRows", "num");
    lpx_del_rows(lp, nrs, n.get());
}

OVX_JNI_METHOD(void, delCols, jint ncs, jintArray num) {
    LPX *lp = get_lpx(env, self);
    IntElements n(env, num, array_length(ncs), "delCols", "num");
    lpx_del_cols(lp, ncs, n.get());
}

OVX_JNI_METHOD(void, setProbName, jstring name) {
    LPX *lp = get_lpx(env, self);
    // The temporary UtfChars lives until the end of the full expression, so the characters stay
    // valid throughout the library call and are released right after it. Keeping only the pointer
    // from get() in a variable would leave it dangling. A null Java string arrives as a null
    // pointer.
    lpx_set_prob_name(lp, UtfChars(env, name).get());
}

OVX_JNI_METHOD(jstring, getProbName) {
    // The text is copied into a new Java string, so later changes to the problem do not affect
    // what the caller holds. A null name comes back as a Java null.
    return new_string(env, lpx_get_prob_name(get_lpx(env, self)));
}

OVX_JNI_METHOD(void, setObjName, jstring name) {
    LPX *lp = get_lpx(env, self);
    lpx_set_obj_name(lp, UtfChars(env, name).get());
}

OVX_JNI_METHOD(jstring, getObjName) {
    return new_string(env, lpx_get_obj_name(get_lpx(env, self)));
}

OVX_JNI_METHOD(void, setRowName, jint i, jstring name) {
    LPX *lp = get_lpx(env, self);
    lpx_set_row_name(lp, i, UtfChars(env, name).get());
}

OVX_JNI_METHOD(jstring, getRowName, jint i) {
    return new_string(env, lpx_get_row_name(get_lpx(env, self), i));
}

OVX_JNI_METHOD(void, setColName, jint j, jstring name) {
    LPX *lp = get_lpx(env, self);
    lpx_set_col_name(lp, j, UtfChars(env, name).get());
}

OVX_JNI_METHOD(jstring, getColName, jint j) {
    return new_string(env, lpx_get_col_name(get_lpx(env, self), j));
}

OVX_JNI_METHOD(void, setClss, jint klass) {
    lpx_set_class(get_lpx(env, self), klass);
}

// The exported symbol is built from this name, so it must match the Java declaration exactly. A
// Java class cannot declare getClass() without arguments, as the one in Object is final.
OVX_JNI_METHOD(jint, getClss) {
    return lpx_get_class(get_lpx(env, self));
}

OVX_JNI_METHOD(void, setObjDir, jint dir) {
    lpx_set_obj_dir(get_lpx(env, self), dir);
}

OVX_JNI_METHOD(jint, getObjDir) {
    return lpx_get_obj_dir(get_lpx(env, self));
}

OVX_JNI_METHOD(void, setObjCoef, jint j, jdouble coef) {
    lpx_set_obj_coef(get_lpx(env, self), j, coef);
}

OVX_JNI_METHOD(jdouble, getObjCoef, jint j) {
    return lpx_get_obj_coef(get_lpx(env, self), j);
}

// Both bounds are handed over whatever the type; which of them count is left to the library.
OVX_JNI_METHOD(void, setRowBnds, jint i, jint type, jdouble lb, jdouble ub) {
    lpx_set_row_bnds(get_lpx(env, self), i, type, lb, ub);
}

OVX_JNI_METHOD(void, setColBnds, jint j, jint type, jdouble lb, jdouble ub) {
    lpx_set_col_bnds(get_lpx(env, self), j, type, lb, ub);
}

OVX_JNI_METHOD(jint, getRowType, jint i) {
    return lpx_get_row_type(get_lpx(env, self), i);
}

OVX_JNI_METHOD(jint, getColType, jint j) {
    return lpx_get_col_type(get_lpx(env, self), j);
}

OVX_JNI_METHOD(jdouble, getRowLb, jint i) {
    return lpx_get_row_lb(get_lpx(env, self), i);
}

OVX_JNI_METHOD(jdouble, getRowUb, jint i) {
    return lpx_get_row_ub(get_lpx(env, self), i);
}

OVX_JNI_METHOD(jdouble, getColLb, jint j) {
    return lpx_get_col_lb(get_lpx(env, self), j);
}

OVX_JNI_METHOD(jdouble, getColUb, jint j) {
    return lpx_get_col_ub(get_lpx(env, self), j);
}

OVX_JNI_METHOD(void, setColKind, jint j, jint kind) {
    lpx_set_col_kind(get_lpx(env, self), j, kind);
}

OVX_JNI_METHOD(jint, getColKind, jint j) {
    return lpx_get_col_kind(get_lpx(env, self), j);
}

// On an object never used before, or used again after deleteProb, this describes a newly created
// empty problem instead of failing.
OVX_JNI_METHOD(jint, getNumRows) {
    return lpx_get_num_rows(get_lpx(env, self));
}

OVX_JNI_METHOD(jint, getNumCols) {
    return lpx_get_num_cols(get_lpx(env, self));
}

OVX_JNI_METHOD(jint, getNumNz) {
    return lpx_get_num_nz(get_lpx(env, self));
}

OVX_JNI_METHOD(jint, getNumInt) {
    return lpx_get_num_int(get_lpx(env, self));
}

OVX_JNI_METHOD(jint, getNumBin) {
    return lpx_get_num_bin(get_lpx(env, self));
}

OVX_JNI_METHOD(void, loadMatrix, jint ne, jintArray ia, jintArray ja, jdoubleArray ar) {
    LPX *lp = get_lpx(env, self);
    // The three arrays run in parallel, so each is checked on its own against the same length: ne
    // = 4 requires 5 elements in ia, ja and ar. All three are held until the method returns, which
    // keeps the pointers valid during the load.
    IntElements i(env, ia, array_length(ne), "loadMatrix", "ia");
    IntElements j(env, ja, array_length(ne), "loadMatrix", "ja");
    DoubleElements a(env, ar, array_length(ne), "loadMatrix", "ar");
    lpx_load_matrix(lp, ne, i.get(), j.get(), a.get());
}

OVX_JNI_METHOD(void, setMatRow, jint i, jint len, jintArray ind, jdoubleArray val) {
    LPX *lp = get_lpx(env, self);
    // With len = 0 both arrays may be null, so a row can be passed without entries.
    IntElements in(env, ind, array_length(len), "setMatRow", "ind");
    DoubleElements va(env, val, array_length(len), "setMatRow", "val");
    lpx_set_mat_row(lp, i, len, in.get(), va.get());
}

OVX_JNI_METHOD(void, setMatCol, jint j, jint len, jintArray ind, jdoubleArray val) {
    LPX *lp = get_lpx(env, self);
    IntElements in(env, ind, array_length(len), "setMatCol", "ind");
    DoubleElements va(env, val, array_length(len), "setMatCol", "val");
    lpx_set_mat_col(lp, j, len, in.get(), va.get());
}

OVX_JNI_METHOD(jint, getMatRow, jint i, jintArray ind, jdoubleArray val) {
    LPX *lp = get_lpx(env, self);
    // The first call checks i and tells how much the arrays must hold.
    int len = lpx_get_mat_row(lp, i, nullptr, nullptr);
    // A null array means that the caller does not want that part: its required length drops to 0,
    // since any other value would make the null a fault. An array that is given must hold the
    // whole row, so 3 entries require length 4. The library writes through these pointers, and the
    // destructors copy the elements back to Java on return.
    IntElements in(env, ind, ind == nullptr ? 0 : array_length(len), "getMatRow", "ind");
    DoubleElements va(env, val, val == nullptr ? 0 : array_length(len), "getMatRow", "val");
    return lpx_get_mat_row(lp, i, in.get(), va.get());
}

OVX_JNI_METHOD(jint, getMatCol, jint j, jintArray ind, jdoubleArray val) {
    LPX *lp = get_lpx(env, self);
    // As in getMatRow, a call with null arrays gives the length that the Java arrays are checked
    // against before anything is written to them.
    int len = lpx_get_mat_col(lp, j, nullptr, nullptr);
    IntElements in(env, ind, ind == nullptr ? 0 : array_length(len), "getMatCol", "ind");
    DoubleElements va(env, val, val == nullptr ? 0 : array_length(len), "getMatCol", "val");
    return lpx_get_mat_col(lp, j, in.get(), va.get());
}

OVX_JNI_METHOD(void, setRowStat, jint i, jint stat) {
    lpx_set_row_stat(get_lpx(env, self), i, stat);
}

OVX_JNI_METHOD(void, setColStat, jint j, jint stat) {
    lpx_set_col_stat(get_lpx(env, self), j, stat);
}

OVX_JNI_METHOD(jint, getRowStat, jint i) {
    return lpx_get_row_stat(get_lpx(env, self), i);
}

OVX_JNI_METHOD(jint, getColStat, jint j) {
    return lpx_get_col_stat(get_lpx(env, self), j);
}

OVX_JNI_METHOD(jdouble, getRowPrim, jint i) {
    return lpx_get_row_prim(get_lpx(env, self), i);
}

OVX_JNI_METHOD(jdouble, getRowDual, jint i) {
    return lpx_get_row_dual(get_lpx(env, self), i);
}

OVX_JNI_METHOD(jdouble, getColPrim, jint j) {
    return lpx_get_col_prim(get_lpx(env, self), j);
}

OVX_JNI_METHOD(jdouble, getColDual, jint j) {
    return lpx_get_col_dual(get_lpx(env, self), j);
}

OVX_JNI_METHOD(jdouble, getObjVal) {
    return lpx_get_obj_val(get_lpx(env, self));
}

OVX_JNI_METHOD(jint, getPrimStat) {
    return lpx_get_prim_stat(get_lpx(env, self));
}

OVX_JNI_METHOD(jint, getDualStat) {
    return lpx_get_dual_stat(get_lpx(env, self));
}

OVX_JNI_METHOD(jint, getStatus) {
    return lpx_get_status(get_lpx(env, self));
}

OVX_JNI_METHOD(jint, getRayInfo) {
    return lpx_get_ray_info(get_lpx(env, self));
}

OVX_JNI_METHOD(void, setIntParm, jint parm, jint val) {
    // The value is passed on unchecked here; a parameter number or value out of range is for the
    // library to refuse.
    lpx_set_int_parm(get_lpx(env, self), parm, val);
}

OVX_JNI_METHOD(jint, getIntParm, jint parm) {
    return lpx_get_int_parm(get_lpx(env, self), parm);
}

OVX_JNI_METHOD(void, setRealParm, jint parm, jdouble val) {
    lpx_set_real_parm(get_lpx(env, self), parm, val);
}

OVX_JNI_METHOD(jdouble, getRealParm, jint parm) {
    return lpx_get_real_parm(get_lpx(env, self), parm);
}

OVX_JNI_METHOD(void, resetParms) {
    lpx_reset_parms(get_lpx(env, self));
}

OVX_JNI_METHOD(void, scaleProb) {
    lpx_scale_prob(get_lpx(env, self));
}

OVX_JNI_METHOD(void, unscaleProb) {
    lpx_unscale_prob(get_lpx(env, self));
}

OVX_JNI_METHOD(void, stdBasis) {
    lpx_std_basis(get_lpx(env, self));
}

OVX_JNI_METHOD(void, advBasis) {
    lpx_adv_basis(get_lpx(env, self));
}

OVX_JNI_METHOD(jint, warmUp) {
    return lpx_warm_up(get_lpx(env, self));
}

// Runs on the calling thread and returns the library's code as it is. The problem stays in the
// handle table between calls, so later queries on the same Java object see the same problem.
OVX_JNI_METHOD(jint, simplex) {
    return lpx_simplex(get_lpx(env, self));
}
