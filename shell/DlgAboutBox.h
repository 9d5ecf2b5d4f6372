#pragma once

#include "shell/kit/VemtoDialog.h"

#include "resources/ResourceIds.h"

class QPlainTextEdit;

// "About Quendrail": the program's title, the maker's texts and links, the system
// information (copied to the clipboard on request) and the export of the program log.
class DlgAboutBox : public VemtoDialog
{
    Q_OBJECT
public:
    enum { IDD = DialogIds::AboutBox, IDC_SYSTEM_INFO = ControlIds::AboutSystemInfo, IDC_COPY = ControlIds::AboutCopy,
           IDC_LOG_EXPORT = ControlIds::AboutLogExport };

    // jdkProfile: the name of the default JDK profile (empty when none).
    DlgAboutBox(const QString& jdkProfile, const QString& programFolder, QWidget* parent = nullptr);

    QString systemInformation() const { return m_info; }
    QPlainTextEdit* informationBox() const { return m_infoBox; }

    // Seven lines of labels and values; lines end with "\r\n", the last has none.
    static QString GetSystemInformationText(const QString& jdkProfile, const QString& programFolder);
    static QString GetOsDisplayName();

    void OnCopyToClipboard();
    // Asks where to, then copies the program log there; false when nothing was written.
    bool OnLogExport();

private:
    QString m_info;
    QPlainTextEdit* m_infoBox;
};
