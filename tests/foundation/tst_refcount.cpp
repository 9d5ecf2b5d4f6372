// ANTLR's own counted reference is included on purpose: ours must live beside it.
#include <antlr/RefCount.hpp>

#include "foundation/Object.h"
#include "foundation/RefArray.h"
#include "foundation/RefCount.h"
#include "foundation/RefVector.h"
#include "foundation/StringArray.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

using antlr_improved::RefCount;

namespace {

// Records every destruction, so a test can see an object die exactly once.
std::map<int, int>& destroyed()
{
    // The map has no lock. The threaded tests let the last reference go on the main thread, so
    // destructors write here from one thread only.
    static std::map<int, int> counts;
    return counts;
}

class Symbol : public Object
{
public:
    explicit Symbol(int id) : id(id) {}
    // A copy has the same id as its original, so both deaths are added to one entry.
    ~Symbol() override { ++destroyed()[id]; }
    int id;
};

class Package : public Symbol
{
public:
    using Symbol::Symbol;
};

class Klass : public Symbol
{
public:
    using Symbol::Symbol;
};

// A counted object that holds a reference to another: releasing it releases the other.
class Holder : public Symbol
{
public:
    Holder(int id, RefCount<Symbol> inner) : Symbol(id), inner(std::move(inner)) {}
    RefCount<Symbol> inner;
};

class RefCountTest : public ::testing::Test
{
protected:
    // The map outlives each test, so it is emptied before the next one starts counting.
    void SetUp() override { destroyed().clear(); }
    // An id not yet recorded is inserted with 0, so asking about a living object is fine.
    int deaths(int id) { return destroyed()[id]; }
};

TEST_F(RefCountTest, NullReferenceStaysNullThroughCopyAssignAndRelease)
{
    RefCount<Symbol> a(static_cast<Symbol*>(nullptr));
    EXPECT_TRUE(a.isNull());
    EXPECT_EQ(a.useCount(), 0);
    RefCount<Symbol> b(a);
    RefCount<Symbol> c;
    c = a;
    c = static_cast<Symbol*>(nullptr);
    EXPECT_EQ(b.get(), nullptr);
    EXPECT_EQ(c.get(), nullptr);
    EXPECT_EQ(a.useCount() + b.useCount() + c.useCount(), 0);
}

TEST_F(RefCountTest, TwoReferencesFromOneRawPointerShareOneNode)
{
    Symbol* raw = new Symbol(1);
    // A new object has no count node; the first reference made from it creates one.
    EXPECT_EQ(raw->ref, nullptr);
    {
        RefCount<Symbol> first(raw);
        ASSERT_NE(raw->ref, nullptr);
        // The second reference finds the node through the object's ref pointer. With a node of its
        // own, each would reach zero and the object would be deleted twice.
        RefCount<Symbol> second(raw);
        EXPECT_EQ(first.useCount(), 2);
        EXPECT_EQ(second.useCount(), 2);
        EXPECT_EQ(raw->ref->count, 2);
    }
    EXPECT_EQ(deaths(1), 1);
}

TEST_F(RefCountTest, SelfAssignmentKeepsObjectAndCount)
{
    RefCount<Symbol> a(new Symbol(2));
    RefCount<Symbol>& alias = a;
    // Both sides are the same reference with a count of 1. Releasing the old value before counting
    // the new one would drop it to 0 and delete the object being assigned.
    a = alias;
    EXPECT_EQ(a.useCount(), 1);
    EXPECT_EQ(deaths(2), 0);
    a = a.get(); // through the raw pointer too
    EXPECT_EQ(a.useCount(), 1);
    EXPECT_EQ(deaths(2), 0);
    EXPECT_EQ(a->id, 2);
}

TEST_F(RefCountTest, AssignmentReleasesThePreviousObject)
{
    RefCount<Symbol> a(new Symbol(3));
    RefCount<Symbol> b(new Symbol(4));
    a = b;
    EXPECT_EQ(deaths(3), 1);
    EXPECT_EQ(b.useCount(), 2);
    // Symbol 4 loses the reference held by a, so b is alone again.
    a = new Symbol(5);
    EXPECT_EQ(b.useCount(), 1);
    a = nullptr;
    EXPECT_EQ(deaths(5), 1);
    EXPECT_EQ(deaths(4), 0);
}

TEST_F(RefCountTest, AssigningTheOnlyReferenceHeldInsideTheReleasedObject)
{
    // The source is counted before the old object dies, so it survives its holder.
    RefCount<Holder> holder(new Holder(6, RefCount<Symbol>(new Symbol(7))));
    RefCount<Symbol> h(holder);
    holder = nullptr;
    // h is the last reference to Holder 6, so this assignment destroys the object that contains
    // its own right-hand side. The count of Symbol 7 goes from 1 to 2, then back to 1 when the
    // holder's member is destroyed.
    h = static_cast<Holder*>(h.get())->inner;
    EXPECT_EQ(deaths(6), 1);
    EXPECT_EQ(deaths(7), 0);
    EXPECT_EQ(h->id, 7);
    EXPECT_EQ(h.useCount(), 1);
}

// The life of one object: a base conversion, a second raw reference, a failed
// downcast, then the release of all three.
TEST_F(RefCountTest, BaseConversionAndFailedDowncastLeaveTheRightCounts)
{
    Klass* raw = new Klass(8);
    RefCount<Klass> k1(raw);
    RefCount<Symbol> asSymbol(k1);
    EXPECT_EQ(k1.useCount(), 2);
    // Made from the raw pointer and not from k1, yet it must join the same node and raise the
    // count to 3.
    RefCount<Klass> k2(raw);
    EXPECT_EQ(k1.useCount(), 3);

    // Klass and Package are siblings below Symbol, so the cast fails. The result is null, and the
    // count of the source stays at 3.
    RefCount<Package> asPackage(asSymbol);
    EXPECT_TRUE(asPackage.isNull());
    EXPECT_EQ(k1.useCount(), 3);
    EXPECT_FALSE(asSymbol.isA<Package>());
    EXPECT_TRUE(asSymbol.isA<Klass>());
    EXPECT_TRUE(antlr_improved::instanceOf<Object>(asSymbol));

    RefCount<Klass> back(asSymbol);
    EXPECT_EQ(back.get(), raw);
    EXPECT_EQ(k1.useCount(), 4);

    // The references go in a mixed order, and the one made from the raw pointer is last. The
    // object must survive until then, whichever type each reference has.
    back = nullptr;
    k1 = nullptr;
    asSymbol = nullptr;
    EXPECT_EQ(deaths(8), 0);
    k2 = nullptr;
    EXPECT_EQ(deaths(8), 1);
}

TEST_F(RefCountTest, FailedDowncastAssignmentReleasesWhatTheTargetHeld)
{
    RefCount<Symbol> other(new Klass(9));
    RefCount<Package> target(new Package(10));
    // A failed cast still counts as an assignment: the target lets go of Package 10 and becomes
    // null, not keeping its old value.
    target = other;
    EXPECT_TRUE(target.isNull());
    EXPECT_EQ(deaths(10), 1);
    EXPECT_EQ(other.useCount(), 1);

    RefCount<Symbol> null;
    RefCount<Klass> fromNull(null);
    EXPECT_TRUE(fromNull.isNull());
}

TEST_F(RefCountTest, CopyOfAnObjectGetsItsOwnNode)
{
    RefCount<Symbol> original(new Symbol(11));
    // Copying the object must not copy its ref pointer, or the copy would share the original's
    // count and one of them would be freed at the wrong time.
    Symbol* copy = new Symbol(*original);
    EXPECT_EQ(copy->ref, nullptr);
    RefCount<Symbol> copied(copy);
    EXPECT_EQ(original.useCount(), 1);
    EXPECT_EQ(copied.useCount(), 1);
    copied = nullptr;
    // Original and copy both carry id 11, so a single death here is the copy's.
    EXPECT_EQ(deaths(11), 1);
    EXPECT_EQ(original->id, 11);
}

TEST_F(RefCountTest, LiveObjectCounterFollowsConstructionAndDestruction)
{
    // Compared with a starting value, because other objects may be alive already.
    const int before = antlr_improved::RefObject::liveObjects();
    {
        RefCount<Symbol> a(new Symbol(12));
        RefCount<Symbol> b(new Symbol(*a));
        EXPECT_EQ(antlr_improved::RefObject::liveObjects(), before + 2);
    }
    EXPECT_EQ(antlr_improved::RefObject::liveObjects(), before);
}

TEST_F(RefCountTest, VectorAddOfTemporaryLeavesOneReferenceInTheVector)
{
    RefVector<Symbol> v = RefVector<Symbol>::allocate();
    Symbol* raw = new Symbol(13);
    v.add(RefCount<Symbol>(raw));
    // The temporary is gone by now, which leaves the vector's own reference as the only one.
    EXPECT_EQ(raw->ref->count, 1);
    EXPECT_EQ(v.size(), 1);
    {
        RefCount<Symbol> got = v.get(0);
        EXPECT_EQ(got.get(), raw);
        EXPECT_EQ(got.useCount(), 2);
    }
    // An index past the end or below zero gives a null reference instead of an error.
    EXPECT_TRUE(v.get(1).isNull());
    EXPECT_TRUE(v.get(-1).isNull());
    v.release();
    EXPECT_EQ(deaths(13), 1);
}

TEST_F(RefCountTest, VectorCopiesShareOneVector)
{
    RefVector<Symbol> a = RefVector<Symbol>::allocate();
    // Copies the handle, not the elements: despite its name, snapshot sees each later change made
    // through a.
    RefVector<Symbol> snapshot = a;
    EXPECT_EQ(a.useCount(), 2);
    for (int id = 20; id < 25; ++id)
        a.add(RefCount<Symbol>(new Symbol(id)));
    EXPECT_EQ(snapshot.size(), 5);
    a.erase(1);
    // After erase(1) the ids are 20, 22, 23, 24. This call starts at index 2 and reaches past the
    // end, which is cut off, so 23 and 24 go and 20 and 22 remain.
    a.erase(2, 10);
    ASSERT_EQ(snapshot.size(), 2);
    EXPECT_EQ(snapshot.get(0)->id, 20);
    EXPECT_EQ(snapshot.get(1)->id, 22);
    EXPECT_EQ(deaths(21) + deaths(23) + deaths(24), 3);

    a.set(0, RefCount<Symbol>(new Symbol(26)));
    EXPECT_EQ(deaths(20), 1);

    RefVector<Symbol> other = RefVector<Symbol>::allocate();
    other = a; // the vector held before is dropped, the shared one counted
    // The three handles are a, snapshot and other.
    EXPECT_EQ(a.useCount(), 3);
    a.release();
    other.release();
    EXPECT_EQ(deaths(22), 0);
    // Only snapshot still holds the vector, so emptying it releases the last references to 22 and
    // 26.
    snapshot.removeAll();
    EXPECT_EQ(deaths(22), 1);
    EXPECT_EQ(deaths(26), 1);
}

TEST_F(RefCountTest, ArrayReleaseReleasesEachElementOnceIncludingNullOnes)
{
    Symbol* shared = new Symbol(30);
    RefCount<Symbol> outside(shared);
    {
        RefArray<Symbol> arr(5);
        EXPECT_EQ(arr.length(), 5);
        for (const auto& e : arr)
            EXPECT_TRUE(e.isNull());
        *arr.at(0) = RefCount<Symbol>(new Symbol(31));
        arr[2] = outside;
        // Assigning the raw pointer joins the existing node. The count is then 3: outside, arr[2]
        // and arr[4].
        arr[4] = shared;
        EXPECT_EQ(outside.useCount(), 3);
        // A copied array handle raises the count of the array, not those of its elements. Symbol
        // 31 therefore dies once, when the second handle goes.
        RefArray<Symbol> copy = arr;
        EXPECT_EQ(arr.useCount(), 2);
    }
    EXPECT_EQ(deaths(31), 1);
    EXPECT_EQ(outside.useCount(), 1);
    EXPECT_EQ(deaths(30), 0);
}

TEST_F(RefCountTest, ArrayOfNegativeLengthThrowsIntCast)
{
    try {
        RefArray<Symbol> arr(-1);
        FAIL() << "no exception";
    } catch (const char* e) {
        EXPECT_STREQ(e, "int_cast() exception");
    }
    // 2 to the power of 40 does not fit into an int either, so it is refused before any such array
    // is made.
    EXPECT_THROW(RefArray<Symbol>(size_t(1) << 40), const char*);
    RefArray<Symbol> empty(0);
    EXPECT_EQ(empty.length(), 0);
    // An array of length 0 is a real array and differs from a null one.
    EXPECT_FALSE(empty.isNull());
}

TEST_F(RefCountTest, StringArrayStartsNullAndSharesItsElements)
{
    StringArray names(3);
    for (int i = 0; i < names.length(); ++i)
        EXPECT_TRUE(names[i].isNull());
    StringArray view = names;
    names[1] = String("java.lang.Runnable");
    EXPECT_EQ(view[1].toCString(), QStringLiteral("java.lang.Runnable"));
    EXPECT_EQ(view.useCount(), 2);
    // Only this handle is dropped; the strings stay alive through view.
    names.release();
    EXPECT_EQ(view.useCount(), 1);
    EXPECT_EQ(view[1].toCString(), QStringLiteral("java.lang.Runnable"));
}

// Two threads that start together, each running body(its index).
template <class Body>
void onTwoThreads(Body body)
{
    std::atomic<int> ready{0};
    auto run = [&](int index) {
        ready.fetch_add(1);
        // Each thread spins until both have arrived, so the bodies really overlap instead of
        // running one after the other.
        while (ready.load() < 2) {
        }
        body(index);
    };
    std::thread first(run, 0);
    std::thread second(run, 1);
    // Both joins must come before the return, as the threads use ready, run and body by reference.
    first.join();
    second.join();
}

// A loader copies a package's reference while a list task on another thread drops its own
// copies: no count is lost and the object lives until its last reference goes.
TEST_F(RefCountTest, CopiesAndReleasesOnTwoThreadsKeepTheCount)
{
    RefCount<Symbol> shared(new Symbol(60));
    onTwoThreads([&shared](int) {
        // Each thread fills its own vector, so the reference count is the only thing they contend
        // for: 300 rounds of 1000 copies and releases per thread.
        std::vector<RefCount<Symbol>> held;
        held.reserve(1000);
        for (int round = 0; round < 300; ++round) {
            for (int i = 0; i < 1000; ++i)
                held.push_back(shared);
            held.clear();
        }
    });
    // The reference of this test is the only one left. A lost increment or decrement would show as
    // another number or as an early death.
    EXPECT_EQ(shared.useCount(), 1);
    EXPECT_EQ(deaths(60), 0);
    shared = nullptr;
    EXPECT_EQ(deaths(60), 1);
}

// The first references to fresh objects made from their raw pointers on two threads at once
// join one node per object (two nodes would delete the object twice).
TEST_F(RefCountTest, FirstReferencesFromRawPointersOnTwoThreadsShareOneNode)
{
    constexpr int Count = 20000;
    std::vector<Symbol*> raw;
    // All objects share one id, so a single entry adds up their deaths.
    for (int i = 0; i < Count; ++i)
        raw.push_back(new Symbol(1000));
    std::vector<RefCount<Symbol>> made[2];
    onTwoThreads([&](int index) {
        made[index].reserve(Count);
        // Both threads walk the objects in the same order, which makes them likely to meet at an
        // object that has no node yet.
        for (Symbol* object : raw)
            made[index].emplace_back(object);
    });
    int shared = 0;
    // The comparison adds 1 for each object whose two references both see a count of 2. Separate
    // nodes would show 1 each.
    for (int i = 0; i < Count; ++i)
        shared += made[0][size_t(i)].useCount() == 2 && made[1][size_t(i)].useCount() == 2;
    EXPECT_EQ(shared, Count);
    made[0].clear();
    // Clearing the first vector only lowers each count from 2 to 1; the second clear below deletes
    // each object exactly once.
    EXPECT_EQ(deaths(1000), 0);
    made[1].clear();
    EXPECT_EQ(deaths(1000), Count);
}

TEST_F(RefCountTest, LivesBesideAntlrsOwnCountedReference)
{
    // The other type counts a plain int, whereas ours holds objects derived from Object. Both
    // names are usable here because they live in different namespaces.
    antlr::RefCount<int> theirs(new int(3));
    RefCount<Symbol> ours(new Symbol(40));
    EXPECT_EQ(*theirs, 3);
    EXPECT_EQ(ours->id, 40);
}

} // namespace
