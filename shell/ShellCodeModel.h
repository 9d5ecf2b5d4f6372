#pragma once

#include "project/CodeModelFactory.h"

#include <functional>

class ParseNotificationSink;
class ScriptFetcher;

// The code model behind the project model: one package manager per project, the JDK's
// class library as the boot class path.
class ShellCodeModel : public CodeModelFactory {
public:
    // parseNotices: where the parses of the projects' files announce themselves (may be null).
    explicit ShellCodeModel(ParseNotificationSink* parseNotices = nullptr) : m_parseNotices(parseNotices) {}

    std::unique_ptr<ProjectPackageManager> createPackageManager(AdmProject& project) override;
    // Script, HTML and JSP files get their source-file objects (in the project's code model).
    std::shared_ptr<ProjectSourceObject> createSourceObject(AdmFile& file, ProjectSourceObject::Kind kind) override;
    void switchCodeModelJdk(AdmCompiler* jdk, bool webProject) override;
    // Detaches (false) and re-attaches (true) the main frame's queue of model changes around
    // a switch, so that the switch's changes never reach the views.
    void setDeltaQueueSwitch(std::function<void(bool)> enable) { m_deltaQueueSwitch = std::move(enable); }
    // Where the pages' remote included scripts come from (none: nothing is fetched).
    void setScriptFetcher(ScriptFetcher* fetcher) { m_scriptFetcher = fetcher; }

private:
    ParseNotificationSink* m_parseNotices;
    std::function<void(bool)> m_deltaQueueSwitch;
    ScriptFetcher* m_scriptFetcher = nullptr;
};
