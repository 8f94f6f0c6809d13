/*
 * Starts the program: answers --help and --version before any display exists, then creates the
 * application, the office automation, settings, dialogs and document intakes, and hands them to
 * the main window by reference. The window's start-up check decides whether it shows at all; paths
 * from the command line are listed only once it is shown. All services are declared before the
 * window, so they are destroyed after it and its references stay valid.
 */
#include "doclistintakes.h"
#include "documentlistview.h"
#include "engine.h"
#include "form1.h"
#include "localfilesystem.h"
#include "officesuite.h"
#include "programfiles.h"
#include "qsettingsbackend.h"
#include "qtclipboard.h"
#include "qtdialogs.h"
#include "settingsstore.h"
#include "startuparguments.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QStandardPaths>

#include <cstdio>

namespace {

QString desktopFolder()
{
    // Empty when Qt knows no writable desktop location; otherwise native separators and a trailing
    // separator, e.g. "/home/u/Desktop" becomes "/home/u/Desktop/".
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (desktop.isEmpty())
        return {};
    return QDir::toNativeSeparators(desktop) + QDir::separator();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication::setApplicationName(QStringLiteral("folioquill"));
    QApplication::setApplicationVersion(QStringLiteral(FOLIOQUILL_VERSION));
    // --help and --version answer without a display. Anything else waits until Qt has
    // taken its own options (-platform, -style, ...) from the command line.
    QStringList rawArguments;
    for (int i = 0; i < argc; ++i)
        rawArguments.append(QString::fromLocal8Bit(argv[i]));
    // Only a zero status is acted on here; every other outcome is left for the second parse, after
    // Qt has removed its own options.
    const StartupArguments early = parseStartupArguments(rawArguments, QDir::currentPath());
    if (early.exitStatus == 0) {
        std::fputs(qPrintable(early.text), stdout);
        return 0;
    }

    QApplication application(argc, argv);
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.brindlecote.Folioquill"));

    const StartupArguments arguments
            = parseStartupArguments(QApplication::arguments(), QDir::currentPath());
    // Any status set ends the program: text for 0 goes to standard output, any other status to
    // standard error.
    if (arguments.exitStatus) {
        std::fputs(qPrintable(arguments.text), *arguments.exitStatus == 0 ? stdout : stderr);
        return *arguments.exitStatus;
    }

    const QString programFolder = ProgramFilesFolder(QCoreApplication::applicationDirPath());
    QApplication::setWindowIcon(QIcon(programFolder + QStringLiteral("/folioquill.png")));

    QtClipboard clipboard;
    // Word packages go to the engine; binary 97-2003, RTF and OpenDocument text to LibreOffice.
    const auto automation
            = std::make_unique<OfficeSuiteAutomation>(createEngineAutomation(clipboard), clipboard);
    QSettingsBackend settingsBackend;
    SettingsStore settings(settingsBackend);
    QtDialogs dialogs;
    LocalFileSystem fileSystem;
    DoclistIntakes intakes(programFolder, fileSystem, settings, dialogs);

    Form1Environment environment;
    environment.programFolder = programFolder;
    environment.desktopFolder = desktopFolder();
    Form1 form1({settings, dialogs, *automation, clipboard, intakes}, std::move(environment));
    // Returns 1 without the window ever having been shown.
    if (!form1.Form_Load())
        return 1;
    form1.show();
    intakes.listPaths(form1.documentList(), arguments.paths);
    return QApplication::exec();
}
