#pragma once

#include "project/CodeModelFactory.h"

#include <functional>

class ParseNotificationSink;

// The code model behind the project model: one package manager per project, the JDK's
// class library as the boot class path.
class ShellCodeModel : public CodeModelFactory {
public:
    // parseNotices: where the parses of the projects' files announce themselves (may be null).
    explicit ShellCodeModel(ParseNotificationSink* parseNotices = nullptr) : m_parseNotices(parseNotices) {}

    std::unique_ptr<ProjectPackageManager> createPackageManager(AdmProject& project) override;
    // Script files get their JavaScript source-file object (in the project's code model).
    std::shared_ptr<ProjectSourceObject> createSourceObject(AdmFile& file, ProjectSourceObject::Kind kind) override;
    void switchCodeModelJdk(AdmCompiler* jdk, bool webProject) override;
    // Detaches (false) and re-attaches (true) the main frame's queue of model changes around
    // a switch, so that the switch's changes never reach the views.
    void setDeltaQueueSwitch(std::function<void(bool)> enable) { m_deltaQueueSwitch = std::move(enable); }

private:
    ParseNotificationSink* m_parseNotices;
    std::function<void(bool)> m_deltaQueueSwitch;
};
