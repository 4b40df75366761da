#pragma once
// The phone shell's host: static methods of one Java helper class, reached over JNI.
// Each call finds the class (through the class loader captured at start, since a native
// thread's own loader cannot see the app's classes), looks the method up by name and
// descriptor, calls it, and releases every local reference it made. A class or method the
// shell lacks is skipped silently; an exception thrown on the Java side is logged once and
// cleared, never left pending.
//
// The shell creates it on the thread that runs the game, with the VM it got in
// JNI_OnLoad and, from a thread that sees the app's classes, the helper class's loader.
#include <jni.h>

#include <string>

#include "host/HostBridge.h"

namespace host {

class JniHost : public Host {
public:
    // `helperClass` in binary form with dots ("com.example.ConeHost"). `classLoader` may be
    // null: classes are then found with the calling thread's FindClass.
    JniHost(JavaVM* vm, std::string helperClass, jobject classLoader = nullptr);
    // Detaches the thread if this host attached it.
    ~JniHost() override;
    JniHost(const JniHost&) = delete;
    JniHost& operator=(const JniHost&) = delete;

    std::optional<HostMethod> findStaticMethod(const std::string& name, const std::string& descriptor) override;

private:
    JNIEnv* env();
    // A local reference to the helper class, or null (nothing pending).
    jclass findHelperClass(JNIEnv* env);
    // Logs and clears a pending exception; true when there was one.
    bool clearException(JNIEnv* env, const std::string& during);
    std::string call(const std::string& name, const std::string& descriptor, const HostArgs& args);

    JavaVM* vm_;
    std::string helperClass_;
    jobject classLoader_ = nullptr;  // a global reference
    jmethodID loadClass_ = nullptr;
    bool attachedHere_ = false;
};

}  // namespace host
