#pragma once

#include "editors/BuildOutputTarget.h"

class CTarnGuiApp;

// The Java editor's commands write to the main frame's build output pane and compile with
// its default JDK profile.
class ShellBuildOutput : public BuildOutputTarget
{
public:
    explicit ShellBuildOutput(CTarnGuiApp& app) : m_app(app) {}

    const AdmCompiler* currentJdk() const override;
    void showBuildOutput() override;
    void appendBuildOutput(const QString& line) override;
    bool runBuildCommand(const QString& commandLine) override;

private:
    CTarnGuiApp& m_app;
};
