#pragma once
// Calls to the static members of one Java class, by name. The method signature is built from
// the argument list (int I, bool Z, text Ljava/lang/String;) and the result kind; method and
// field IDs are looked up once per name and signature. Every failure (no VM, class not
// loaded, no such member, a Java exception) gives the call's default and, except for the
// first two, one log line naming the member.
#include <jni.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace bb::jni {

using Arg = std::variant<int, bool, std::string>;
using Args = std::vector<Arg>;
using OptText = std::optional<std::string>;

// JNI descriptors of the result kinds.
inline constexpr std::string_view kVoid = "V";
inline constexpr std::string_view kBool = "Z";
inline constexpr std::string_view kInt = "I";
inline constexpr std::string_view kLong = "J";
inline constexpr std::string_view kString = "Ljava/lang/String;";

// "(" + the arguments' descriptors + ")" + result.
std::string Signature(const Args& args, std::string_view result);

class StaticClass {
  public:
    explicit StaticClass(std::string dottedName) : _name(std::move(dottedName)) {}
    ~StaticClass();
    StaticClass(const StaticClass&) = delete;
    StaticClass& operator=(const StaticClass&) = delete;

    // Looks the class up while it is not loaded; true once it is.
    bool Load();
    bool Loaded() const { return _class != nullptr; }
    const std::string& Name() const { return _name; }

    void CallVoid(std::string_view method, const Args& args);
    bool CallBool(std::string_view method, const Args& args);          // false on failure
    int CallInt(std::string_view method, const Args& args);            // 0 on failure
    std::int64_t CallLong(std::string_view method, const Args& args);  // 0 on failure
    OptText CallText(std::string_view method, const Args& args);       // none on failure
    std::optional<int> GetInt(std::string_view field);                 // none on failure
    OptText GetText(std::string_view field);                           // none on failure

  private:
    struct Invoked {
        bool ok = false;
        jvalue value{};
    };
    Invoked Invoke(std::string_view method, const Args& args, std::string_view result);
    jmethodID MethodId(JNIEnv* env, std::string_view method, const std::string& signature);
    jfieldID FieldId(JNIEnv* env, std::string_view field, std::string_view type);

    std::string _name;
    jclass _class = nullptr;  // global reference
    std::mutex _mutex;        // guards the ID caches
    // Keyed by name + signature; a null ID remembers a member that does not exist.
    std::unordered_map<std::string, jmethodID> _methods;
    std::unordered_map<std::string, jfieldID> _fields;
};

}  // namespace bb::jni
