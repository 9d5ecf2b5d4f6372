#pragma once

// The source-file object of an ".html" or ".htm" file: the page's tags go into its element
// index, its scripts and event attributes (with the scripts it includes) into its JavaScript
// unit, and its syntax errors into its error list; its check reports unclosed and unmatched
// tags and unknown attributes.

#include "webmodel/PageSource.h"

class HtmlSource : public PageSource
{
public:
    HtmlSource(PackageOwner* packageManager, SourceFileBinding* projectFile, const PackageInfoRef& package);
    ~HtmlSource() override;

    void parse(const SourceParseInput& input) override;
};
