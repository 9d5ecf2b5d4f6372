#pragma once

#include "refactor/ReferenceSearch.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// One reference found: the source file and the 1-based place of the node.
struct ReferenceLocation
{
    QString file;
    int line = 0;
    int column = 0;
};

// A written reference: its place and the text of its line.
struct ReferenceHit
{
    ReferenceLocation location;
    QString text;
};

// Shows how far a long reference search is (the user interface implements it).
class ReferenceProgress
{
public:
    virtual void show(const QString& title) = 0;
    virtual void setPercent(int percent) = 0;
    virtual void close() = 0;

protected:
    ~ReferenceProgress() = default;
};

// The collection, order and reading of the references that find all references writes.
namespace ReferenceLocations {

constexpr int64_t ProgressDelayMs = 1500; // no progress dialog for shorter searches
constexpr int64_t ProgressStepMs = 500;   // at most one update per step
inline const QString ProgressTitle = QStringLiteral("Find All Reference Progress Bar");

using Clock = std::function<int64_t()>; // milliseconds
// The lines of a file (from its open editor document or from disk); none when it cannot be read.
using LineSource = std::function<std::optional<std::vector<std::string>>(const QString& path)>;

// The place of every match of a started search, with the progress rule; the caller holds the
// code-model lock.
std::vector<ReferenceLocation> collect(ReferenceSearch& search, ReferenceProgress* progress, const Clock& clock);
// By path without regard to case, then line, then column.
void sortLocations(std::vector<ReferenceLocation>& locations);
// The written hits: each file read once per change of its exact path; a location whose line
// is empty or cannot be read is left out.
std::vector<ReferenceHit> readHits(const std::vector<ReferenceLocation>& locations, const LineSource& source);
// The lines of a file on disk, UTF-8, without line ends.
std::optional<std::vector<std::string>> readFileLines(const QString& path);
// The header text: the qualified name of the symbol (of the class for a constructor).
QString symbolTitle(const LSymbolRef& symbol);

} // namespace ReferenceLocations
