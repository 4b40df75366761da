/*
 * Reaches static Java methods by looking them up afresh on each use. findStaticMethod checks that
 * the method exists and returns a closure over its name and descriptor; running the closure goes
 * through call, which gets the thread's JNIEnv, finds the class and method again and invokes it.
 * No class reference or method id of the helper is kept between calls. Java exceptions are cleared
 * along the way, since most JNI functions must not be called while one is pending.
 */
#include "host/jni/JniHost.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "host/HostMethods.h"
#include "host/jni/JavaStrings.h"

namespace host {
namespace {

bool isSupported(const std::string& descriptor) {
    // call() treats whatever is not kVoid or kStringToVoid as kToString, so a new descriptor
    // accepted here needs its own branch there too.
    return descriptor == kVoid || descriptor == kStringToVoid || descriptor == kToString;
}
}  // namespace

JniHost::JniHost(JavaVM* vm, std::string helperClass, jobject classLoader)
    : vm_(vm), helperClass_(std::move(helperClass)) {
    JNIEnv* e = env();
    // Returning here leaves classLoader_ null, and findHelperClass then falls back to FindClass.
    if (!e || !classLoader) return;
    classLoader_ = e->NewGlobalRef(classLoader);
    jclass loaderClass = e->GetObjectClass(classLoader);
    loadClass_ = e->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    e->DeleteLocalRef(loaderClass);
    if (clearException(e, "ClassLoader.loadClass")) loadClass_ = nullptr;
}

JniHost::~JniHost() {
    // The global reference goes first: after the detach this thread has no valid JNIEnv to delete
    // it with.
    if (JNIEnv* e = env(); e && classLoader_) e->DeleteGlobalRef(classLoader_);
    if (attachedHere_) vm_->DetachCurrentThread();
}

JNIEnv* JniHost::env() {
    if (!vm_) return nullptr;
    void* e = nullptr;
    const jint got = vm_->GetEnv(&e, JNI_VERSION_1_6);
    if (got == JNI_OK) return static_cast<JNIEnv*>(e);
    if (got != JNI_EDETACHED) return nullptr;
    if (vm_->AttachCurrentThread(&e, nullptr) != JNI_OK) return nullptr;
    // Set only when the attach happened here, so a thread that was already attached is left
    // attached.
    attachedHere_ = true;
    return static_cast<JNIEnv*>(e);
}

bool JniHost::clearException(JNIEnv* e, const std::string& during) {
    if (!e->ExceptionCheck()) return false;
    jthrowable thrown = e->ExceptionOccurred();
    // Cleared before the lookups below, which may not run with an exception pending; `thrown`
    // keeps the object for its text.
    e->ExceptionClear();
    std::string what = "an exception";
    jclass throwable = e->FindClass("java/lang/Throwable");
    jmethodID toString = throwable ? e->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString) {
        auto text = static_cast<jstring>(e->CallObjectMethod(thrown, toString));
        if (!e->ExceptionCheck()) what = jni::fromJavaString(e, text);
        e->ExceptionClear();
        e->DeleteLocalRef(text);
    }
    e->ExceptionClear();
    e->DeleteLocalRef(throwable);
    e->DeleteLocalRef(thrown);
    engine::logLine("host: " + during + " threw " + what);
    return true;
}

jclass JniHost::findHelperClass(JNIEnv* e) {
    jclass found = nullptr;
    if (classLoader_ && loadClass_) {
        jstring name = jni::newJavaString(e, helperClass_);
        found = static_cast<jclass>(e->CallObjectMethod(classLoader_, loadClass_, name));
        e->DeleteLocalRef(name);
    } else {
        // FindClass wants slashes where loadClass wants dots: com.example.ConeHost becomes
        // com/example/ConeHost.
        std::string slashed = helperClass_;
        std::replace(slashed.begin(), slashed.end(), '.', '/');
        found = e->FindClass(slashed.c_str());
    }
    // A missing class is a ClassNotFoundException or NoClassDefFoundError: skipped silently.
    if (e->ExceptionCheck()) {
        e->ExceptionClear();
        if (found) e->DeleteLocalRef(found);
        return nullptr;
    }
    return found;
}

std::optional<HostMethod> JniHost::findStaticMethod(const std::string& name, const std::string& descriptor) {
    if (!isSupported(descriptor)) return std::nullopt;
    JNIEnv* e = env();
    if (!e) return std::nullopt;
    jclass helper = findHelperClass(e);
    if (!helper) return std::nullopt;
    const jmethodID method = e->GetStaticMethodID(helper, name.c_str(), descriptor.c_str());
    if (e->ExceptionCheck()) e->ExceptionClear();  // NoSuchMethodError: the shell lacks it
    e->DeleteLocalRef(helper);
    if (!method) return std::nullopt;
    // The closure holds `this`, so it must not run after the host is destroyed.
    return HostMethod([this, name, descriptor](const HostArgs& args) { return call(name, descriptor, args); });
}

std::string JniHost::call(const std::string& name, const std::string& descriptor, const HostArgs& args) {
    JNIEnv* e = env();
    if (!e) return {};
    jclass helper = findHelperClass(e);
    if (!helper) return {};
    const jmethodID method = e->GetStaticMethodID(helper, name.c_str(), descriptor.c_str());
    std::string result;
    if (!method) {
        e->ExceptionClear();
    } else if (descriptor == kVoid) {
        e->CallStaticVoidMethod(helper, method);
    } else if (descriptor == kStringToVoid) {
        jstring argument = jni::newJavaString(e, args.empty() ? std::string() : args.front());
        e->CallStaticVoidMethod(helper, method, argument);
        e->DeleteLocalRef(argument);
    } else {
        auto answer = static_cast<jstring>(e->CallStaticObjectMethod(helper, method));
        // After a throw there is no usable answer, so the result stays empty.
        if (!e->ExceptionCheck()) result = jni::fromJavaString(e, answer);
        if (answer) e->DeleteLocalRef(answer);
    }
    clearException(e, helperClass_ + "." + name);
    e->DeleteLocalRef(helper);
    return result;
}

}  // namespace host
