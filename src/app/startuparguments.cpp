/*
 * Turns the desktop program's command line into StartupArguments. A usage error, --help or
 * --version yields a text and an exit status. Anything else yields the positional paths made
 * absolute. The help and error texts name the program by the application name.
 */
#include "startuparguments.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QUrl>

namespace {

QString absolutePath(const QString &argument, const QDir &currentFolder)
{
    if (argument.startsWith(QStringLiteral("file://"))) {
        const QUrl url(argument);
        if (url.isLocalFile())
            return QDir::cleanPath(url.toLocalFile());
    }
    // cleanPath drops . and .. parts and doubled separators, so "docs/../a.doc" from /home/u gives
    // /home/u/a.doc.
    return QDir::cleanPath(currentFolder.absoluteFilePath(argument));
}

// Without an application object yet, Qt cannot name the executable in the usage line.
QString helpTextOf(const QCommandLineParser &parser)
{
    QString text = parser.helpText();
    text.replace(QStringLiteral("<executable_name>"), QCoreApplication::applicationName());
    return text;
}

} // namespace

StartupArguments parseStartupArguments(const QStringList &arguments, const QString &currentFolder)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
            "Puts a header, a footer or both into many Word documents in one run.\n"
            "Each PATH is listed as if dropped on the document list: a file as it is, a\n"
            "folder with every file of it and of all its sub-folders."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("PATH"),
                                 QStringLiteral("Word documents and folders to list."),
                                 QStringLiteral("[PATH...]"));

    StartupArguments result;
    // parse, unlike process, neither prints nor exits, so the error and help text go back to the
    // caller with status 2.
    if (!parser.parse(arguments)) {
        result.exitStatus = 2;
        result.text = parser.errorText() + QStringLiteral("\n\n") + helpTextOf(parser);
        return result;
    }
    if (parser.isSet(help)) {
        result.exitStatus = 0;
        result.text = helpTextOf(parser);
        return result;
    }
    if (parser.isSet(version)) {
        result.exitStatus = 0;
        result.text = QCoreApplication::applicationName() + QLatin1Char(' ')
                + QCoreApplication::applicationVersion() + QLatin1Char('\n');
        return result;
    }
    // Positional arguments keep their order; with none, paths stays empty and exitStatus stays
    // unset.
    const QDir current(currentFolder);
    for (const QString &argument : parser.positionalArguments())
        result.paths.append(absolutePath(argument, current));
    return result;
}
