/*
 * Builds the About box in code and serves its two actions on top of one block of text. The
 * constructor gathers the system information once into a member string, shows a copy of it in a
 * read-only box, and wires the buttons. Copying puts that stored string on the clipboard, so it
 * matches the moment the dialog was opened. Exporting does not use the string: it reads the
 * program log whole, then writes it to a file the user picks, and reports a failed read or write
 * in a message box.
 */
#include "shell/DlgAboutBox.h"
#include "foundation/RegularFile.h"

#include "shell/CTarnGuiApp.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"

#include "foundation/FileUtils.h"
#include "foundation/Log.h"
#include "project/CGlobalSetting.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

namespace {

// Both addresses are decoded with fromLatin1 in the constructor, so they have to stay within
// Latin-1.
const char* const WebSite = "https://quendrail.org";
const char* const SupportSite = "https://quendrail.org/support";

QLabel* boldLabel(const QString& text, QWidget* parent)
{
    // The label belongs to its parent widget, so callers never delete it. The font is copied, made
    // bold and set back, which keeps the family and size of the parent's style.
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

QLabel* link(const QString& address, QWidget* parent)
{
    // Both %1 places take the same escaped address, once as the target and once as the visible
    // text. Escaping keeps a character such as & from being read as markup.
    auto* label = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(address.toHtmlEscaped()), parent);
    // Without this the label would only emit linkActivated, which nothing here handles, and a
    // click would do nothing.
    label->setOpenExternalLinks(true);
    return label;
}

// The program's banner, drawn rather than shipped as a picture.
QPixmap banner(int width)
{
    QPixmap picture(width, 60);
    QPainter p(&picture);
    QLinearGradient g(0, 0, width, 0);
    g.setColorAt(0, QColor(24, 78, 119));
    g.setColorAt(1, QColor(52, 160, 164));
    // A new pixmap has undefined content, so the gradient has to cover the whole rectangle before
    // the text is drawn over it.
    p.fillRect(picture.rect(), g);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPointSize(18);
    f.setBold(true);
    p.setFont(f);
    // Only the left edge moves, 14 pixels inwards; the text stays vertically centred over the full
    // height of 60.
    p.drawText(picture.rect().adjusted(14, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Quendrail"));
    return picture;
}

} // namespace

// The information text is built in the initialiser list, before any widget exists, because the box
// below is filled from it. Widgets created here get this dialog as parent and are freed with it.
DlgAboutBox::DlgAboutBox(const QString& jdkProfile, const QString& programFolder, QWidget* parent)
    : VemtoDialog(IDD, parent), m_info(GetSystemInformationText(jdkProfile, programFolder))
{
    setObjectName(QStringLiteral("DlgAboutBox"));
    setWindowTitle(QStringLiteral("About Quendrail"));
    auto* layout = new QVBoxLayout(this);
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("1267"));
    picture->setPixmap(banner(560));
    layout->addWidget(picture);
    layout->addWidget(boldLabel(LoadResourceString(StringIds::AppTitle), this));
    layout->addWidget(new QLabel(LoadResourceString(StringIds::AboutMakerText), this));
    layout->addWidget(new QLabel(LoadResourceString(StringIds::AboutMakerText2), this));
    auto* links = new QHBoxLayout;
    links->addWidget(new QLabel(QStringLiteral("WebSite:"), this));
    links->addWidget(link(QString::fromLatin1(WebSite), this));
    links->addSpacing(20);
    links->addWidget(new QLabel(QStringLiteral("Support:"), this));
    links->addWidget(link(QString::fromLatin1(SupportSite), this));
    links->addStretch();
    layout->addLayout(links);
    layout->addWidget(boldLabel(QStringLiteral("System Information:"), this));
    m_infoBox = new QPlainTextEdit(this);
    m_infoBox->setObjectName(QString::number(IDC_SYSTEM_INFO));
    m_infoBox->setReadOnly(true);
    // The report lines its values up with tabs, which works only when every character has the same
    // width.
    m_infoBox->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Qt measures tab stops in pixels, so eight columns are computed from the width of a space in
    // the box's own font: a 7-pixel space gives stops every 56 pixels. The font must be set first.
    m_infoBox->setTabStopDistance(QFontMetricsF(m_infoBox->font()).horizontalAdvance(QLatin1Char(' ')) * 8);
    // The replacement works on a temporary copy. The member keeps its "\r\n" line ends for the
    // clipboard, while the box gets plain "\n".
    m_infoBox->setPlainText(QString(m_info).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Each entry stays on one line, however long the PATH value is; the box scrolls sideways
    // instead.
    m_infoBox->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The stretch factor gives the box the extra height when the dialog grows.
    layout->addWidget(m_infoBox, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* exportButton = new QPushButton(QStringLiteral("Log Export"), this);
    exportButton->setObjectName(QString::number(IDC_LOG_EXPORT));
    auto* copy = new QPushButton(QStringLiteral("Co&py to Clipboard"), this);
    copy->setObjectName(QString::number(IDC_COPY));
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("2"));
    buttons->addWidget(exportButton);
    buttons->addWidget(copy);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    // The lambda drops the bool result, since the method has already told the user about any
    // failure.
    connect(exportButton, &QPushButton::clicked, this, [this] { OnLogExport(); });
    connect(copy, &QPushButton::clicked, this, &DlgAboutBox::OnCopyToClipboard);
    connect(close, &QPushButton::clicked, this, &DlgAboutBox::reject);
    SetDefaultButton(this, close);
    resize(600, 440);
}

QString DlgAboutBox::GetOsDisplayName()
{
    // The architecture is that of the running machine, which can differ from the one the program
    // was built for.
    return QSysInfo::prettyProductName() + QStringLiteral(", ") + QSysInfo::kernelType() + QLatin1Char(' ')
           + QSysInfo::kernelVersion() + QStringLiteral(", ") + QSysInfo::currentCpuArchitecture();
}

QString DlgAboutBox::GetSystemInformationText(const QString& jdkProfile, const QString& programFolder)
{
    // A trailing slash is added to a folder that lacks one: "/opt/app" becomes "/opt/app/". An
    // empty folder stays empty, as a lone slash would name the root.
    QString folder = programFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QString crlf = QStringLiteral("\r\n");
    // The number of tabs after each label makes up for the label's length, so a longer label text
    // may need fewer tabs to keep the column straight. Unset environment variables give an empty
    // value, and their line remains.
    return LoadResourceString(StringIds::AboutBuild) + QStringLiteral(":\t\t\t") + QString::fromLatin1(CTarnGuiApp::VersionText) + crlf
           + LoadResourceString(StringIds::AboutOs) + QStringLiteral("\t\t\t") + GetOsDisplayName() + crlf
           + LoadResourceString(StringIds::AboutDefaultJdk) + QStringLiteral("\t") + jdkProfile + crlf
           + LoadResourceString(StringIds::AboutJavaHome) + QStringLiteral("\t\t") + qEnvironmentVariable("JAVA_HOME") + crlf
           + LoadResourceString(StringIds::AboutEnvironmentPath) + QStringLiteral("\t") + qEnvironmentVariable("PATH") + crlf
           + LoadResourceString(StringIds::AboutInstallationPath) + QStringLiteral("\t") + folder + crlf
           + LoadResourceString(StringIds::AboutSystemLocale) + QStringLiteral("\t\t")
           + QLocale::languageToString(QLocale::system().language());
}

void DlgAboutBox::OnCopyToClipboard()
{
    QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard) {
        PromptService::messageBox(LoadResourceString(StringIds::ClipboardError), PromptService::MB_OK | PromptService::MB_ICONERROR);
        return;
    }
    clipboard->setText(m_info);
}

bool DlgAboutBox::OnLogExport()
{
    // The settings object is asked only if it already exists; otherwise the file dialog gets an
    // empty start folder.
    const QString folder = CGlobalSetting::hasInstance() ? CGlobalSetting::getInstance()->getDefaultPath() : QString();
    QString target = PromptService::saveFileName(folder, QStringLiteral("Log Files (*.log)|*.log||"));
    // An empty name means no file was chosen, so the method ends without a message.
    if (target.isEmpty())
        return false;
    // "trace" becomes "trace.log", while "trace.txt" keeps its own suffix.
    if (QFileInfo(target).suffix().isEmpty())
        target += QStringLiteral(".log");
    // The log is read where it lives now (it may have moved to the per-user folder); a file
    // at the target is replaced only once the copy is whole.
    // A log that cannot be read exports nothing: the chosen file is left as it was.
    QString reason;
    QString readError;
    const std::optional<QByteArray> read = RegularFile::readWhole(LogFilePath(), &readError);
    // This tests whether a result is present, not its size: an empty log that was read
    // successfully is still exported as an empty file.
    if (!read) {
        PromptService::messageBox(FormatText(QStringLiteral("Error: Cannot read the log file %1\n%2\n%3 is left as it was."),
                                             QStringList{ LogFilePath(), readError, target }),
                                  PromptService::MB_OK | PromptService::MB_ICONERROR);
        return false;
    }
    // The write starts only after the log is fully in memory, and reason carries the cause of a
    // failure into the message below.
    if (writeFileAtomically(target, *read, &reason))
        return true;
    PromptService::messageBox(LoadResourceString(StringIds::CannotCreateLogFile) + QLatin1Char('\n') + reason,
                              PromptService::MB_OK | PromptService::MB_ICONERROR);
    return false;
}
