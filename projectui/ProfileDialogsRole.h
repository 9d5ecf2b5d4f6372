#pragma once

class AdmLibrary;
class QWidget;

// The profile dialogs that the project pages open from their buttons; the shell hands in
// the implementation. Without one the buttons stay disabled.
class ProfileDialogsRole
{
public:
    virtual ~ProfileDialogsRole() = default;
    // The JDK Profiles list, modally.
    virtual void runJdkProfiles(QWidget* parent) = 0;
    // The library chosen in the library selection box; none when nothing was chosen.
    virtual AdmLibrary* selectLibrary(QWidget* parent) = 0;
    // The Server Monitor with the server profiles, modally.
    virtual void runServerMonitor(QWidget* parent) { (void)parent; }
};
