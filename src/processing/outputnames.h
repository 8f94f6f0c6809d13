#pragma once

#include "paths.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// Why a result could not take its own name.
enum class NameClash {
    None,
    EarlierResult, // a result of this run was written under it
    ListedDocument // it is another document of the list, which no result replaces
};

struct OutputClaim
{
    QString path;
    NameClash clash = NameClash::None;
};

// The output paths a run has given out. A run never replaces a result it wrote itself, nor
// a document of its list other than the one being processed: such a result is written as
// "a (2).docx", then "a (3).docx", and so on. Names are compared as the platform does
// (without regard to case on Windows); listed documents by the files the paths lead to.
class OutputNames
{
public:
    // The same text for every path of one file, empty when no file is there.
    using Identify = std::function<QString(const QString &)>;

    explicit OutputNames(PathStyle style = nativePathStyle());

    // The run's documents, which no result but their own may replace.
    void keepDocuments(const QStringList &documents, Identify identify);

    // path when it is free for the result of source, else the first free numbered name
    // beside it, with why path was not free. The returned path is taken.
    OutputClaim claim(const QString &path, const QString &source = {});

private:
    QString keyOf(const QString &path) const;
    bool isAnotherDocument(const QString &path, const QString &ownIdentity) const;

    PathStyle m_style;
    QSet<QString> m_taken;
    Identify m_identify;
    QSet<QString> m_documents; // identities of the listed documents
};
