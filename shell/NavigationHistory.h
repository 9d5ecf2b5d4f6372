#pragma once

#include <QString>

#include <list>
#include <optional>

// The program-wide history of places the caret left for a jump (go to definition, a search
// result, a debugger stop): Back and Forward walk it. Oldest first; the current entry is the
// one the last Back or Forward went to, none while the user is not walking the history.
class NavigationHistory
{
public:
    struct Place
    {
        QString path;
        int line = 0;   // 0-based
        int column = 0; // the caret's column on its line
    };

    // What the history needs of the frame.
    class Places
    {
    public:
        // The active editor's place with the given line (-1: the caret's); none without an
        // active editor of a project or plain file.
        virtual std::optional<Place> activePlace(int line) = 0;
        virtual bool fileExists(const QString& path) = 0;
        // Activates the file's editor (else opens it) and puts the caret on the place.
        virtual bool openAt(const Place& place) = 0;
        // "Error: %1 not found." as an error message.
        virtual void reportMissing(const QString& path) = 0;

    protected:
        ~Places() = default;
    };

    explicit NavigationHistory(Places& places) : places(places) {}

    void addNavigationPoint(int line);
    // False only when a dead entry was met.
    bool navigateBack(int steps, bool report);
    bool navigateForward(int steps, bool report);
    void clear();

    int size() const { return int(entries.size()); }
    const std::list<Place>& history() const { return entries; }
    // The index of the current entry; -1 when none.
    int currentIndex() const;

private:
    using Entry = std::list<Place>::iterator;
    bool goTo(Entry entry, bool report);

    Places& places;
    std::list<Place> entries;
    std::optional<Entry> current;
};
