/*
 * Checks the text form, cloning and throwing rules of Object and its exception classes. Small
 * local subclasses give the tests a nested class name to look for and one class with a working
 * clone. Exceptions travel as heap pointers here, so each handler that catches one also takes
 * ownership of it, by unique_ptr or by a counted reference. A string that was never initialised
 * takes another route and surfaces as a plain C string.
 */
#include "foundation/Error.h"
#include "foundation/Exception.h"
#include "foundation/Object.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <memory>

using antlr_improved::RefCount;

namespace {

class PlainObject : public Object
{
};

namespace model {
class CodeUnit : public PlainObject
{
};
} // namespace model

// A class that can be cloned.
class Point : public Object
{
public:
    explicit Point(int x) : x(x) {}
    RefCount<Object> clone() const override { return RefCount<Object>(new Point(*this)); }
    int x;
};

TEST(ObjectTest, ToStringNamesTheDynamicTypeAndAddress)
{
    RefCount<Object> unit(new model::CodeUnit);
    const QString text = unit->toString().toCString();
    // The address is padded to two hex digits per pointer byte, so a 64-bit build expects exactly
    // 16 upper-case digits between the angle brackets.
    const QRegularExpression form(QStringLiteral("^(.+)<([0-9A-F]{%1})>$").arg(2 * sizeof(void*)));
    const auto m = form.match(text);
    ASSERT_TRUE(m.hasMatch()) << text.toStdString();
    EXPECT_TRUE(m.captured(1).endsWith(QStringLiteral("model::CodeUnit"))) << text.toStdString();
    EXPECT_EQ(m.captured(2).toULongLong(nullptr, 16), reinterpret_cast<quintptr>(unit.get()));
    EXPECT_FALSE(unit->toString().isNull());
}

TEST(ObjectTest, DefaultCloneThrowsAnExceptionPointerNamingTheClass)
{
    RefCount<Object> unit(new model::CodeUnit);
    try {
        (void)unit->clone();
        FAIL() << "clone did not throw";
    } catch (Exception* e) {
        // The exception was thrown by pointer, so the handler must delete it; unique_ptr does so
        // even if an assertion leaves early.
        std::unique_ptr<Exception> owned(e);
        const QString message = e->getMessage().toCString();
        EXPECT_TRUE(message.startsWith(QStringLiteral("clone not support for class "))) << message.toStdString();
        EXPECT_TRUE(message.endsWith(QStringLiteral("model::CodeUnit"))) << message.toStdString();
        EXPECT_TRUE(e->toString().toCString().startsWith(QStringLiteral("Exception<")));
    }
}

TEST(ObjectTest, OverriddenCloneMakesAnIndependentObject)
{
    RefCount<Point> p(new Point(3));
    // clone returns a reference to the base class, and this conversion casts it down to Point. The
    // temporary is gone after this line, which is why the copy's count is 1 below.
    RefCount<Point> copy(p->clone());
    ASSERT_FALSE(copy.isNull());
    EXPECT_NE(copy.get(), p.get());
    EXPECT_EQ(copy->x, 3);
    EXPECT_EQ(p.useCount(), 1);
    EXPECT_EQ(copy.useCount(), 1);
}

TEST(ObjectTest, ExceptionsFromANullStringThrowTheCString)
{
    try {
        Exception e{String()};
        FAIL() << "constructed from an uninitialised String";
    } catch (const char* text) {
        EXPECT_STREQ(text, "Error: accessing uninitialized String");
    }
    EXPECT_THROW(Error{String()}, const char*);
    // A null String that carries a text is accepted, and kept null.
    Error withNull(String::sharedNull());
    EXPECT_TRUE(withNull.getMessage().isNull());
}

TEST(ObjectTest, ThrownByPointerAndCaughtByBaseClass)
{
    int caught = 0;
    for (int kind = 0; kind < 2; ++kind) {
        try {
            if (kind == 0)
                throw new Exception(String("bad constant"));
            throw new Error(String("wrong entry"));
        } catch (Throwable* t) {
            std::unique_ptr<Throwable> owned(t);
            ++caught;
            // Ownership moves from the unique_ptr to a counted reference, which deletes the object
            // at the end of this statement. Without release() both would delete it.
            EXPECT_EQ(RefCount<Object>(owned.release())->toString().toCString().startsWith(
                          kind == 0 ? QStringLiteral("Exception<") : QStringLiteral("Error<")),
                      true);
        }
    }
    EXPECT_EQ(caught, 2);
}

} // namespace
