// Native methods that read and write problem and basis files and print the
// listings.  Writers answer true when the routine succeeded; readers give a
// new object, or null after the library has said what is wrong.

#include "jni/jni_frame.h"

#include "ovix.h"

using namespace ovx::jni;

namespace {

template <int (*routine)(LPX *, const char *)>
jboolean file_call(JNIEnv *env, jobject self, jstring fname, const char *method) {
    LPX *lp = get_lpx(env, self);
    FileName name(env, fname, method);
    return routine(lp, name.get()) == 0 ? JNI_TRUE : JNI_FALSE;
}

template <LPX *(*read)(const char *)>
jobject read_file(JNIEnv *env, jclass cls, jstring fname, const char *method) {
    LPX *lp;
    {
        FileName name(env, fname, method);
        lp = read(name.get());
    }
    return new_solver(env, cls, lp);
}

} // namespace

OVX_JNI_METHOD(jboolean, writeMps, jstring fname) {
    return file_call<lpx_write_mps>(env, self, fname, "writeMps");
}

OVX_JNI_METHOD(jboolean, writeFreemps, jstring fname) {
    return file_call<lpx_write_freemps>(env, self, fname, "writeFreemps");
}

OVX_JNI_METHOD(jboolean, writeCpxlp, jstring fname) {
    return file_call<lpx_write_cpxlp>(env, self, fname, "writeCpxlp");
}

OVX_JNI_METHOD(jboolean, writeBas, jstring fname) {
    return file_call<lpx_write_bas>(env, self, fname, "writeBas");
}

OVX_JNI_METHOD(jboolean, readBas, jstring fname) {
    return file_call<lpx_read_bas>(env, self, fname, "readBas");
}

OVX_JNI_METHOD(jboolean, printProb, jstring fname) {
    return file_call<lpx_print_prob>(env, self, fname, "printProb");
}

OVX_JNI_METHOD(jboolean, printSol, jstring fname) {
    return file_call<lpx_print_sol>(env, self, fname, "printSol");
}

OVX_JNI_METHOD(jboolean, printIps, jstring fname) {
    return file_call<lpx_print_ips>(env, self, fname, "printIps");
}

OVX_JNI_METHOD(jboolean, printMip, jstring fname) {
    return file_call<lpx_print_mip>(env, self, fname, "printMip");
}

OVX_JNI_METHOD(jboolean, printSensBnds, jstring fname) {
    return file_call<lpx_print_sens_bnds>(env, self, fname, "printSensBnds");
}

// The readers take the class of the object to make as an argument: the class
// that the virtual machine passes to a static method is always OvixSolver,
// even when a subclass names it.

OVX_JNI_STATIC(jobject, readMps, jclass cls, jstring fname) {
    return read_file<lpx_read_mps>(env, cls, fname, "readMps");
}

OVX_JNI_STATIC(jobject, readFreemps, jclass cls, jstring fname) {
    return read_file<lpx_read_freemps>(env, cls, fname, "readFreemps");
}

OVX_JNI_STATIC(jobject, readCpxlp, jclass cls, jstring fname) {
    return read_file<lpx_read_cpxlp>(env, cls, fname, "readCpxlp");
}
