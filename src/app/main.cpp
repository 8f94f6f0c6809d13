#include "doclistintakes.h"
#include "engine.h"
#include "form1.h"
#include "localfilesystem.h"
#include "officesuite.h"
#include "qsettingsbackend.h"
#include "qtclipboard.h"
#include "qtdialogs.h"
#include "settingsstore.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QStandardPaths>

namespace {

QString desktopFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (desktop.isEmpty())
        return {};
    return QDir::toNativeSeparators(desktop) + QDir::separator();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QString programFolder = QCoreApplication::applicationDirPath();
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
    if (!form1.Form_Load())
        return 1;
    form1.show();
    return QApplication::exec();
}
