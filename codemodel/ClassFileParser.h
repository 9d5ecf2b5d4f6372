#pragma once

#include "codemodel/ClassInfo.h"
#include "codemodel/ClassFileRecords.h"
#include "codemodel/ConstPool.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class PackageOwner;

// Walks one class file and fills result: a new class when result is empty, else the
// class it holds, updated in place (changes recorded in the open Delta). result is
// empty when the data is not a class file. Errors of the format propagate: pointers to
// ClassFileParseException, Exception or ConstPoolEntryError, the bool false for a
// malformed method descriptor, or a C string. The caller holds the model's write side.
void parseClassFile(const uint8_t* data, size_t size, ClassInfoRef& result);
// The same over bytes handed over: the class keeps them as they are instead of a copy.
void parseClassFile(std::vector<uint8_t>&& bytes, ClassInfoRef& result);

// parseClassFile that catches every error of the format; false with a reason when the
// data gave no class. A class begun by a failed call is not returned.
bool parseClassFileSafely(const uint8_t* data, size_t size, ClassInfoRef& result, QString* reason = nullptr);
bool parseClassFileSafely(std::vector<uint8_t>&& bytes, ClassInfoRef& result, QString* reason = nullptr);

// Reads a class file from disk and files the class under its package in owner (the
// loose-class manager when null). result is emptied first; it stays empty when the file
// cannot be read or is malformed (the reason is stored when asked).
ClassInfoRef& loadClassFileFromDisk(ClassInfoRef& result, const String& path, PackageOwner* owner = nullptr, QString* reason = nullptr);

// Text of any error thrown by the class-file reader.
QString describeClassFileError(std::exception_ptr error);

// Attribute readers (each reads one attribute, framing included).
void readClassAttribute(const ConstPool& pool, BytesReader& in, ClassInfo& cls);
void readFieldAttribute(const ConstPool& pool, BytesReader& in, FieldInfo& field);
void readMethodAttribute(const ConstPool& pool, BytesReader& in, MethodInfo& method);
void readCodeAttribute(const ConstPool& pool, BytesReader& in, CodeInfo& code);
antlr_improved::RefCount<CodeInfo> readCode(const ConstPool& pool, BytesReader& in);
// Checks the body of a Code attribute as readCode reads it, raising the same errors,
// without keeping anything.
void checkCode(const ConstPool& pool, BytesReader& in);
// The Code attribute whose body lies inside the class file that owns it, read with that
// file's constant pool; null when it cannot be read.
antlr_improved::RefCount<CodeInfo> readKeptCode(const ByteBuffer& body);
RefArray<Object> readInnerClasses(const ConstPool& pool, BytesReader& in);
std::vector<LineNumberInfo> readLineNumbers(BytesReader& in);
std::vector<LocalVariableInfo> readLocalVariables(const ConstPool& pool, BytesReader& in);
antlr_improved::RefCount<AttributeInfo> readRawAttribute(const ConstPool& pool, const String& name, BytesReader& in);
