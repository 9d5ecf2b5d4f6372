/*
 * Builds the source object of a script or page: the kind selects a maker function, and one
 * AdmJavaSource receives it with the code model and notification sink of the project's binding, so
 * the three kinds differ only in the maker.
 */
#include "assist/ScriptSourceObjects.h"

#include "project/AdmFile.h"
#include "project/AdmJavaSource.h"
#include "project/AdmPackageManagerBinding.h"
#include "project/AdmProject.h"
#include "webmodel/HtmlSource.h"
#include "webmodel/JsSource.h"
#include "webmodel/JspSource.h"

namespace {

template <class Source>
SourceFileInfo* makeInfo(PackageOwner* manager, SourceFileBinding* projectFile, const PackageInfoRef& package)
{
    return new Source(manager, projectFile, package);
}

} // namespace

std::shared_ptr<ProjectSourceObject> makeWebSourceObject(AdmFile& file, ProjectSourceObject::Kind kind, ScriptFetcher* fetcher)
{
    AdmJavaSource::SourceInfoMaker make = nullptr;
    switch (kind) {
    case ProjectSourceObject::JavaScript:
        make = &makeInfo<JsSource>;
        break;
    case ProjectSourceObject::Html:
        make = &makeInfo<HtmlSource>;
        break;
    case ProjectSourceObject::Jsp:
        make = &makeInfo<JspSource>;
        break;
    default:
        return nullptr;
    }
    AdmProject* project = file.getProject();
    // A missing project passes a null pointer to the cast, which gives null again, so it leaves by
    // the same exit as a package manager of another type.
    auto* binding = dynamic_cast<AdmPackageManagerBinding*>(project ? project->packageManager() : nullptr);
    if (!binding)
        return nullptr;
    auto source = std::make_shared<AdmJavaSource>(file, binding->codeModel(), binding->parseNotificationSink(), make, kind);
    if (auto* page = dynamic_cast<PageSource*>(&source->info()))
        page->setScriptFetcher(fetcher);
    return source;
}
