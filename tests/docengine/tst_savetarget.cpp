/*
 * Tests how saving replaces a target file, checking what is left on disk afterwards. Saves go
 * through an engine edit or directly through AtomicFileWriter. The checks cover owner, group and
 * mode, extended attributes and an ACL, where symbolic links still point, the other name of a hard
 * link, and which ".~fq" temporary files remain. Helpers in the anonymous namespace look up
 * accounts and run a save as another user in a forked child that reports failure through a pipe.
 * They also build a raw ACL value and read all extended attributes of a file. Cases that need
 * root, certain accounts, or attribute support skip themselves when these are absent.
 */
#include "atomicfile.h"
#include "automationerror.h"
#include "enginetestutil.h"

#include <QDir>
#include <QTest>

#include <cstring>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

// Registers the enum with Qt's meta-type system so it can be a QTest data column and be read with
// QFETCH.
Q_DECLARE_METATYPE(AtomicFileWriter::Temporary)

// Saving over files that are not plain files of the user: others' owners and groups,
// extended attributes and ACLs, symbolic and hard links, and what crashed writers left.
class TestSaveTarget : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Names may contain subfolders; all of them resolve under the shared temporary folder.
    std::string path(const std::string &name) const
    {
        return m_dir.filePath(QString::fromStdString(name)).toStdString();
    }
    // Opens in, appends "Saved" through one edit and writes out. Passing the same path twice is
    // how most cases save over an existing document.
    static void saveWithHeader(const std::string &in, const std::string &out)
    {
        EngineSession session;
        session.editStory(in, 9, out, appendText("Saved"));
    }
    // Returns an empty string when the package has no word/header1.xml, so a save that never
    // reached the file fails the comparison with "Saved" instead of throwing.
    static std::string headerOf(const std::string &file)
    {
        const auto entries = fixture::read(file);
        const auto it = entries.find("word/header1.xml");
        return it == entries.end() ? std::string() : joined(paragraphTexts(it->second));
    }
    // Hidden is needed because the pattern starts with a dot. An empty list means no temporary
    // file was left in the folder.
    QStringList temporaryFilesIn(const std::string &folder) const
    {
        return QDir(QString::fromStdString(folder))
                .entryList(QStringList{".~fq*"}, QDir::AllEntries | QDir::Hidden | QDir::System);
    }
private slots:
    void initTestCase();
    void ownerAndGroupAreKeptWherePermitted_data();
    void ownerAndGroupAreKeptWherePermitted();
    void extendedAttributesAndAclAreKept();
    void savingOverASymbolicLinkReplacesWhatItPointsTo_data();
    void savingOverASymbolicLinkReplacesWhatItPointsTo();
    void hardLinkedDocumentIsReplacedByANewFile();
    void orphanedTemporaryFilesOfThisHostAreRemoved();
    void bothKindsOfTemporaryFilePlaceTheContentAndNothingElse_data();
    void bothKindsOfTemporaryFilePlaceTheContentAndNothingElse();
};

namespace {

// The gid is the account's primary group from its passwd entry.
struct Account
{
    uid_t uid = 0;
    gid_t gid = 0;
};

// Gives nullopt for an account the system lacks, which callers turn into a skip.
std::optional<Account> user(const char *name)
{
    const passwd *entry = ::getpwnam(name);
    return entry ? std::optional<Account>(Account{entry->pw_uid, entry->pw_gid}) : std::nullopt;
}

std::optional<gid_t> groupId(const char *name)
{
    const struct group *entry = ::getgrnam(name);
    return entry ? std::optional<gid_t>(entry->gr_gid) : std::nullopt;
}

// Runs work in a child process as uid with primary group gid and the supplementary
// groups, as setpriv --reuid --regid --groups would; returns what failed, or "".
std::string runAs(uid_t uid, gid_t gid, const std::vector<gid_t> &groups,
                  const std::function<void()> &work)
{
    // The pipe carries the child's failure text back to the parent. An empty read means the child
    // wrote nothing.
    int channel[2];
    if (::pipe(channel) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string failure;
        // The order matters: groups and gid must change while the process is still root, because
        // after setresuid to a non-root uid neither call is permitted.
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setresgid(gid, gid, gid) != 0
            || ::setresuid(uid, uid, uid) != 0)
            failure = std::string("cannot switch user: ") + std::strerror(errno);
        else
            try {
                // An exception thrown by the save is caught in the child and sent as text. _exit
                // then ends the copied process without running the parent's atexit handlers or
                // flushing its stdio.
                work();
            } catch (const std::exception &error) {
                failure = error.what();
            }
        if (!failure.empty())
            (void)!::write(channel[1], failure.data(), failure.size());
        ::_exit(failure.empty() ? 0 : 1);
    }
    ::close(channel[1]);
    // The parent closed its own write end first; otherwise read would never see end of file after
    // the child exits.
    std::string failure;
    char buffer[512];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        failure.append(buffer, size_t(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that died or exited non-zero without writing anything still reports a failure.
    if (failure.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        failure = "the child process failed";
    return failure;
}

// A POSIX ACL as the kernel stores it in system.posix_acl_access: version 2, then
// (tag, permissions, id) entries in tag order.
std::string aclGrantingReadTo(uid_t uid)
{
    // put appends a value little-endian in the given number of bytes; for example, put(2, 4)
    // appends the bytes 02 00 00 00.
    std::string acl;
    const auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            acl += char((value >> (8 * i)) & 0xFF);
    };
    const uint32_t undefined = 0xFFFFFFFF;
    put(2, 4);
    const uint32_t entries[][3] = {{0x01, 6, undefined},  // owner rw
                                   {0x02, 4, uid},        // named user r
                                   {0x04, 4, undefined},  // owning group r
                                   {0x10, 4, undefined},  // mask r
                                   {0x20, 0, undefined}}; // others none
    // Each entry takes 2 + 2 + 4 = 8 bytes, so the five entries after the 4-byte header make 44
    // bytes.
    for (const auto &entry : entries) {
        put(entry[0], 2);
        put(entry[1], 2);
        put(entry[2], 4);
    }
    return acl;
}

// listxattr fills names with NUL-terminated names one after another, and the loop steps past each
// name and its NUL. A failing listxattr returns -1, which leaves the map empty. A failing getxattr
// gives an empty value.
std::map<std::string, std::string> attributesOf(const std::string &file)
{
    std::map<std::string, std::string> attributes;
    char names[4096];
    const ssize_t size = ::listxattr(file.c_str(), names, sizeof names);
    for (ssize_t at = 0; at < size; at += ssize_t(std::strlen(names + at)) + 1) {
        char value[4096];
        const ssize_t length = ::getxattr(file.c_str(), names + at, value, sizeof value);
        attributes[names + at] = std::string(value, size_t(std::max<ssize_t>(length, 0)));
    }
    return attributes;
}

} // namespace

// Fails the whole run when the temporary folder could not be created.
void TestSaveTarget::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Other users must reach the folders the permission cases use.
    ::chmod(m_dir.path().toLocal8Bit().constData(), 0755);
}

// Every row saves over a file owned by nobody with group mail. The writer column names who saves,
// and writerInMail gives that writer mail as a supplementary group. Mode 0660 in the last row lets
// a member of mail write the file through its group bits.
void TestSaveTarget::ownerAndGroupAreKeptWherePermitted_data()
{
    QTest::addColumn<QString>("writer"); // "" for this process
    QTest::addColumn<bool>("writerInMail");
    QTest::addColumn<unsigned>("mode");
    QTest::addColumn<QString>("expectedOwner");
    QTest::addColumn<QString>("expectedGroup");

    QTest::newRow("administrator keeps both") << "" << false << 0640u << "nobody"
                                              << "mail";
    QTest::newRow("owner in the file's group keeps it") << "nobody" << true << 0640u << "nobody"
                                                        << "mail";
    QTest::newRow("owner outside the group cannot keep it")
            << "nobody" << false << 0640u << "nobody"
            << "nogroup";
    QTest::newRow("group member keeps the group, not the owner")
            << "daemon" << true << 0660u << "daemon"
            << "mail";
}

// A non-root writer can give a file neither to another user nor to a group it is not in, so the
// expected owner and group differ by row.
void TestSaveTarget::ownerAndGroupAreKeptWherePermitted()
{
    QFETCH(QString, writer);
    QFETCH(bool, writerInMail);
    QFETCH(unsigned, mode);
    QFETCH(QString, expectedOwner);
    QFETCH(QString, expectedGroup);
    if (::geteuid() != 0)
        QSKIP("needs root, to give files to other users and to run as them");
    const auto nobody = user("nobody");
    const auto writerAccount = writer.isEmpty() ? user("root") : user(qPrintable(writer));
    const auto mail = groupId("mail");
    if (!nobody || !writerAccount || !mail || !user(qPrintable(expectedOwner))
        || !groupId(qPrintable(expectedGroup)))
        QSKIP("the accounts nobody, daemon and the groups mail, nogroup are needed");

    // Each row gets its own folder, open to everyone, so a non-root writer can create and rename
    // files in it during the save.
    const std::string folder = path(QTest::currentDataTag());
    QVERIFY(QDir().mkpath(QString::fromStdString(folder)));
    ::chmod(folder.c_str(), 0777);
    const std::string document = folder + "/shared.docx";
    fixture::write(fixture::document("<w:p/><w:sectPr></w:sectPr>"), document);
    QCOMPARE(::chown(document.c_str(), nobody->uid, *mail), 0);
    QCOMPARE(::chmod(document.c_str(), mode), 0);

    const auto save = [&] { saveWithHeader(document, document); };
    if (writer.isEmpty())
        save();
    else {
        std::vector<gid_t> groups;
        if (writerInMail)
            groups.push_back(*mail);
        // The writer's supplementary groups hold only mail, and only when the row asks for it.
        const std::string failure = runAs(writerAccount->uid, writerAccount->gid, groups, save);
        // rfind with position 0 tests for a prefix. A refusal to switch users is treated as an
        // environment limit and skips instead of failing.
        if (failure.rfind("cannot switch user", 0) == 0)
            QSKIP(qPrintable("root here may not act as another user ("
                             + QString::fromStdString(failure) + ")"));
        QVERIFY2(failure.empty(), failure.c_str());
    }

    struct stat info
    {
    };
    QCOMPARE(::stat(document.c_str(), &info), 0);
    QCOMPARE(headerOf(document), std::string("Saved"));
    QCOMPARE(QString(::getpwuid(info.st_uid)->pw_name), expectedOwner);
    QCOMPARE(QString(::getgrgid(info.st_gid)->gr_name), expectedGroup);
    // All permission bits, including setuid, setgid and sticky, must match the mode the file had
    // before the save.
    QCOMPARE(info.st_mode & 07777, mode);
}

void TestSaveTarget::extendedAttributesAndAclAreKept()
{
    const std::string document = path("attributes.docx");
    fixture::write(fixture::document("<w:p/><w:sectPr></w:sectPr>"), document);
    // The zero-length user.empty value checks that attributes with empty values survive the save
    // too.
    const std::string acl = aclGrantingReadTo(65534);
    if (::setxattr(document.c_str(), "user.origin", "scanner", 7, 0) != 0
        || ::setxattr(document.c_str(), "user.empty", "", 0, 0) != 0)
        QSKIP("this file system keeps no user attributes");
    if (::setxattr(document.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
        QSKIP("this file system keeps no ACLs");
    const auto before = attributesOf(document);
    QCOMPARE(before.at("system.posix_acl_access"), acl);

    saveWithHeader(document, document);

    QCOMPARE(headerOf(document), std::string("Saved"));
    // Comparing the whole map fails if any attribute is lost or added, or if any value changes.
    QCOMPARE(attributesOf(document), before);
    struct stat info
    {
    };
    ::stat(document.c_str(), &info);
    QCOMPARE(info.st_mode & 0777, 0640u); // the ACL's mask is the group bits
}

void TestSaveTarget::savingOverASymbolicLinkReplacesWhatItPointsTo_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("pointsTo");   // relative to the link's folder, or absolute
    QTest::addColumn<QString>("chainedVia"); // a second link the first points to, or ""
    QTest::addColumn<QString>("document");   // what is finally replaced, relative to m_dir
    QTest::addColumn<bool>("documentExists");

    // The absolute target is built from the temporary folder when the rows are made, since it
    // cannot be written as a fixed string.
    const QString absolute = m_dir.filePath("abs/real.docx");
    QTest::newRow("relative link into another folder") << "rel/link.docx"
                                                       << "../rel-target/real.docx"
                                                       << ""
                                                       << "rel-target/real.docx" << true;
    QTest::newRow("absolute link") << "abs-link.docx" << absolute << ""
                                   << "abs/real.docx" << true;
    QTest::newRow("link to a link") << "chain/first.docx"
                                    << "second.docx"
                                    << "chain/second.docx"
                                    << "chain/sub/real.docx" << true;
    QTest::newRow("dangling link creates its document") << "dangling/link.docx"
                                                        << "made.docx"
                                                        << ""
                                                        << "dangling/made.docx" << false;
}

// For example, "../rel-target/real.docx" is resolved from rel/ and reaches rel-target/real.docx.
// In the chain, chain/first.docx points to second.docx, which points to sub/real.docx, so
// chain/sub/real.docx is replaced.
void TestSaveTarget::savingOverASymbolicLinkReplacesWhatItPointsTo()
{
    QFETCH(QString, link);
    QFETCH(QString, pointsTo);
    QFETCH(QString, chainedVia);
    QFETCH(QString, document);
    QFETCH(bool, documentExists);

    // Creates the parent folders of a relative name and returns its full path.
    const auto make = [&](const QString &relative) {
        const std::string full = path(relative.toStdString());
        QDir().mkpath(QFileInfo(QString::fromStdString(full)).path());
        return full;
    };
    const std::string linkPath = make(link);
    const std::string documentPath = make(document);
    // The source is a separate file per row, so the save reads the source and never the link.
    const std::string source = path("source-" + std::string(QTest::currentDataTag()) + ".docx");
    fixture::write(fixture::document("<w:p/><w:sectPr></w:sectPr>"), source);
    if (documentExists)
        fixture::write(fixture::document("<w:p/><w:sectPr></w:sectPr>"), documentPath);
    QCOMPARE(::symlink(pointsTo.toLocal8Bit().constData(), linkPath.c_str()), 0);
    if (!chainedVia.isEmpty())
        QCOMPARE(::symlink("sub/real.docx", make(chainedVia).c_str()), 0);

    saveWithHeader(source, linkPath);

    QCOMPARE(headerOf(documentPath), std::string("Saved"));
    // readlink writes no terminating NUL; the zeroed buffer and sizeof - 1 keep the text
    // terminated. An unchanged link text shows the save replaced the target and not the link
    // itself.
    char target[4096] = {};
    QVERIFY(::readlink(linkPath.c_str(), target, sizeof target - 1) > 0);
    QCOMPARE(QString(target), pointsTo);
    // Both folders are checked because a temporary file could be left next to the link or next to
    // the document.
    for (const std::string &file : {linkPath, documentPath})
        QCOMPARE(temporaryFilesIn(QFileInfo(QString::fromStdString(file)).path().toStdString()),
                 QStringList());
}

// The save leaves the document's name on a new file, so the other hard link keeps the old inode
// and its old bytes.
void TestSaveTarget::hardLinkedDocumentIsReplacedByANewFile()
{
    const std::string document = path("hard.docx");
    const std::string otherName = path("hard-other-name.docx");
    fixture::write(fixture::document("<w:p/><w:sectPr></w:sectPr>"), document);
    QCOMPARE(::link(document.c_str(), otherName.c_str()), 0);
    const std::string original = fixture::readFile(document);

    saveWithHeader(document, document);

    QCOMPARE(headerOf(document), std::string("Saved"));
    QCOMPARE(fixture::readFile(otherName), original);
}

void TestSaveTarget::orphanedTemporaryFilesOfThisHostAreRemoved()
{
    const std::string folder = path("crashed");
    QVERIFY(QDir().mkpath(QString::fromStdString(folder)));
    // sizeof - 1 keeps the name NUL-terminated even if gethostname truncates it.
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    // The forked child is reaped at once, giving the pid of a process known to have exited.
    const pid_t exited = ::fork();
    if (exited == 0)
        ::_exit(0);
    ::waitpid(exited, nullptr, 0);
    const auto name = [&](pid_t pid, const std::string &onHost, const std::string &rest) {
        return ".~fq~" + std::to_string(pid) + "@" + onHost + "~a1B2c3~" + rest;
    };
    const std::vector<std::string> orphans = {
            name(exited, host, "report.docx"),
            name(exited, host, "report.docx.Zx81Qq"), // the zip library's own temporary file
    };
    // The first name uses pid 1, which is always in use; the second uses a host name whose
    // processes cannot be checked from here.
    const std::vector<std::string> kept = {
            name(1, host, "live.docx"),                                // the writer still runs
            name(exited, std::string(host) + "-other", "remote.docx"), // another host's writer
            ".~fqnotes.docx",                                          // only looks similar
            "report.docx",
    };
    for (const auto &file : orphans)
        fixture::writeFile(folder + "/" + file, "partial");
    for (const auto &file : kept)
        fixture::writeFile(folder + "/" + file, "keep");
    // A directory with an orphan-like name must survive, since it cannot be a writer's temporary
    // file.
    const std::string folderNamedLikeAnOrphan = folder + "/" + name(exited, host, "dir");
    QVERIFY(QDir().mkpath(QString::fromStdString(folderNamedLikeAnOrphan)));

    const std::string source = path("crash-source.docx");
    fixture::write(fixture::document("<w:p/><w:sectPr></w:sectPr>"), source);
    // Saving any document into the folder is what triggers the removal of orphans there.
    saveWithHeader(source, folder + "/new.docx");

    // The expected listing is the kept files, the directory and new.docx, sorted to compare with
    // the name-sorted entry list.
    QStringList expected{QString::fromStdString(name(exited, host, "dir"))};
    for (const auto &file : kept)
        expected << QString::fromStdString(file);
    expected << "new.docx";
    expected.sort();
    QCOMPARE(QDir(QString::fromStdString(folder))
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
             expected);
    QCOMPARE(headerOf(folder + "/new.docx"), std::string("Saved"));
}

void TestSaveTarget::bothKindsOfTemporaryFilePlaceTheContentAndNothingElse_data()
{
    QTest::addColumn<AtomicFileWriter::Temporary>("kind");
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<bool>("committed");
    using Kind = AtomicFileWriter::Temporary;
    // Each kind gets four rows, crossing whether the target exists with whether the writer
    // commits.
    for (const auto &[name, kind] : {std::pair("named", Kind::Named), {"unnamed", Kind::Unnamed}}) {
        QTest::addRow("%s, new target", name) << kind << false << true;
        QTest::addRow("%s, existing target", name) << kind << true << true;
        QTest::addRow("%s, new target, abandoned", name) << kind << false << false;
        QTest::addRow("%s, existing target, abandoned", name) << kind << true << false;
    }
}

// Whatever the temporary file is, the folder ends with the target alone, holding the new
// content after a commit and the old (or nothing) after a writer abandoned without one, as
// when the program stops mid-save. A new file gets the permissions the creation mask allows.
void TestSaveTarget::bothKindsOfTemporaryFilePlaceTheContentAndNothingElse()
{
    QFETCH(AtomicFileWriter::Temporary, kind);
    QFETCH(bool, targetExists);
    QFETCH(bool, committed);
    const std::string folder = path(std::string("kinds-") + QTest::currentDataTag());
    QVERIFY(QDir().mkpath(QString::fromStdString(folder)));
    const std::string target = folder + "/target.docx";
    if (targetExists)
        fixture::writeFile(target, "old");

    {
        // Leaving this block destroys the writer; without commit, that is how a writer abandons
        // its work.
        AtomicFileWriter writer(target, kind);
        // Nameless until committed (this test's folder is on a file system that can).
        QCOMPARE(writer.temporaryPath().empty(), kind == AtomicFileWriter::Temporary::Unnamed);
        QCOMPARE(::write(writer.descriptor(), "new", 3), ssize_t(3));
        if (committed)
            writer.commit();
    }

    // For example, an abandoned write with no earlier target must leave the folder empty.
    const std::string expected = committed ? "new" : targetExists ? "old" : "";
    const QStringList names
            = QDir(QString::fromStdString(folder))
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QCOMPARE(names, expected.empty() ? QStringList() : QStringList{"target.docx"});
    if (!expected.empty())
        QCOMPARE(fixture::readFile(target), expected);
    if (committed && !targetExists) {
        // umask can only be read by setting it, so the old mask is restored at once. With mask
        // 022, a new target must have mode 0666 & ~022 = 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        struct stat info
        {
        };
        QCOMPARE(::stat(target.c_str(), &info), 0);
        QCOMPARE(info.st_mode & 07777, 0666 & ~mask);
    }
}

QTEST_GUILESS_MAIN(TestSaveTarget)
#include "tst_savetarget.moc"
