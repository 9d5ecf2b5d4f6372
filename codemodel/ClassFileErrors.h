#pragma once

#include "foundation/Error.h"
#include "foundation/Exception.h"

// Errors of the class-file reader, thrown as pointers to new objects.
class IOException : public Exception
{
public:
    explicit IOException(const String& message) : Exception(message) {}
};

// Malformed class-file data: an unknown constant tag, a truncated file, a length or
// count that does not fit the data.
class ClassFileParseException : public IOException
{
public:
    explicit ClassFileParseException(const String& message) : IOException(message) {}
};

// A constant-pool index that points at the wrong kind of constant, or outside the pool.
class ConstPoolEntryError : public Error
{
public:
    explicit ConstPoolEntryError(const String& message) : Error(message) {}
};
