#pragma once
// Java strings are UTF-16; JNI's "UTF" functions speak modified UTF-8, which differs from
// UTF-8 for characters beyond the first plane and for U+0000. The host converts through
// UTF-16 so that a link or a path crosses intact both ways.
#include <jni.h>

#include <string>

namespace host::jni {
// Malformed UTF-8 becomes U+FFFD, one per bad byte.
std::u16string utf8ToUtf16(const std::string& text);
// An unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(const std::u16string& text);

// A new local reference; the caller deletes it.
jstring newJavaString(JNIEnv* env, const std::string& utf8);
// "" for null.
std::string fromJavaString(JNIEnv* env, jstring text);
}  // namespace host::jni
