/*
 * Turns a C++ argument list into a call on a static Java method, or a field name into its value,
 * and brings Java's result or failure back as plain C++ values. The typed calls are thin wrappers
 * around Invoke, which builds the signature, gets the method ID, converts the arguments, makes the
 * call and clears what Java threw; the field getters take the same path without arguments. Load
 * has to succeed first, because lookups and calls work on the class reference it stores. Both ID
 * caches are shared between threads under one mutex.
 */
#include "sdk/android/jni_call.h"

#include "platform/log/log.h"
#include "sdk/android/jni_host.h"
#include "sdk/android/jni_text.h"

namespace bb::jni {
namespace {

// Text is the fallthrough: Arg has three alternatives, so what is neither int nor bool is a
// std::string. A new alternative needs its own test here and in Invoke, or it would be described
// as text.
std::string_view Descriptor(const Arg& arg) {
    if (std::holds_alternative<int>(arg))
        return kInt;
    if (std::holds_alternative<bool>(arg))
        return kBool;
    return kString;
}

}  // namespace

// An int and a text argument with kVoid give "(ILjava/lang/String;)V"; no arguments with kInt give
// "()I".
std::string Signature(const Args& args, std::string_view result) {
    std::string signature = "(";
    for (const Arg& arg : args)
        signature += Descriptor(arg);
    signature += ")";
    signature += result;
    return signature;
}

StaticClass::~StaticClass() {
    if (_class == nullptr)
        return;
    // Env() may attach the calling thread for this. Without a VM there is no environment to
    // release the reference through, so it is left alone.
    if (JNIEnv* env = Env())
        env->DeleteGlobalRef(_class);
}

bool StaticClass::Load() {
    if (_class != nullptr)
        return true;
    JNIEnv* env = Env();
    if (env == nullptr)
        return false;
    // FindClass hands over a global reference, which this object owns until its destructor. A
    // failed lookup leaves null, so a later Load() tries again.
    _class = FindClass(env, _name);
    return _class != nullptr;
}

jmethodID StaticClass::MethodId(JNIEnv* env, std::string_view method,
                                const std::string& signature) {
    // The signature's opening parenthesis ends the name, so overloads get separate entries, such
    // as show(I)V and show(Z)V.
    std::string key(method);
    key += signature;
    {
        std::lock_guard lock(_mutex);
        if (auto it = _methods.find(key); it != _methods.end()) {
            // A remembered miss is logged again on each call but costs no further lookup in the
            // VM.
            if (it->second == nullptr)
                log::Warning("--- Android: no static method {}.{}{}", _name, method, signature);
            return it->second;
        }
    }
    // The lock is not held during the lookup. Two threads may both ask for the same method;
    // emplace then keeps the first entry, and either ID names that method.
    jmethodID id = env->GetStaticMethodID(_class, std::string(method).c_str(), signature.c_str());
    if (id == nullptr) {
        env->ExceptionClear();  // NoSuchMethodError: the line below says it better
        log::Warning("--- Android: no static method {}.{}{}", _name, method, signature);
    }
    std::lock_guard lock(_mutex);
    _methods.emplace(std::move(key), id);
    return id;
}

jfieldID StaticClass::FieldId(JNIEnv* env, std::string_view field, std::string_view type) {
    std::string key(field);
    // The colon parts name and type: a field LEVEL read as kInt is kept under "LEVEL:I".
    key += ':';
    key += type;
    {
        std::lock_guard lock(_mutex);
        if (auto it = _fields.find(key); it != _fields.end()) {
            if (it->second == nullptr)
                log::Warning("--- Android: no static field {}.{} of type {}", _name, field, type);
            return it->second;
        }
    }
    jfieldID id =
        env->GetStaticFieldID(_class, std::string(field).c_str(), std::string(type).c_str());
    if (id == nullptr) {
        env->ExceptionClear();  // NoSuchFieldError
        log::Warning("--- Android: no static field {}.{} of type {}", _name, field, type);
    }
    std::lock_guard lock(_mutex);
    _fields.emplace(std::move(key), id);
    return id;
}

StaticClass::Invoked StaticClass::Invoke(std::string_view method, const Args& args,
                                         std::string_view result) {
    // Starts as not ok with a zeroed value, so the early returns below already hand back a
    // complete failure result.
    Invoked out;
    JNIEnv* env = Env();
    if (env == nullptr || _class == nullptr)
        return out;
    const std::string signature = Signature(args, result);
    jmethodID id = MethodId(env, method, signature);
    if (id == nullptr)
        return out;
    // Named only on failure: the happy path builds no text it does not need.
    const auto member = [&] { return _name + "." + std::string(method); };

    // One slot per argument, in order. Only the union member that matches the argument's
    // descriptor is set, since the VM reads the slot by that type.
    std::vector<jvalue> values(args.size());
    std::vector<jobject> texts;  // local references to release after the call
    auto release = [&] {
        for (jobject t : texts)
            env->DeleteLocalRef(t);
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (const int* n = std::get_if<int>(&args[i])) {
            values[i].i = *n;
        } else if (const bool* b = std::get_if<bool>(&args[i])) {
            values[i].z = *b ? JNI_TRUE : JNI_FALSE;
        } else {
            const std::string modified = ToModifiedUtf8(std::get<std::string>(args[i]));
            jstring text = env->NewStringUTF(modified.c_str());
            if (text == nullptr) {  // out of memory in the VM
                ClearException(env, member());
                // Texts made for earlier arguments must go here too, as this return skips the
                // usual release.
                release();
                return out;
            }
            texts.push_back(text);
            values[i].l = text;
        }
    }
    const jvalue* a = values.data();
    // The first character is enough to tell the result kinds apart. kString begins with L and
    // takes the default branch, which yields a local reference.
    switch (result[0]) {
        case 'V':
            env->CallStaticVoidMethodA(_class, id, a);
            break;
        case 'Z':
            out.value.z = env->CallStaticBooleanMethodA(_class, id, a);
            break;
        case 'I':
            out.value.i = env->CallStaticIntMethodA(_class, id, a);
            break;
        case 'J':
            out.value.j = env->CallStaticLongMethodA(_class, id, a);
            break;
        default:
            out.value.l = env->CallStaticObjectMethodA(_class, id, a);
            break;
    }
    // DeleteLocalRef and ExceptionCheck are among the few JNI functions allowed while an exception
    // is pending, so the texts can go before the check.
    release();
    if (env->ExceptionCheck()) {
        ClearException(env, member());
        if (result[0] == 'L' && out.value.l != nullptr)
            env->DeleteLocalRef(out.value.l);
        // A result that comes with an exception has no meaning, so it is reset to zero.
        out.value = jvalue{};
        return out;
    }
    out.ok = true;
    return out;
}

void StaticClass::CallVoid(std::string_view method, const Args& args) {
    Invoke(method, args, kVoid);
}

bool StaticClass::CallBool(std::string_view method, const Args& args) {
    Invoked r = Invoke(method, args, kBool);
    return r.ok && r.value.z == JNI_TRUE;
}

int StaticClass::CallInt(std::string_view method, const Args& args) {
    Invoked r = Invoke(method, args, kInt);
    return r.ok ? r.value.i : 0;
}

std::int64_t StaticClass::CallLong(std::string_view method, const Args& args) {
    Invoked r = Invoke(method, args, kLong);
    return r.ok ? r.value.j : 0;
}

OptText StaticClass::CallText(std::string_view method, const Args& args) {
    Invoked r = Invoke(method, args, kString);
    // Java null and a failed call both come out as none; an empty Java string stays an empty text.
    if (!r.ok || r.value.l == nullptr)
        return std::nullopt;
    JNIEnv* env = Env();
    // Takes over the reference from Invoke and releases it once ToText has made its copy.
    LocalRef text(env, r.value.l);
    return ToText(env, static_cast<jstring>(text.get()));
}

std::optional<int> StaticClass::GetInt(std::string_view field) {
    JNIEnv* env = Env();
    if (env == nullptr || _class == nullptr)
        return std::nullopt;
    jfieldID id = FieldId(env, field, kInt);
    if (id == nullptr)
        return std::nullopt;
    // Unlike with CallInt, a field that holds 0 stays distinct from a failed read.
    const jint value = env->GetStaticIntField(_class, id);
    if (ClearException(env, _name + "." + std::string(field)))
        return std::nullopt;
    return value;
}

OptText StaticClass::GetText(std::string_view field) {
    JNIEnv* env = Env();
    if (env == nullptr || _class == nullptr)
        return std::nullopt;
    jfieldID id = FieldId(env, field, kString);
    if (id == nullptr)
        return std::nullopt;
    // Held before the checks, so that the returns below all release it.
    LocalRef value(env, env->GetStaticObjectField(_class, id));
    if (ClearException(env, _name + "." + std::string(field)) || value.get() == nullptr)
        return std::nullopt;
    return ToText(env, static_cast<jstring>(value.get()));
}

}  // namespace bb::jni
