/*
 * Demangles a type's runtime name, falling back to the raw one on failure, and trims it to an
 * unqualified name.
 */
#include "framework/core/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace bb {

std::string BareTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler mallocs its result, hence free as deleter.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Drop template arguments, then every enclosing scope.
    if (auto angle = name.find('<'); angle != std::string::npos) {
        // Must precede the scope cut, or rfind would match inside the arguments: bb::Box<bb::Item>
        // becomes bb::Box, then Box.
        name.erase(angle);
    }
    if (auto colon = name.rfind("::"); colon != std::string::npos) {
        name.erase(0, colon + 2);
    }
    return name;
}

}  // namespace bb
