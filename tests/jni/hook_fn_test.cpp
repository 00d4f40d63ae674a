// The exported _hook_fn and the hook record of enablePrints, against a
// stand-in for the virtual machine's JNI function table.

#include <cstdarg>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include <jni.h>

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "ovix/lib.h"
#include "ovix/ovix_jni.h"

// Calls the exported hook function and enablePrints with a JNIEnv whose function table points at
// the free functions below. Those functions share one FakeVm: a test switches lookups off or
// raises an exception in it, then reads back the recorded upcalls and the references still live.
// The fixture resets that state and fills the table before each test. The hook record of the last
// enablePrints call stays in the library between tests, so global references and handles are
// carried over while the rest starts afresh.
extern "C" JNIEXPORT void JNICALL Java_org_nalo_ovix_OvixSolver_enablePrints(JNIEnv *env,
                                                                             jobject self,
                                                                             jboolean on);

namespace {

struct Call {
    jobject obj;
    std::string method;
    std::string msg;
};

// What the stand-in knows and what it was asked to do.  Global references
// and handles outlive a test, as the binding keeps the record of the last
// enablePrints call.
struct FakeVm {
    // Switched off by a test to make the class or method lookup fail, which also raises the
    // pending exception.
    bool has_class = true;
    bool has_methods = true;
    bool exception = false;
    int find_class_calls = 0;
    std::string signature;
    std::vector<Call> calls;
    std::set<jobject> local_refs;
    // Not cleared by reset: the next enablePrints call gives back the reference of the earlier
    // record, and delete_global_ref expects to find it here.
    std::set<jobject> global_refs;
    // Runs parallel to handles: the text of a string reference has the same index as its handle.
    std::vector<std::string> strings = std::vector<std::string>(10000);
    // The address of an element serves as a reference. The vector is not resized, so the addresses
    // stay valid; at() throws once 10000 are used up.
    std::vector<char> handles = std::vector<char>(10000);
    // Never moves back, so a stale reference cannot match a newer one.
    size_t next_handle = 0;

    jobject new_handle() { return reinterpret_cast<jobject>(&handles.at(next_handle++)); }
    jobject new_local() {
        jobject ref = new_handle();
        local_refs.insert(ref);
        return ref;
    }
    void reset() {
        has_class = has_methods = true;
        exception = false;
        find_class_calls = 0;
        signature.clear();
        calls.clear();
        local_refs.clear();
    }
};

FakeVm *vm = new FakeVm;
// Only the addresses matter; they serve as the two method IDs.
char print_method, fault_method;

jclass JNICALL find_class(JNIEnv *, const char *name) {
    vm->find_class_calls++;
    if (!vm->has_class || std::string(name) != "org/nalo/ovix/OvixSolver") {
        vm->exception = true;
        return nullptr;
    }
    return static_cast<jclass>(vm->new_local());
}

jstring JNICALL new_string_utf(JNIEnv *, const char *text) {
    jobject ref = vm->new_local();
    // new_local has just advanced next_handle, so the new string's index is one below it.
    vm->strings.at(vm->next_handle - 1) = text;
    return static_cast<jstring>(ref);
}

jmethodID JNICALL get_method_id(JNIEnv *, jclass, const char *name, const char *sig) {
    vm->signature = sig;
    if (!vm->has_methods) {
        vm->exception = true;
        return nullptr;
    }
    std::string n = name;
    if (n == "printHook") return reinterpret_cast<jmethodID>(&print_method);
    if (n == "faultHook") return reinterpret_cast<jmethodID>(&fault_method);
    return nullptr;
}

// The C++ form of CallVoidMethod goes through CallVoidMethodV.
void JNICALL call_void_method_v(JNIEnv *, jobject obj, jmethodID mid, va_list arg) {
    jobject str = va_arg(arg, jobject);
    // The distance from the first handle is the index under which new_string_utf stored the text.
    size_t at = static_cast<size_t>(reinterpret_cast<char *>(str) - vm->handles.data());
    vm->calls.push_back(
        {obj, mid == reinterpret_cast<jmethodID>(&print_method) ? "printHook" : "faultHook",
         vm->strings.at(at)});
}

void JNICALL delete_local_ref(JNIEnv *, jobject ref) {
    // erase returns 0 for a reference deleted twice or one that is not local, and the check then
    // fails.
    EXPECT_EQ(vm->local_refs.erase(ref), 1u) << "not a live local reference";
}

jobject JNICALL new_global_ref(JNIEnv *, jobject ref) {
    // A fresh handle, different from ref, lets a test tell the recorded global reference from the
    // object passed in.
    jobject global = vm->new_handle();
    vm->global_refs.insert(global);
    EXPECT_NE(ref, nullptr);
    return global;
}

void JNICALL delete_global_ref(JNIEnv *, jobject ref) {
    EXPECT_EQ(vm->global_refs.erase(ref), 1u) << "not a live global reference";
}

jboolean JNICALL exception_check(JNIEnv *) {
    return vm->exception ? JNI_TRUE : JNI_FALSE;
}

void JNICALL exception_clear(JNIEnv *) {
    vm->exception = false;
}

class HookFnTest : public ::testing::Test {
  protected:
    void SetUp() override {
        vm->reset();
        // The table is zero-initialised, so a JNI function not assigned here remains a null
        // pointer.
        table_.FindClass = find_class;
        table_.NewStringUTF = new_string_utf;
        table_.GetMethodID = get_method_id;
        table_.CallVoidMethodV = call_void_method_v;
        table_.DeleteLocalRef = delete_local_ref;
        table_.NewGlobalRef = new_global_ref;
        table_.DeleteGlobalRef = delete_global_ref;
        table_.ExceptionCheck = exception_check;
        table_.ExceptionClear = exception_clear;
        env_.functions = &table_;
    }
    void TearDown() override {
        lib_set_print_hook(nullptr, nullptr);
        lib_set_fault_hook(nullptr, nullptr);
    }

    // The hook record of an enablePrints call on `self`.
    void *enable_prints(jobject self, bool on) {
        Java_org_nalo_ovix_OvixSolver_enablePrints(&env_, self, on ? JNI_TRUE : JNI_FALSE);
        LIBENV *lib = lib_env_ptr();
        // Both hooks must share one record, so either pointer can stand for it.
        EXPECT_EQ(lib->print_info, lib->fault_info);
        return lib->print_info;
    }

    FakeVm &fake_ = *vm;
    JNINativeInterface_ table_{};
    JNIEnv env_{};
    char self_ = 0;
    jobject self() { return reinterpret_cast<jobject>(&self_); }
};

TEST_F(HookFnTest, ForwardsPrintsAndFaultsToTheRecordedObject) {
    void *info = enable_prints(self(), true);
    EXPECT_EQ(lib_env_ptr()->print_hook, nullptr);
    EXPECT_EQ(lib_env_ptr()->fault_hook, nullptr);
    // Exactly one, even after earlier tests: the record they left has been released together with
    // its reference.
    ASSERT_EQ(fake_.global_refs.size(), 1u);
    jobject recorded = *fake_.global_refs.begin();

    EXPECT_EQ(ovx__hook_fn(info, "a message", 0), 1);
    EXPECT_EQ(ovx__hook_fn(info, "a fault", 1), 1);
    ASSERT_EQ(fake_.calls.size(), 2u);
    EXPECT_EQ(fake_.calls[0].obj, recorded);
    EXPECT_EQ(fake_.calls[0].method, "printHook");
    EXPECT_EQ(fake_.calls[0].msg, "a message");
    EXPECT_EQ(fake_.calls[1].method, "faultHook");
    EXPECT_EQ(fake_.calls[1].msg, "a fault");
    EXPECT_EQ(fake_.signature, "(Ljava/lang/String;)V");
    EXPECT_TRUE(fake_.local_refs.empty());
}

TEST_F(HookFnTest, MissingClassOrMethodLeavesTheMessageToTheLibrary) {
    void *info = enable_prints(self(), true);
    fake_.has_class = false;
    // The last argument selects the hook, 0 for printHook and 1 for faultHook; a result of 0 means
    // the message was not delivered.
    EXPECT_EQ(ovx__hook_fn(info, "m", 0), 0);
    EXPECT_FALSE(fake_.exception);
    fake_.has_class = true;
    fake_.has_methods = false;
    EXPECT_EQ(ovx__hook_fn(info, "m", 1), 0);
    EXPECT_FALSE(fake_.exception);
    EXPECT_TRUE(fake_.calls.empty());
    // In the second case the class was found before the method lookup failed, so its local
    // reference has to be dropped on that path too.
    EXPECT_TRUE(fake_.local_refs.empty()) << "references left behind on every message";
}

TEST_F(HookFnTest, PendingExceptionIsLeftForTheCaller) {
    // A Java hook that threw: no further JNI call may be made, and the
    // exception reaches Java when the native method returns.
    void *info = enable_prints(self(), true);
    fake_.exception = true;
    EXPECT_EQ(ovx__hook_fn(info, "m", 0), 0);
    EXPECT_EQ(fake_.find_class_calls, 0);
    EXPECT_TRUE(fake_.exception);
    EXPECT_TRUE(fake_.calls.empty());
}

TEST_F(HookFnTest, EachCallMakesANewRecordAndReleasesTheOldOne) {
    enable_prints(self(), true);
    jobject first_ref = *fake_.global_refs.begin();
    // Taken while the first record exists: the second call allocates one and frees one, which
    // leaves the balance as it was.
    ovx_test::MemSnapshot mem;
    void *second = enable_prints(self(), false);
    EXPECT_TRUE(mem.unchanged()) << "the earlier record is still allocated";
    // With prints off the library gets hooks that return 1 and make no upcall; with prints on
    // these pointers are null.
    EXPECT_NE(lib_env_ptr()->print_hook, nullptr);
    EXPECT_NE(lib_env_ptr()->fault_hook, nullptr);
    EXPECT_EQ(lib_env_ptr()->print_hook(second, "m"), 1);
    EXPECT_EQ(lib_env_ptr()->fault_hook(second, "m"), 1);
    EXPECT_EQ(fake_.global_refs.count(first_ref), 0u);
    EXPECT_EQ(fake_.global_refs.size(), 1u);
    EXPECT_EQ(ovx__hook_fn(second, "m", 0), 1);
    ASSERT_EQ(fake_.calls.size(), 1u);
    EXPECT_EQ(fake_.calls[0].obj, *fake_.global_refs.begin());
}

} // namespace
