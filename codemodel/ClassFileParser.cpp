/*
 * Turns the bytes of a Java class file into a ClassInfo, or updates one already held. One reader
 * moves forward through the file in its fixed order: constant pool, class header, fields, methods,
 * class attributes. Names and descriptors are found through the pool, which must therefore be read
 * first. Attributes are cut out by their stated length and handed to the matching handler, while
 * method bodies may be checked, kept as raw bytes and decoded later. Errors are thrown inside the
 * parser and turned into false and a text by parseClassFileSafely; loadClassFileFromDisk adds the
 * file reading and the package placement on top.
 */
#include "codemodel/ClassFileParser.h"
#include "foundation/RegularFile.h"

#include "codemodel/DescriptorCache.h"
#include "codemodel/GenericSignature.h"
#include "codemodel/TypeParameterInfo.h"

#include "codemodel/ClassFileErrors.h"
#include "codemodel/Delta.h"
#include "codemodel/PackageInfo.h"
#include "codemodel/SimplePackageOwner.h"
#include "codemodel/SymbolsLockState.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <exception>
#include <string>
#include <string_view>

namespace {
// Tested on the raw flag words of fields and methods, so the mark is found even where no Synthetic
// attribute is present.
constexpr uint16_t SyntheticAccessFlag = 0x1000;

constexpr uint32_t ClassMagic = 0xCAFEBABE;
// Class files on disk larger than this are refused before anything is allocated for them.
constexpr qint64 MaxClassFileBytes = 64 * 1024 * 1024;

// Takes two steps through the pool: the class constant gives the index of its name, and that entry
// gives the text. If entry 7 is a class constant with name index 8, the result is the text of
// entry 8.
String classNameAt(const ConstPool& pool, uint16_t index)
{
    return pool.get(pool.get(index).getClassNameIndex()).getString();
}

// A class name of the pool split into its components.
QualifiedName classNameOf(const ConstPool& pool, uint16_t index)
{
    return DescriptorCache::className(pool.get(pool.get(index).getClassNameIndex()));
}

// A class name as UTF-8: ASCII bytes (nearly every name) as they stand, without decoding
// them and encoding them again.
std::string classNameUtf8At(const ConstPool& pool, uint16_t index)
{
    // The same two steps as in classNameAt, but the entry itself is kept so that its stored bytes
    // can be looked at before any decoding.
    const ConstPoolEntry& name = pool.get(pool.get(index).getClassNameIndex());
    std::string_view bytes;
    // Class files store text in modified UTF-8, which differs from plain UTF-8 for the null
    // character and for characters beyond the basic plane. Below 0x80 both agree, so those bytes
    // can be copied; one higher byte sends the name through getString.
    if (name.rawUtf8(bytes) && std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(bytes);
    return name.getString().toUtf8();
}

// Frames one attribute: its bytes are read whole and handled through a private reader.
// A wrong kind of constant inside one attribute drops that attribute only.
template <class Handle>
void readAttributeFramed(const ConstPool& pool, BytesReader& in, Handle handle, bool nameBeforeLength = false)
{
    // The name index and length are read, and the body taken from the outer reader, before the
    // handler runs. A handler that reads too little, or throws halfway, thus leaves the outer
    // reader at the start of the next attribute.
    uint16_t nameIndex = in.readU2();
    // This check stands outside the try block, so its error reaches the caller. Without the flag
    // the same bad index is met inside the try block and costs just this attribute.
    if (nameBeforeLength)
        pool.get(nameIndex).checkString(); // a bad name index ends the whole parse
    uint32_t length = in.readU4();
    BytesReader body = in.take(length);
    try {
        const ConstPoolEntry& name = pool.get(nameIndex);
        name.checkString();
        handle(name, body);
    } catch (ConstPoolEntryError* error) {
        // Errors are thrown as pointers, so the catcher frees them. Other kinds, such as
        // ClassFileParseException, are not caught here and end the parse.
        delete error;
    }
}

// Deprecated, Synthetic, or any other attribute kept raw on the symbol.
void readCommonAttribute(const ConstPool& pool, const ConstPoolEntry& name, BytesReader& body, CommonInfo& symbol)
{
    if (name.utf8Equals("Deprecated"))
        symbol.deprecated = true;
    else if (name.utf8Equals("Synthetic"))
        symbol.synthetic = true;
    else
        symbol.attributes.add(antlr_improved::RefCount<Object>(readRawAttribute(pool, name.getString(), body)));
}
}

antlr_improved::RefCount<AttributeInfo> readRawAttribute(const ConstPool& pool, const String& name, BytesReader& in)
{
    // The buffer must be made before the skip, which moves current() and uses up remaining(). It
    // is given the pool's source as owner, so the bytes stay tied to the file they came from.
    ByteBuffer bytes(pool.getSource(), in.current(), in.remaining());
    in.skip(uint32_t(in.remaining()));
    return antlr_improved::RefCount<AttributeInfo>(new AttributeInfo(name, std::move(bytes)));
}

void readClassAttribute(const ConstPool& pool, BytesReader& in, ClassInfo& cls)
{
    readAttributeFramed(pool, in, [&](const ConstPoolEntry& name, BytesReader& body) {
        if (name.utf8Equals("SourceFile"))
            assignUnchecked(cls.sourceFileName, pool.get(body.readU2()).getString());
        else if (name.utf8Equals("InnerClasses"))
            cls.setInnerClassRecords(readInnerClasses(pool, body));
        else if (name.utf8Equals("Signature")) {
            // The type parameters are added in the order the signature lists them, with a null
            // string as second argument: a class declared with K and V gets two entries, K then V.
            const String signature = pool.get(body.readU2()).getString();
            for (const String& parameter : GenericSignature::typeParameterNames(signature))
                cls.addTypeParameter(antlr_improved::RefCount<TypeParameterInfo>(new TypeParameterInfo(parameter, String::sharedNull())));
            cls.genericSupertypes = GenericSignature::classSupertypes(signature);
        }
        else
            readCommonAttribute(pool, name, body, cls);
    });
}

void readFieldAttribute(const ConstPool& pool, BytesReader& in, FieldInfo& field)
{
    readAttributeFramed(
        pool, in,
        [&](const ConstPoolEntry& name, BytesReader& body) {
            if (name.utf8Equals("ConstantValue")) {
                // A string constant holds just the index of its text, so it needs one more step
                // before the value can be made; the other constants are used directly. A pointer
                // is used because the target changes.
                const ConstPoolEntry* value = &pool.get(body.readU2());
                if (value->tag == ConstPoolEntry::StringRef)
                    value = &pool.get(value->getStringIndex());
                field.setInitializer(value->newPrimitiveTypeValue());
            } else if (name.utf8Equals("Signature")) {
                // Set beside the type given to the constructor from the descriptor, so the erased
                // and the generic type are both available.
                field.genericType = DescriptorCache::genericFieldType(pool.get(body.readU2()));
            } else {
                readCommonAttribute(pool, name, body, field);
            }
        },
        true);
}

void readMethodAttribute(const ConstPool& pool, BytesReader& in, MethodInfo& method)
{
    readAttributeFramed(pool, in, [&](const ConstPoolEntry& name, BytesReader& body) {
        if (name.utf8Equals("Exceptions")) {
            // Names are added one by one, so a bad constant drops the rest of the list but not
            // what came before: if the third of three is bad, the first two stay on the method.
            uint16_t count = body.readU2();
            for (uint16_t i = 0; i < count; ++i)
                method.addThrownName(classNameUtf8At(pool, body.readU2()));
        } else if (name.utf8Equals("Code")) {
            // With a source file at hand the body is kept undecoded and readKeptCode can decode it
            // later; without one there would be no pool to return to, so it is decoded now.
            if (pool.getSource()) {
                // Taken before checkCode, which moves the reader to the end of what it checks;
                // afterwards current() would no longer be the start of the body.
                ByteBuffer bytes(pool.getSource(), body.current(), body.remaining());
                // Runs before the bytes are stored, so a bad catch type raises its error here and
                // the method gets no code, just as when readCode fails in the other branch.
                checkCode(pool, body);
                method.setCodeAttribute(std::move(bytes));
            } else {
                method.setCodeInfo(readCode(pool, body));
            }
        } else if (name.utf8Equals("Signature")) {
            const ConstPoolEntry& signature = pool.get(body.readU2());
            method.genericResultType = DescriptorCache::genericResultType(signature);
            // Kept raw as well, as the signature's own bytes (copied: an abstract method's
            // class file is not held for it): what the erased parameters were written as.
            std::string_view text;
            if (signature.rawUtf8(text))
                method.attributes.add(antlr_improved::RefCount<Object>(new AttributeInfo(
                    name.getString(), ByteBuffer(nullptr, reinterpret_cast<const uint8_t*>(text.data()), text.size()))));
        } else {
            readCommonAttribute(pool, name, body, method);
        }
    });
}

void readCodeAttribute(const ConstPool& pool, BytesReader& in, CodeInfo& code)
{
    // These attributes are framed inside the Code attribute's own body, so a bad constant in a
    // variable table drops that table and leaves the bytecode and the other tables in place.
    readAttributeFramed(pool, in, [&](const ConstPoolEntry& name, BytesReader& body) {
        if (name.utf8Equals("LineNumberTable"))
            code.lineNumbers = readLineNumbers(body);
        else if (name.utf8Equals("LocalVariableTable"))
            code.localVariables = readLocalVariables(pool, body);
        else
            code.attributes.add(readRawAttribute(pool, name.getString(), body));
    });
}

antlr_improved::RefCount<CodeInfo> readCode(const ConstPool& pool, BytesReader& in)
{
    antlr_improved::RefCount<CodeInfo> code(new CodeInfo());
    code->maxStack = in.readU2();
    code->maxLocals = in.readU2();
    uint32_t length = in.readU4();
    // Remembered before the skip, since the buffer below needs the start of the bytecode and the
    // reader is then already past it.
    const uint8_t* bytecode = in.current();
    in.skip(length); // checks the length against the data first
    code->code = ByteBuffer(pool.getSource(), bytecode, length);
    uint16_t handlers = in.readU2();
    code->exceptionTable.resize(handlers);
    for (ExceptionInfo& handler : code->exceptionTable) {
        handler.startPc = in.readU2();
        handler.endPc = in.readU2();
        handler.handlerPc = in.readU2();
        // Zero is the format's mark for a handler that catches everything, as used for finally
        // blocks; catchType then keeps its initial value.
        uint16_t catchType = in.readU2();
        if (catchType != 0)
            assignUnchecked(handler.catchType, classNameAt(pool, catchType));
    }
    uint16_t attributes = in.readU2();
    for (uint16_t i = 0; i < attributes; ++i)
        readCodeAttribute(pool, in, *code);
    return code;
}

void checkCode(const ConstPool& pool, BytesReader& in)
{
    // As readCode, in the same order, so that an error raised here is the one reading
    // would raise; nothing is kept.
    in.skip(4); // max_stack, max_locals
    // The length is read first and then skipped as bytecode. The instructions themselves are not
    // looked at, here or in readCode.
    in.skip(in.readU4());
    uint16_t handlers = in.readU2();
    for (uint16_t i = 0; i < handlers; ++i) {
        // Passes start, end and handler positions, two bytes apiece; with the catch type a row
        // takes eight bytes.
        in.skip(6);
        uint16_t catchType = in.readU2();
        if (catchType != 0)
            pool.get(pool.get(catchType).getClassNameIndex()).checkString();
    }
    uint16_t attributes = in.readU2();
    // Uses the same framing as readCodeAttribute, so an error that would cost one nested table
    // there is swallowed here too and does not reject the whole body.
    for (uint16_t i = 0; i < attributes; ++i)
        readAttributeFramed(pool, in, [&](const ConstPoolEntry& name, BytesReader& body) {
            if (name.utf8Equals("LineNumberTable")) {
                // A row is a two-byte position and a two-byte line number, so 3 rows skip 12
                // bytes. The largest count, 65535, gives 262140, well within 32 bits.
                body.skip(uint32_t(body.readU2()) * 4);
            } else if (name.utf8Equals("LocalVariableTable")) {
                // Rows are ten bytes: four skipped, two indexes, two skipped. Both indexes are
                // read before either is checked, and the name is checked first, as in
                // readLocalVariables.
                uint16_t count = body.readU2();
                for (uint16_t v = 0; v < count; ++v) {
                    body.skip(4); // start_pc, length
                    uint16_t nameIndex = body.readU2(), descriptorIndex = body.readU2();
                    body.skip(2); // index
                    pool.get(nameIndex).checkString();
                    pool.get(descriptorIndex).checkString();
                }
            }
        });
}

antlr_improved::RefCount<CodeInfo> readKeptCode(const ByteBuffer& body)
{
    // The pool is not stored with the kept body, so it is read again from the whole file that owns
    // the bytes. A body without such an owner gives null, as does any error while decoding, so
    // callers must expect null.
    const ByteBuffer::Owner& file = body.getOwner();
    if (!file || file->size() < 8)
        return nullptr;
    try {
        // The constant pool follows the magic number and the two version numbers.
        BytesReader header(file->data() + 8, file->size() - 8);
        ConstPool pool;
        pool.read(header, file);
        BytesReader in(body.data(), body.size());
        return readCode(pool, in);
    } catch (...) {
        describeClassFileError(std::current_exception()); // frees the error object
        return nullptr;
    }
}

RefArray<Object> readInnerClasses(const ConstPool& pool, BytesReader& in)
{
    // All four values of a row are read before the names are looked up. Index zero means that the
    // name is absent and leaves the string unset: an anonymous class such as Outer$1 has neither
    // an outer class nor a simple name here.
    uint16_t count = in.readU2();
    RefArray<Object> records(static_cast<int>(count));
    for (uint16_t i = 0; i < count; ++i) {
        antlr_improved::RefCount<InnerClassInfo> record(new InnerClassInfo());
        uint16_t inner = in.readU2(), outer = in.readU2(), simple = in.readU2();
        record->accessFlags = in.readU2();
        if (inner)
            assignUnchecked(record->innerClassName, classNameAt(pool, inner));
        if (outer)
            assignUnchecked(record->outerClassName, classNameAt(pool, outer));
        if (simple)
            assignUnchecked(record->simpleName, pool.get(simple).getString());
        records[int(i)] = record;
    }
    return records;
}

std::vector<LineNumberInfo> readLineNumbers(BytesReader& in)
{
    uint16_t count = in.readU2();
    std::vector<LineNumberInfo> lines(count);
    for (LineNumberInfo& line : lines) {
        line.startPc = in.readU2();
        line.lineNumber = in.readU2();
    }
    return lines;
}

std::vector<LocalVariableInfo> readLocalVariables(const ConstPool& pool, BytesReader& in)
{
    uint16_t count = in.readU2();
    std::vector<LocalVariableInfo> variables(count);
    for (LocalVariableInfo& variable : variables) {
        LocalVariableInfo* v = &variable;
        v->startPc = in.readU2();
        v->length = in.readU2();
        uint16_t nameIndex = in.readU2(), descriptorIndex = in.readU2();
        // The slot comes last in the row and is read before the pool lookups, so the reads follow
        // the file's order whatever the lookups do.
        v->slot = in.readU2();
        assignUnchecked(v->name, pool.get(nameIndex).getString());
        assignUnchecked(v->descriptor, pool.get(descriptorIndex).getString());
    }
    return variables;
}

namespace {
bool isClassFile(const uint8_t* data, size_t size)
{
    // The size is tested first, so a short or empty buffer is never indexed. Comparing single
    // bytes makes the result independent of the machine's byte order.
    return size >= 4 && data[0] == 0xCA && data[1] == 0xFE && data[2] == 0xBA && data[3] == 0xBE;
}

void parseSharedClassFile(const std::shared_ptr<const std::vector<uint8_t>>& file, ClassInfoRef& result);
}

void parseClassFile(const uint8_t* data, size_t size, ClassInfoRef& result)
{
    // Wrong leading bytes are no exception: the result becomes null, even if it held a class, and
    // parseSafely reports that as not being a class file.
    if (!isClassFile(data, size)) {
        result = nullptr;
        return;
    }
    // One shared copy of the file: the pool's texts and the kept attributes point into it.
    parseSharedClassFile(std::make_shared<const std::vector<uint8_t>>(data, data + size), result);
}

void parseClassFile(std::vector<uint8_t>&& bytes, ClassInfoRef& result)
{
    if (!isClassFile(bytes.data(), bytes.size())) {
        result = nullptr;
        return;
    }
    // A buffer grown while reading gives back its spare room before the class keeps it.
    if (bytes.capacity() - bytes.size() > bytes.size() / 8)
        bytes.shrink_to_fit();
    // The vector is moved, so the file's bytes are not copied again. The shrink above depends on
    // the slack: 80,000 bytes in a capacity of 100,000 are shrunk, as 20,000 exceeds 10,000; in a
    // capacity of 88,000 they stay as they are.
    parseSharedClassFile(std::make_shared<const std::vector<uint8_t>>(std::move(bytes)), result);
}

namespace {
void parseSharedClassFile(const std::shared_ptr<const std::vector<uint8_t>>& file, ClassInfoRef& result)
{
    BytesReader in(file->data(), file->size());
    // Steps over the magic number, which both callers have already tested.
    in.readU4();
    in.readU2(); // minor_version: every version is read
    in.readU2(); // major_version
    antlr_improved::RefCount<ConstPool> pool(new ConstPool());
    pool->read(in, file);

    // The header is gathered in a temporary class. An error up to the last interface name
    // therefore leaves the caller's class untouched, and the comparison below has a complete
    // header to work with.
    ClassInfoRef t(new ClassInfo());
    t->setConstPool(pool);
    uint16_t accessFlags = in.readU2();
    uint16_t thisClass = in.readU2();
    uint16_t superClass = in.readU2();
    String className = classNameAt(*pool, thisClass);

    // In a class's flags 0x0020 is the old super-call mark, but the same bit means synchronized on
    // a method. It is cleared so that it is not taken for a modifier: 0x0021 becomes 0x0001, plain
    // public.
    t->setAccessFlags(accessFlags & ~0x0020);
    // The annotation and enum marks lie above the flags that name modifiers.
    if (accessFlags & 0x2000)
        t->modifiers.set(JavaModifiers::Annotation);
    if (accessFlags & 0x4000)
        t->modifiers.set(JavaModifiers::Enum);
    t->setQualifiedName(QualifiedName(className, true));
    // Index zero means that the file names no superclass, as in java.lang.Object itself;
    // java/lang/Object is filled in, so a name is set in either case.
    t->setSuperclassName(superClass == 0 ? QualifiedName(String("java/lang/Object"), true) : classNameOf(*pool, superClass));
    uint16_t interfaceCount = in.readU2();
    for (uint16_t i = 0; i < interfaceCount; ++i)
        t->addInterfaceName(classNameOf(*pool, in.readU2()));

    ClassInfoRef c;
    // A new class is put into result before its members are read, so an error from here on leaves
    // it there unfinished; parseSafely clears it in that case.
    if (!result) {
        c = ClassInfoRef(t->newInstance());
        result = c;
        recordAdded(c.get());
    } else {
        c = result;
        // The comparison has to precede copyFrom, after which the old header is gone and no
        // difference could be seen.
        if (!c->equals(*t))
            recordChanged(c.get());
    }
    c->copyFrom(*t);
    c->generation = GenerationDeclared;
    // Must run before the first member is declared, as removeStaleMembers at the end must run
    // after the last: between them, the members found in this file are told apart from those left
    // from an earlier parse.
    c->ageMembers();
    // A class without members yet takes each member object as it is read, instead of a
    // copy of it, and its tables are filled in one pass once all are read; the outcome
    // is that of declaring a template.
    const bool fresh = c->fields.isEmpty() && c->methods.isEmpty();
    std::vector<LSymbolRef> freshFields, freshMethods;
    auto declare = [&](SymbolsTable& table, const LSymbolRef& member) {
        if (fresh) {
            // These steps are done by hand because this path does not go through declareSymbol.
            // The system flag is passed on from the class first, since it decides whether the
            // member is recorded as added.
            member->generation = GenerationDeclared;
            if (c->systemFlag)
                member->systemFlag = true;
            member->parent = c.get();
            if (!member->systemFlag)
                recordAdded(member.get());
            (&table == &c->fields ? freshFields : freshMethods).push_back(member);
        } else {
            c->declareSymbol(member, table);
        }
    };

    uint16_t fieldCount = in.readU2();
    if (fresh)
        freshFields.reserve(fieldCount);
    for (uint16_t i = 0; i < fieldCount; ++i) {
        uint16_t flags = in.readU2();
        String name = pool->get(in.readU2()).getString();
        const ConstPoolEntry& descriptor = pool->get(in.readU2());
        FieldInfoRef field(new FieldInfo(name, JavaModifiers::fromAccessFlags(flags), DescriptorCache::fieldType(descriptor)));
        field->synthetic = (flags & SyntheticAccessFlag) != 0;
        // The attributes are read even for a field that is then left out, because the reader has
        // to get past them to reach the next field.
        uint16_t attributes = in.readU2();
        for (uint16_t a = 0; a < attributes; ++a)
            readFieldAttribute(*pool, in, *field);
        // Compiler-made fields (this$0, val$x, $assertionsDisabled) stay out of the model.
        if (name.indexOf(u'$') < 0)
            declare(c->fields, LSymbolRef(field));
    }

    uint16_t methodCount = in.readU2();
    if (fresh)
        freshMethods.reserve(methodCount);
    for (uint16_t i = 0; i < methodCount; ++i) {
        uint16_t flags = in.readU2();
        String name = pool->get(in.readU2()).getString();
        const ConstPoolEntry& descriptor = pool->get(in.readU2());
        // Checked outside any attribute frame, so a descriptor index of the wrong kind ends the
        // whole parse instead of dropping one method.
        descriptor.checkString();
        MethodInfoRef method(new MethodInfo(name, JavaModifiers::fromAccessFlags(flags)));
        // Bridges and other compiler-made methods carry the mark as a flag, not as an attribute.
        method->synthetic = (flags & SyntheticAccessFlag) != 0;
        method->setDescriptor(descriptor);
        uint16_t attributes = in.readU2();
        for (uint16_t a = 0; a < attributes; ++a)
            readMethodAttribute(*pool, in, *method);
        // A bridge such as compareTo has an ordinary name and stays in the table with its
        // synthetic mark; names like access$000 or lambda$main$0 are left out.
        if (name.indexOf(u'$') < 0)
            declare(c->methods, LSymbolRef(method));
    }

    if (fresh) {
        // Until this point a fresh class's tables are empty and its members stand just in the two
        // lists; they must be filled before removeStaleMembers looks at them.
        c->fields.fillEmpty(c.get(), freshFields);
        c->methods.fillEmpty(c.get(), freshMethods);
    }

    // Class attributes stand last in the file and are applied to the final class, not to the
    // temporary one, whose contents were copied before.
    uint16_t classAttributes = in.readU2();
    for (uint16_t a = 0; a < classAttributes; ++a)
        readClassAttribute(*pool, in, *c);
    c->removeStaleMembers();
}
}

QString describeClassFileError(std::exception_ptr error)
{
    // Rethrowing lets the catch clauses sort the error by its type. A thrown Throwable pointer is
    // freed here, so an error may be passed in once and must not be used afterwards.
    try {
        std::rethrow_exception(error);
    } catch (Throwable* t) {
        // The text is copied into a QString before the delete, because the message belongs to the
        // error object.
        QString text = t->getMessage().isNull() ? QStringLiteral("error") : t->getMessage().toCString();
        delete t;
        return text;
    } catch (const char* text) {
        return QString::fromUtf8(text);
    } catch (bool) {
        return QStringLiteral("Malformed method descriptor");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

namespace {
template <class Parse>
bool parseSafely(ClassInfoRef& result, QString* reason, Parse parse)
{
    // Noted before parsing, because the parse itself fills an empty result and the two cases could
    // not be told apart afterwards.
    const bool fresh = !result;
    try {
        parse();
    } catch (...) {
        QString text = describeClassFileError(std::current_exception());
        if (reason)
            *reason = text;
        // A class begun by this call is not handed out half read; a class that was
        // being updated keeps its identity.
        if (fresh)
            result = nullptr;
        return false;
    }
    if (!result) {
        if (reason)
            *reason = QStringLiteral("Not a class file");
        return false;
    }
    return true;
}
}

bool parseClassFileSafely(const uint8_t* data, size_t size, ClassInfoRef& result, QString* reason)
{
    // The bytes are copied by this form, so the caller's buffer need not outlive the call.
    return parseSafely(result, reason, [&] { parseClassFile(data, size, result); });
}

bool parseClassFileSafely(std::vector<uint8_t>&& bytes, ClassInfoRef& result, QString* reason)
{
    return parseSafely(result, reason, [&] { parseClassFile(std::move(bytes), result); });
}

ClassInfoRef& loadClassFileFromDisk(ClassInfoRef& result, const String& path, PackageOwner* owner, QString* reason)
{
    // The class is always built anew: whatever the reference held is let go first, and a failed
    // load returns it null.
    result = nullptr;
    if (!owner)
        owner = getLooseClassOwner();
    // Held from here to the return, over the file reading as well, since both the parse and the
    // package lookup below change the shared model.
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    // A link to a device or a pipe under a class file's name is refused before a byte is read.
    std::vector<uint8_t> bytes;
    QString readError;
    if (const std::optional<QByteArray> all = RegularFile::readWhole(path.toCString(), &readError, MaxClassFileBytes)) {
        bytes.assign(all->begin(), all->end());
    } else {
        if (reason)
            *reason = QStringLiteral("Cannot read the file: ") + readError;
        return result;
    }
    if (!parseClassFileSafely(bytes.data(), bytes.size(), result, reason)) {
        result = nullptr;
        return result;
    }
    ClassInfo& c = *result;
    if (c.fromClassFile) {
        QString flat = QFileInfo(path.toCString()).completeBaseName();
        assignUnchecked(c.flatName, String(flat));
        QString dotted = c.qualifiedName.toString().toCString();
        // The package is what remains after cutting the file's base name and one dot from the end.
        // For a.b.Foo and Foo, 7 is more than 3 + 1, so the first 3 characters, a.b, are left. For
        // Foo alone, 3 is not more than 4, and the package name is empty.
        QString packageName = dotted.size() > flat.size() + 1 ? dotted.left(dotted.size() - flat.size() - 1) : QString();
        PackageInfo* package = owner->findOrCreatePackage(String(packageName));
        // A parent that is neither null nor the class's old package, such as an enclosing class,
        // is kept. The test needs the old package value, so it comes before the assignment below.
        if (!c.parent || c.parent == static_cast<CodeUnit*>(c.package))
            c.parent = package;
        c.package = package;
        // Both member tables are linked to the global member index here, once the parse has
        // succeeded; parsing alone does not do this.
        c.fields.setParent(&getGlobalMemberIndex());
        c.methods.setParent(&getGlobalMemberIndex());
    }
    return result;
}
