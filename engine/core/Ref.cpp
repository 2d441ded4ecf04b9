/*
 * Reports use of a dead Ref: the type name is made readable, then the message is logged before the
 * throw, so it shows even if the exception is caught.
 */
#include "engine/core/Ref.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/Debug.h"

namespace engine {

namespace {
std::string readableName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type.name();
    // __cxa_demangle allocates with malloc; freeing null is harmless.
    std::free(name);
    return out;
}
}  // namespace

void throwDeadRef(const std::type_info& type) {
    const std::string message =
        "Ref<" + readableName(type) + "> used while it refers to nothing (never set, or its object is destroyed)";
    Debug::logError(message);
    throw DeadRefError(message);
}

}  // namespace engine
