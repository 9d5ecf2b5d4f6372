/*
 * Reads the signature strings of class files with a cursor, position, that moves forward over one
 * text. Each public parsing function makes its own reader, so calls share no state, and a null
 * signature is read as empty text. The read functions build JavaType values recursively, while the
 * skip functions walk over the same grammar without building anything. A step that succeeds leaves
 * position just behind what it consumed; one that fails returns false, and the public function
 * then gives NoType or an empty list, not a partial result.
 */
#include "codemodel/GenericSignature.h"

#include "codemodel/ClassFileRecords.h"
#include "codemodel/CommonInfo.h"
#include "codemodel/TypeArgument.h"

JavaType GenericSignature::fieldType(const String& signature)
{
    GenericSignature reader(signature.isNull() ? QString() : signature.toCString());
    JavaType type;
    return reader.readType(type) ? type : JavaType(JavaType::NoType);
}

// In "<T:Ljava/lang/Object;>(TT;I)TT;" the type parameters and both parameter types are skipped,
// then the class type T is read as the result. Text behind the result, such as thrown types, is
// not looked at.
JavaType GenericSignature::methodResultType(const String& signature)
{
    GenericSignature reader(signature.isNull() ? QString() : signature.toCString());
    if (reader.at('<') && !reader.skipTypeParameters(nullptr))
        return JavaType(JavaType::NoType);
    if (!reader.at('('))
        return JavaType(JavaType::NoType);
    ++reader.position;
    // At the end of the text at() is false and skipType fails, so a list without its ')' ends as
    // malformed instead of looping.
    while (!reader.at(')'))
        if (!reader.skipType())
            return JavaType(JavaType::NoType);
    ++reader.position;
    // Void can stand only as a result, so it is tested here before the general type reader.
    if (reader.at('V'))
        return JavaType(JavaType::Void);
    JavaType result;
    return reader.readType(result) ? result : JavaType(JavaType::NoType);
}

std::vector<JavaType> GenericSignature::methodParameterTypes(const String& signature)
{
    std::vector<JavaType> parameters;
    GenericSignature reader(signature.isNull() ? QString() : signature.toCString());
    if (reader.at('<') && !reader.skipTypeParameters(nullptr))
        return {};
    if (!reader.at('('))
        return {};
    ++reader.position;
    while (!reader.at(')')) {
        JavaType type;
        if (!reader.readType(type))
            return {};
        parameters.push_back(type);
    }
    return parameters;
}

String GenericSignature::ofMethod(const CommonInfo& method)
{
    for (const auto& attribute : method.attributes) {
        // The cast gives null for attributes kept in another form, and these are passed over; the
        // first raw one named Signature decides.
        const auto* raw = dynamic_cast<const AttributeInfo*>(attribute.get());
        if (raw && !raw->name.isNull() && raw->name.toCString() == QLatin1String("Signature"))
            return String(QString::fromUtf8(reinterpret_cast<const char*>(raw->data.data()), qsizetype(raw->data.size())));
    }
    return String::sharedNull();
}

std::vector<String> GenericSignature::typeParameterNames(const String& signature)
{
    std::vector<String> names;
    GenericSignature reader(signature.isNull() ? QString() : signature.toCString());
    if (reader.at('<') && !reader.skipTypeParameters(&names))
        names.clear();
    return names;
}

std::vector<JavaType> GenericSignature::classSupertypes(const String& signature)
{
    std::vector<JavaType> supertypes;
    GenericSignature reader(signature.isNull() ? QString() : signature.toCString());
    if (reader.at('<') && !reader.skipTypeParameters(nullptr))
        return supertypes;
    while (reader.position < reader.text.size()) {
        JavaType type;
        // Supertypes must be class types, so another start character drops the whole list.
        // "Ljava/lang/Object;Ljava/lang/Runnable;" gives two entries, the superclass first.
        if (!reader.at('L') || !reader.readType(type))
            return {};
        supertypes.push_back(type);
    }
    return supertypes;
}

// Expects position on the '<', which the callers have tested.
// "<K:Ljava/lang/Object;V::Ljava/lang/Runnable;>" gives the names K and V and leaves position
// behind the '>'.
bool GenericSignature::skipTypeParameters(std::vector<String>* names)
{
    ++position; // '<'
    while (position < text.size() && !at('>')) {
        const int colon = int(text.indexOf(QLatin1Char(':'), position));
        // This covers both a missing colon (-1) and an empty name, where the colon stands at
        // position itself.
        if (colon <= position)
            return false;
        if (names)
            names->push_back(String(text.mid(position, colon - position)));
        position = colon;
        // The class bound may be empty ("T::Ljava/lang/Comparable;"); interface bounds follow.
        while (at(':')) {
            ++position;
            if (at(':') || at('>'))
                continue;
            if (!at('L') && !at('T') && !at('['))
                break;
            if (!skipType())
                return false;
        }
    }
    // The loop also ends when the text runs out, so the closing '>' has to be checked again.
    if (!at('>'))
        return false;
    ++position;
    return true;
}

bool GenericSignature::readType(JavaType& out)
{
    int dimensions = 0;
    while (at('[')) {
        ++dimensions;
        ++position;
    }
    if (position >= text.size())
        return false;
    const QChar c = text[position];
    if (c == QLatin1Char('L')) {
        if (!readClassType(out))
            return false;
    } else if (c == QLatin1Char('T')) {
        // A type variable such as "TK;" becomes the class type K, without the leading T and the
        // semicolon.
        const int end = int(text.indexOf(QLatin1Char(';'), position));
        if (end < 0)
            return false;
        out = JavaType(JavaType::ClassType);
        out.name = QualifiedName(String(text.mid(position + 1, end - position - 1)));
        position = end + 1;
    } else {
        const int kind = JavaType::kindOfDescriptorChar(c.unicode());
        if (kind >= JavaType::NoType)
            return false;
        out = JavaType(kind);
        ++position;
    }
    // Each branch above replaces the whole of out, so the dimensions counted first can be stored
    // only now: "[[I" gives Int with 2 dimensions.
    out.dimensions = dimensions;
    return true;
}

bool GenericSignature::skipType()
{
    while (at('['))
        ++position;
    if (position >= text.size())
        return false;
    const QChar c = text[position];
    if (c == QLatin1Char('L'))
        return skipClassType();
    if (c == QLatin1Char('T')) {
        const int end = int(text.indexOf(QLatin1Char(';'), position));
        if (end < 0)
            return false;
        position = end + 1;
        return true;
    }
    if (JavaType::kindOfDescriptorChar(c.unicode()) >= JavaType::NoType)
        return false;
    ++position;
    return true;
}

bool GenericSignature::skipClassType()
{
    // readClassType's walk; the erased name it then reads always ends in its ';'.
    ++position; // 'L'
    while (position < text.size() && !at(';')) {
        // After the arguments position stands on their '>', which the common step at the end of
        // the loop passes like an ordinary character.
        if (at('<')) {
            ++position;
            while (position < text.size() && !at('>')) {
                if (at('*')) {
                    ++position;
                    continue;
                }
                if (at('+') || at('-'))
                    ++position;
                if (!skipType())
                    return false;
            }
            if (!at('>'))
                return false;
        }
        ++position;
    }
    if (!at(';'))
        return false;
    ++position;
    return true;
}

// "Ljava/util/Map<TK;TV;>.Entry<TK;TV;>;" is erased to "Ljava/util/Map$Entry;", and the type keeps
// the arguments K and V of Entry, not those of Map.
bool GenericSignature::readClassType(JavaType& out)
{
    ++position; // 'L'
    // The erased descriptor ("L...;"), copied a run of characters at a time.
    QString erased;
    erased.reserve(64);
    erased += QLatin1Char('L');
    int run = position;
    // Each special character first flushes the run before it and then restarts run behind what it
    // consumed; otherwise the text of type arguments would end up in the erased name.
    const auto copyRun = [&] { erased += QStringView(text).mid(run, position - run); };
    JavaType arguments(JavaType::ClassType);
    while (position < text.size() && !at(';')) {
        const QChar c = text[position];
        if (c == QLatin1Char('<')) {
            copyRun();
            ++position;
            int index = 0;
            while (position < text.size() && !at('>'))
                if (!readTypeArgument(arguments, index++))
                    return false;
            if (!at('>'))
                return false;
            ++position;
            run = position;
        } else if (c == QLatin1Char('.')) {
            copyRun();
            erased += QLatin1Char('$');
            ++position;
            // A member type without arguments of its own is not its outer class's generic form.
            arguments = JavaType(JavaType::ClassType);
            run = position;
        } else {
            ++position;
        }
    }
    if (!at(';'))
        return false;
    copyRun();
    erased += QLatin1Char(';');
    ++position;
    // The name as the erased descriptor gives it, so both spell nested classes alike.
    int start = 0;
    // The arguments were collected in a separate type because out gets its name only here; they
    // are attached after the descriptor has been parsed.
    if (!JavaType::parseFieldDescriptor(int(erased.size()), start, out, String(erased)))
        return false;
    out.firstArgument = arguments.firstArgument;
    out.secondArgument = arguments.secondArgument;
    return true;
}

bool GenericSignature::readTypeArgument(JavaType& type, int index)
{
    // Three shapes are read: "*" is a wildcard without a bound, "+Ljava/lang/Number;" a wildcard
    // with the keyword extends and the bound Number, and text without a sign a plain type.
    antlr_improved::RefCount<TypeArgument> argument(new TypeArgument());
    if (at('*')) {
        ++position;
        argument->wildcard = String("?");
    } else {
        if (at('+') || at('-')) {
            argument->wildcard = String("?");
            argument->boundKeyword = String(at('+') ? "extends" : "super");
            ++position;
            if (!readType(argument->bound))
                return false;
        } else if (!readType(argument->type)) {
            return false;
        }
    }
    // A type holds two arguments; later ones are parsed all the same, because position must move
    // past them, and are then dropped.
    if (index == 0)
        type.firstArgument = argument;
    else if (index == 1)
        type.secondArgument = argument;
    return true;
}
