#pragma once
// The bare class name of a type ("GameEntry" for bb::GameEntry), without namespaces or
// template arguments.
#include <string>
#include <typeinfo>

namespace bb {

std::string BareTypeName(const std::type_info& type);

template <class T>
const std::string& BareTypeName() {
    static const std::string name = BareTypeName(typeid(T));
    return name;
}

}  // namespace bb
