#pragma once

#include "project/CodeModelFactory.h"

class ParseNotificationSink;

// The code model behind the project model: one package manager per project, the JDK's
// class library as the boot class path.
class ShellCodeModel : public CodeModelFactory {
public:
    // parseNotices: where the parses of the projects' files announce themselves (may be null).
    explicit ShellCodeModel(ParseNotificationSink* parseNotices = nullptr) : m_parseNotices(parseNotices) {}

    std::unique_ptr<ProjectPackageManager> createPackageManager(AdmProject& project) override;
    void switchCodeModelJdk(AdmCompiler* jdk, bool webProject) override;

private:
    ParseNotificationSink* m_parseNotices;
};
