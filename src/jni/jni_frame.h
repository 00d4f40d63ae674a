// Frame shared by the native methods of org.nalo.ovix.OvixSolver: the handle
// of each Java object's problem, and the conversions of strings and arrays.

#ifndef OVIX_SRC_JNI_JNI_FRAME_H
#define OVIX_SRC_JNI_JNI_FRAME_H

#include <jni.h>

// Written by javac from the Java class: declares every native method.
#include "org_nalo_ovix_OvixSolver.h"

#include "ovix/lpx.h"

// Declares the native method `name` of the class.
#define OVX_JNI_METHOD(result, name, ...)                                                          \
    extern "C" JNIEXPORT result JNICALL Java_org_nalo_ovix_OvixSolver_##name(                      \
        JNIEnv *env, jobject self __VA_OPT__(, ) __VA_ARGS__)

// Declares the static native method `name` of the class; `declaring` is the
// class that declares the method (OvixSolver, whichever class named it).
#define OVX_JNI_STATIC(result, name, ...)                                                          \
    extern "C" JNIEXPORT result JNICALL Java_org_nalo_ovix_OvixSolver_##name(                      \
        JNIEnv *env, [[maybe_unused]] jclass declaring __VA_OPT__(, ) __VA_ARGS__)

namespace ovx::jni {

static_assert(sizeof(jint) == sizeof(int) && sizeof(jdouble) == sizeof(double),
              "Java arrays are handed to the library unconverted");

// The problem of a Java object, created empty (and given a handle) on first use.
LPX *get_lpx(JNIEnv *env, jobject obj);

// Stores a handle into the object's field lp.
void put_lpx(JNIEnv *env, jobject obj, jint handle);

// A new handle for a problem that a Java object is about to hold.
jint new_handle(LPX *lp);

// Deletes the problem of a Java object and clears its field.
void delete_problem(JNIEnv *env, jobject obj);

// A new object of class cls (made by its constructor without arguments)
// holding the problem lp that a reader returned.  Null when lp is null, and
// also when the constructor is missing or threw: lp is then deleted and the
// Java exception stays pending.
jobject new_solver(JNIEnv *env, jclass cls, LPX *lp);

// Array length the library touches for `count` 1-based entries (wide, as
// count + 1 overflows a jint for the largest count).
inline jlong array_length(jint count) {
    return count > 0 ? jlong{count} + 1 : 0;
}

// A library name (or null) as a new Java string (or null).
jstring new_string(JNIEnv *env, const char *text);

// The modified UTF-8 bytes of a Java string for the length of a call; a
// null string gives a null text.
class UtfChars {
  public:
    UtfChars(JNIEnv *env, jstring str)
        : env_(env), str_(str),
          chars_(str == nullptr ? nullptr : env->GetStringUTFChars(str, nullptr)) {}
    UtfChars(const UtfChars &) = delete;
    UtfChars &operator=(const UtfChars &) = delete;
    ~UtfChars() {
        if (chars_ != nullptr) env_->ReleaseStringUTFChars(str_, chars_);
    }
    const char *get() const { return chars_; }

  private:
    JNIEnv *env_;
    jstring str_;
    const char *chars_;
};

// A file name for a library routine: the methods that take one refuse null
// as misuse (the library would format and open a null name).
class FileName : public UtfChars {
  public:
    FileName(JNIEnv *env, jstring str, const char *method);
};

// The elements of a Java int[] or double[] for the length of a call, copied
// back when released.  The library's 1-based arrays map onto the Java array
// unshifted, so a Java array for n entries has length n + 1.
template <typename Array, typename Elem>
class Elements {
  public:
    // `need` is the length the library will touch (0 when it touches none);
    // a shorter array would let the library write outside it, so that is
    // refused as misuse.
    Elements(JNIEnv *env, Array array, jlong need, const char *method, const char *arg);
    Elements(const Elements &) = delete;
    Elements &operator=(const Elements &) = delete;
    ~Elements();
    Elem *get() const { return elems_; }

  private:
    JNIEnv *env_;
    Array array_;
    Elem *elems_;
};

using IntElements = Elements<jintArray, jint>;
using DoubleElements = Elements<jdoubleArray, jdouble>;

} // namespace ovx::jni

#endif
