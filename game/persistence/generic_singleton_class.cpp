/*
 * Turns a type into a readable object name: demangled when that works, the raw name otherwise.
 */
#include "game/persistence/generic_singleton_class.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace game::detail {

std::string SingletonObjectName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Drop the namespaces, not what a template argument list holds.
    const size_t cut = name.find('<');
    // "game::Box<game::Item>" becomes "Box<game::Item>"; without a "<" the search covers the whole
    // name.
    const size_t colons = name.rfind("::", cut);
    if (colons != std::string::npos) name.erase(0, colons + 2);
    return name;
}

}  // namespace game::detail
