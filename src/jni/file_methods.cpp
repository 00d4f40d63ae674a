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

// A method that hands its file name to the routine of the same purpose.
#define OVX_FILE_METHOD(method, routine)                                                           \
    OVX_JNI_METHOD(jboolean, method, jstring fname) {                                              \
        return file_call<routine>(env, self, fname, #method);                                      \
    }

OVX_FILE_METHOD(writeMps, lpx_write_mps)
OVX_FILE_METHOD(writeFreemps, lpx_write_freemps)
OVX_FILE_METHOD(writeCpxlp, lpx_write_cpxlp)
OVX_FILE_METHOD(writeBas, lpx_write_bas)
OVX_FILE_METHOD(readBas, lpx_read_bas)
OVX_FILE_METHOD(printProb, lpx_print_prob)
OVX_FILE_METHOD(printSol, lpx_print_sol)
OVX_FILE_METHOD(printIps, lpx_print_ips)
OVX_FILE_METHOD(printMip, lpx_print_mip)
OVX_FILE_METHOD(printSensBnds, lpx_print_sens_bnds)

#undef OVX_FILE_METHOD

// The readers take the class of the object to make as an argument: the class
// that the virtual machine passes to a static method is always OvixSolver,
// even when a subclass names it.

// Each reader makes an object of the class that declares it; its "As" form makes
// one of the class it is given, so that a subclass can read into its own kind.
#define OVX_READ_METHOD(method, routine)                                                           \
    OVX_JNI_STATIC(jobject, method, jstring fname) {                                               \
        return read_file<routine>(env, declaring, fname, #method);                                 \
    }                                                                                              \
    OVX_JNI_STATIC(jobject, method##As, jclass cls, jstring fname) {                               \
        return read_file<routine>(env, cls, fname, #method);                                       \
    }

OVX_READ_METHOD(readMps, lpx_read_mps)
OVX_READ_METHOD(readFreemps, lpx_read_freemps)
OVX_READ_METHOD(readCpxlp, lpx_read_cpxlp)
