#pragma once

#include <QString>

class AdmCompiler;

// What the Java editor's commands need of the build output pane and the JDK profile: the
// pane shown, lines written to it, a command line run in it. The shell fills it; without
// it (tools, tests of other parts) the commands have nowhere to report and run nothing.
class BuildOutputTarget
{
public:
    virtual ~BuildOutputTarget() = default;
    // The current JDK profile; null when none is set up.
    virtual const AdmCompiler* currentJdk() const = 0;
    virtual void showBuildOutput() = 0;
    // One line in the pane's success colour.
    virtual void appendBuildOutput(const QString& line) = 0;
    // Starts the command line in the pane; false when it could not start.
    virtual bool runBuildCommand(const QString& commandLine) = 0;
};
