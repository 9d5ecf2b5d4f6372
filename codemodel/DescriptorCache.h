#pragma once

#include "codemodel/JavaType.h"

#include <vector>

// Parsed field and method descriptors of the class files read on this thread. The same
// few thousand descriptors come back in every class of an archive, and parsing one
// allocates for every class name in it; a parsed type is shared by copy.
class ConstPoolEntry;

class DescriptorCache
{
public:
    // As JavaType::parseMethodDescriptor; parameters are appended.
    static bool parseMethod(const String& descriptor, std::vector<JavaType>& parameters, JavaType& result, bool& isMethod);
    // As JavaType::fromDescriptor.
    static JavaType fieldType(const String& descriptor);
    // As GenericSignature::fieldType and methodResultType; type arguments are never
    // changed in place, so the types read may share them.
    static JavaType genericFieldType(const String& signature);
    static JavaType genericResultType(const String& signature);
    // The same for a text of a class file's constant pool: a text met before is found by
    // its bytes, without decoding it again. Each raises what getString raises for an
    // entry that holds no text.
    static bool parseMethod(const ConstPoolEntry& descriptor, std::vector<JavaType>& parameters, JavaType& result, bool& isMethod);
    static JavaType fieldType(const ConstPoolEntry& descriptor);
    static JavaType genericFieldType(const ConstPoolEntry& signature);
    static JavaType genericResultType(const ConstPoolEntry& signature);
    // The parameter types of a method descriptor as the cache holds them, for the caller
    // to copy before its next lookup, and the result type; null for a text that is no
    // method descriptor.
    static const std::vector<JavaType>* methodTypes(const ConstPoolEntry& descriptor, JavaType& result);
    // The split name of a class named by a pool text ("java/util/Map$Entry"), as
    // QualifiedName(text, true) splits it: superclass and interface names come back in
    // class after class.
    static QualifiedName className(const ConstPoolEntry& name);
};
