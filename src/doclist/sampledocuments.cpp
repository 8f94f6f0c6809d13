/*
 * Records the full paths of the Samples folder's files once in the settings, then later appends
 * those that still exist to a document list. RecordSampleList lists the folder, joins the paths
 * with "|", scrambles the UTF-8 bytes and saves the result as one setting. LoadSamples reads that
 * setting back, reverses each stage, and checks each path before appending it. The "Snapshot"
 * setting is the only state the two share.
 */
#include "sampledocuments.h"

#include "errorreporter.h"
#include "paths.h"
#include "scramble.h"

namespace {

const QString snapshotKey = QStringLiteral("Snapshot");
const QByteArray scrambleKey = QByteArrayLiteral("marlquet");
const QString openFolderQuestion = QStringLiteral(
        "Would you like this software to open the folder where these sample files are stored "
        "(so that you can view them before working with them)?");

} // namespace

SampleDocuments::SampleDocuments(QString programFolder, const FileSystem &fileSystem,
                                 AddFolder &addFolder, IntakeSettings &settings, EventPump &events)
    : m_programFolder(std::move(programFolder))
    , m_fileSystem(fileSystem)
    , m_addFolder(addFolder)
    , m_settings(settings)
    , m_events(events)
{
}

QString SampleDocuments::samplesFolder() const
{
    return JoinPath(m_programFolder, QStringLiteral("Samples"));
}

void SampleDocuments::RecordSampleList()
{
    const QString folder = samplesFolder();
    QStringList paths;
    for (const QString &name : m_addFolder.ListFilesInFolder(folder, QStringLiteral("*.*")))
        paths.append(JoinPath(folder, name));
    const QByteArray scrambled = ScrambleText(paths.join(u'|').toUtf8(), scrambleKey, m_events);
    // fromLatin1 maps each byte to one character, and the toLatin1 in LoadSamples turns each
    // character back into the same byte, so the scrambled bytes pass through the text store
    // unchanged.
    m_settings.SaveSetting(snapshotKey, QString::fromLatin1(scrambled));
}

void SampleDocuments::recordSampleListIfMissing()
{
    // The empty default makes an absent key and a stored empty text alike start a fresh record.
    if (m_settings.GetSetting(snapshotKey, QString()).isEmpty())
        RecordSampleList();
}

void SampleDocuments::LoadSamples(DocumentList &list, IntakeDialogs &dialogs, FolderShell &shell,
                                  ErrorReport &errors, const QString &applicationTitle)
{
    ReportingProcedure steps(reporterFor(errors), ReportLocations::Form1_PushButton8_Click);

    // An absent record reads as the word False, which names no existing file.
    QString snapshot;
    steps.step(100,
               [&] { snapshot = m_settings.GetSetting(snapshotKey, QStringLiteral("False")); });
    QStringList paths;
    steps.step(102, [&] {
        const QByteArray plain = UnscrambleText(snapshot.toLatin1(), scrambleKey, m_events);
        paths = QString::fromUtf8(plain).split(u'|');
    });
    for (const QString &path : std::as_const(paths)) {
        // Each path is its own step, so a failing check is reported under 104 and the remaining
        // paths are still tried. The list check keeps a path that is already listed from being
        // appended twice.
        steps.step(104, [&] {
            if (FileExists(m_fileSystem, path) && !ListContains(list, path))
                list.append(path);
        });
    }

    bool showFolder = false;
    steps.step(106, [&] { showFolder = dialogs.askYesNo(openFolderQuestion, applicationTitle); });
    if (showFolder)
        steps.step(108, [&] { shell.openFolder(samplesFolder() + pathSeparator()); });
}
