#pragma once

// The source-file object of a ".js" file: parses the text with the ES3 parser and walks it into
// a new JavaScript model, which replaces the previous one for completion, the outline and the
// pages that include the file.

#include "webmodel/JsFileUnit.h"

#include "analysis/SourceFileInfo.h"

#include <functional>

class JsSource : public SourceFileInfo
{
public:
    JsSource(PackageOwner* packageManager, SourceFileBinding* projectFile, const PackageInfoRef& package);
    ~JsSource() override;

    // A new reference to the unit of the last finished walk (none before the first), taken
    // under the code model's write lock.
    JsFileUnitRef getJsFileUnit() override;
    void parse(const SourceParseInput& input) override;

    // Tests: called between two top-level statements of the walk (a stop request of the
    // background job is honoured there).
    void setWalkStepHook(std::function<void()> hook) { walkStepHook = std::move(hook); }

private:
    void run(const std::string& bytes, const std::string& path, const SourceParseInput& input);

    JsFileUnitRef jsFileUnit;
    std::function<void()> walkStepHook;
};
