/*
 * Gives the model's root class its default behaviour: toString joins the dynamic type name and the
 * address, and clone refuses by throwing, with the same typeName in its message.
 */
#include "foundation/Object.h"

#include "foundation/Exception.h"

#include <cxxabi.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

QString Object::typeName() const
{
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. If
    // demangling fails, the mangled name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return QString::fromUtf8(status == 0 && demangled ? demangled.get() : mangled);
}

String Object::toString() const
{
    // The address as a pointer-wide, zero-padded upper-case hexadecimal number.
    char address[2 * sizeof(void*) + 1];
    std::snprintf(address, sizeof address, "%0*llX", static_cast<int>(2 * sizeof(void*)),
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(this)));
    return String(typeName() + u'<' + QString::fromLatin1(address) + u'>');
}

antlr_improved::RefCount<Object> Object::clone() const
{
    throw new Exception(String("clone not support for class ") + String(typeName()));
}
