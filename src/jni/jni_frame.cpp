// Handles of the Java objects' problems, hooks, and the conversions.
//
// Java ints cannot hold addresses on this target, so each problem gets a
// 32-bit handle from a table.  Handles are never reused, so a handle that a
// stale copy of a Java object might still hold never names another problem.
//
// Finalizers run on the virtual machine's finalizer thread, while the
// library is single-threaded: a finalizer therefore only marks its handle
// for release (under a lock that guards the table), and the next native
// call, made by an application thread, deletes the marked problems.

#include "jni/jni_frame.h"

#include <climits>
#include <cstdint>
#include <mutex>

#include "env/lib_internal.h"
#include "ovix/avl.h"
#include "ovix/ovix_jni.h"

namespace ovx::jni {
namespace {

// The table: an AVL tree keyed by handle, node->link the problem and
// node->type 1 when a finalizer marked it for release.  The tree exists only
// while it holds handles, so the library's memory accounting returns to where
// it was once every problem is gone.
std::mutex table_lock;
AVLTREE *table = nullptr;
int pending = 0;
jint last_handle = 0;

int compare_handles(void *, const void *key1, const void *key2) {
    auto a = reinterpret_cast<intptr_t>(key1), b = reinterpret_cast<intptr_t>(key2);
    return (a > b) - (a < b);
}

void *handle_key(jint handle) {
    return reinterpret_cast<void *>(static_cast<intptr_t>(handle));
}

AVLNODE *find_node(jint handle) {
    return table == nullptr ? nullptr : avl_find_by_key(table, handle_key(handle));
}

// Removes a node; the caller holds the lock.
void drop_node(AVLNODE *node) {
    avl_delete_node(table, node);
    if (table->size == 0) {
        avl_delete_tree(table);
        table = nullptr;
    }
}

// Deletes the problems that finalizers marked, in one pass over the table
// (nodes do not move when others are deleted); the caller holds the lock.
void release_pending() {
    AVLNODE *node = pending > 0 ? avl_find_next_node(table, nullptr) : nullptr;
    while (pending > 0) {
        AVLNODE *next = avl_find_next_node(table, node);
        if (node->type != 0) {
            auto *lp = static_cast<LPX *>(node->link);
            drop_node(node);
            pending--;
            lpx_delete_prob(lp);
        }
        node = next;
    }
}

jfieldID lp_field(JNIEnv *env, jobject obj) {
    jclass cls = env->GetObjectClass(obj);
    jfieldID fid = env->GetFieldID(cls, "lp", "I");
    env->DeleteLocalRef(cls);
    if (fid == nullptr) lib_fault("get_lpx: field lp of type int not found");
    return fid;
}

// Hook record of the last call of enablePrints.
struct HookRecord {
    JNIEnv *env;
    jobject obj; // global reference
};
HookRecord *hook_record = nullptr;

int print_hook_fn(void *, const char *) {
    return 1;
}

int fault_hook_fn(void *, const char *) {
    return 1;
}

} // namespace

LPX *get_lpx(JNIEnv *env, jobject obj) {
    jint handle = env->GetIntField(obj, lp_field(env, obj));
    LPX *lp;
    {
        std::lock_guard<std::mutex> guard(table_lock);
        release_pending();
        if (handle != 0) {
            AVLNODE *node = find_node(handle);
            if (node == nullptr || node->type != 0)
                lib_fault("get_lpx: lp = %d; invalid problem handle", static_cast<int>(handle));
            return static_cast<LPX *>(node->link);
        }
    }
    lp = lpx_create_prob();
    put_lpx(env, obj, new_handle(lp));
    return lp;
}

void put_lpx(JNIEnv *env, jobject obj, jint handle) {
    env->SetIntField(obj, lp_field(env, obj), handle);
}

jint new_handle(LPX *lp) {
    std::lock_guard<std::mutex> guard(table_lock);
    if (last_handle == INT_MAX) lib_fault("get_lpx: no problem handles left");
    jint handle = ++last_handle;
    if (table == nullptr) table = avl_create_tree(nullptr, compare_handles);
    AVLNODE *node = avl_insert_by_key(table, handle_key(handle));
    node->link = lp;
    return handle;
}

void delete_problem(JNIEnv *env, jobject obj) {
    LPX *lp = get_lpx(env, obj);
    jint handle = env->GetIntField(obj, lp_field(env, obj));
    {
        std::lock_guard<std::mutex> guard(table_lock);
        drop_node(find_node(handle));
    }
    lpx_delete_prob(lp);
    put_lpx(env, obj, 0);
}

jobject new_solver(JNIEnv *env, jclass cls, LPX *lp) {
    if (lp == nullptr) return nullptr;
    jmethodID init = env->GetMethodID(cls, "<init>", "()V");
    jobject obj = init == nullptr ? nullptr : env->NewObject(cls, init);
    if (obj == nullptr || env->ExceptionCheck()) {
        if (obj != nullptr) env->DeleteLocalRef(obj);
        lpx_delete_prob(lp);
        return nullptr;
    }
    // A constructor that made native calls has given the object an empty
    // problem of its own; the problem read replaces it.
    if (env->GetIntField(obj, lp_field(env, obj)) != 0) delete_problem(env, obj);
    put_lpx(env, obj, new_handle(lp));
    return obj;
}

FileName::FileName(JNIEnv *env, jstring str, const char *method) : UtfChars(env, str) {
    if (str == nullptr) lib_fault("%s: fname = null; file name required", method);
}

jstring new_string(JNIEnv *env, const char *text) {
    return text == nullptr ? nullptr : env->NewStringUTF(text);
}

namespace {

jint *get_elements(JNIEnv *env, jintArray a) {
    return env->GetIntArrayElements(a, nullptr);
}
jdouble *get_elements(JNIEnv *env, jdoubleArray a) {
    return env->GetDoubleArrayElements(a, nullptr);
}
void release_elements(JNIEnv *env, jintArray a, jint *p) {
    env->ReleaseIntArrayElements(a, p, 0);
}
void release_elements(JNIEnv *env, jdoubleArray a, jdouble *p) {
    env->ReleaseDoubleArrayElements(a, p, 0);
}

} // namespace

template <typename Array, typename Elem>
Elements<Array, Elem>::Elements(JNIEnv *env, Array array, jlong need, const char *method,
                                const char *arg)
    : env_(env), array_(array), elems_(nullptr) {
    if (array == nullptr) {
        if (need > 0)
            lib_fault("%s: %s = null; array of length %lld required", method, arg,
                      static_cast<long long>(need));
        return;
    }
    jsize length = env->GetArrayLength(array);
    if (length < need)
        lib_fault("%s: %s has length %d; length %lld required", method, arg,
                  static_cast<int>(length), static_cast<long long>(need));
    elems_ = get_elements(env, array);
}

template <typename Array, typename Elem>
Elements<Array, Elem>::~Elements() {
    if (elems_ != nullptr) release_elements(env_, array_, elems_);
}

template class Elements<jintArray, jint>;
template class Elements<jdoubleArray, jdouble>;

} // namespace ovx::jni

using namespace ovx::jni;

// Forwards a message to the Java object recorded by enablePrints (the routine
// _hook_fn of the binding, exported for hooks that want it).
extern "C" int ovx__hook_fn(void *info, const char *msg, int is_fault) {
    auto *rec = static_cast<HookRecord *>(info);
    JNIEnv *env = rec->env;
    // An exception that a Java hook threw earlier stays pending until the
    // native method returns; no JNI call may be made before then.
    if (env->ExceptionCheck()) return 0;
    jclass cls = env->FindClass("org/nalo/ovix/OvixSolver");
    if (cls == nullptr) {
        env->ExceptionClear();
        return 0;
    }
    jstring str = env->NewStringUTF(msg);
    jmethodID mid = nullptr;
    if (str != nullptr)
        mid = env->GetMethodID(cls, is_fault ? "faultHook" : "printHook", "(Ljava/lang/String;)V");
    if (mid != nullptr)
        env->CallVoidMethod(rec->obj, mid, str);
    else
        env->ExceptionClear();
    // Hooks run many times within one native call: free the references now.
    if (str != nullptr) env->DeleteLocalRef(str);
    env->DeleteLocalRef(cls);
    return mid != nullptr ? 1 : 0;
}

OVX_JNI_METHOD(void, enablePrints, jboolean on) {
    // The record of the previous call is no longer used: release it.
    if (hook_record != nullptr) {
        env->DeleteGlobalRef(hook_record->obj);
        lib_ufree(hook_record);
    }
    hook_record = ovx::alloc<HookRecord>(1);
    hook_record->env = env;
    hook_record->obj = env->NewGlobalRef(self);
    lib_set_print_hook(hook_record, on ? nullptr : print_hook_fn);
    lib_set_fault_hook(hook_record, on ? nullptr : fault_hook_fn);
}

OVX_JNI_METHOD(void, deleteProb) {
    delete_problem(env, self);
}

OVX_JNI_METHOD(void, finalize) {
    jint handle = env->GetIntField(self, lp_field(env, self));
    if (handle == 0) return;
    {
        std::lock_guard<std::mutex> guard(table_lock);
        AVLNODE *node = find_node(handle);
        if (node != nullptr && node->type == 0) {
            node->type = 1;
            pending++;
        }
    }
    env->SetIntField(self, lp_field(env, self), 0);
}
