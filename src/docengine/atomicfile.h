#pragma once

#include <string>

struct stat;

// Replaces a file so that a crash, a full disk or a refused write never leaves a
// half-written target: the new content is written to a temporary file in the same
// folder, flushed to disk, and renamed over the target. The replaced file keeps its
// identity (owner and group where the process may set them, permission bits, extended
// attributes and ACLs). A target that is a symbolic link is followed: the file it points
// to is replaced, beside itself, and the link stays. A hard-linked target is replaced by
// a new file, so its other names keep the old content. A read-only or non-writable target
// is refused, as a word processor refuses it; the rename must not bypass that. Temporary
// files left by crashed writers in the target's folder are removed (temporaryfiles.h).
// Throws AutomationError naming the target.
class AtomicFileWriter
{
public:
    // How the new content is held until commit().
    enum class Temporary {
        // A temporary file by name, for a writer of its own that writes by path.
        Named,
        // A file with no name in the target's folder, given one only once it is flushed,
        // written through descriptor(). Its flush does not have to write the folder (its
        // name comes later), and a crash before commit() leaves nothing behind. Where the
        // file system cannot do that, a named temporary file is used instead.
        Unnamed,
    };

    // Checks the target and creates the empty temporary file beside it.
    explicit AtomicFileWriter(const std::string &target, Temporary kind = Temporary::Named);
    // Removes the temporary file unless commit() succeeded.
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter &) = delete;
    AtomicFileWriter &operator=(const AtomicFileWriter &) = delete;

    // Where the new content goes; a writer of its own may replace it by rename before
    // commit(). Empty for an unnamed temporary file.
    const std::string &temporaryPath() const { return m_temporary; }
    // The temporary file, open for writing from its start. Writing through it spares
    // opening the file again, and a reopening with O_TRUNC would make the file system
    // start writing the data back at close, ahead of the flush that commit() does anyway.
    int descriptor() const { return m_fd; }

    // Gives the temporary file the target's identity, flushes it and puts it at the
    // target: by rename over an existing target, by a link where there is none yet.
    // written, when given, receives the status of the file now at the target, read from
    // the file itself once it is there.
    void commit(struct stat *written = nullptr);

    // A write failure with errno error, described for the target.
    [[noreturn]] void fail(int error) const;

private:
    bool createUnnamed(const std::string &folder);
    int placeUnnamed(bool replacing);

    std::string m_target;
    std::string m_destination; // the target with symbolic links followed
    std::string m_temporary;   // empty while the temporary file has no name
    int m_fd = -1;
    bool m_unnamed = false;
    bool m_committed = false;
};

// Throws the errors AtomicFileWriter would for an unwritable target.
void checkTargetWritable(const std::string &target);
