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
    // Checks the target and creates the empty temporary file beside it.
    explicit AtomicFileWriter(const std::string &target);
    // Removes the temporary file unless commit() succeeded.
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter &) = delete;
    AtomicFileWriter &operator=(const AtomicFileWriter &) = delete;

    // Where the new content goes; a writer of its own may replace it by rename before
    // commit().
    const std::string &temporaryPath() const { return m_temporary; }
    // The temporary file, open for writing from its start. Writing through it spares
    // opening the file again, and a reopening with O_TRUNC would make the file system
    // start writing the data back at close, ahead of the flush that commit() does anyway.
    int descriptor() const { return m_fd; }

    // Gives the temporary file the target's identity, flushes it and renames it over the
    // target. written, when given, receives the status of the file now at the target,
    // read from the file itself after the rename.
    void commit(struct stat *written = nullptr);

    // A write failure with errno error, described for the target.
    [[noreturn]] void fail(int error) const;

private:
    std::string m_target;
    std::string m_destination; // the target with symbolic links followed
    std::string m_temporary;
    int m_fd = -1;
    bool m_committed = false;
};

// Throws the errors AtomicFileWriter would for an unwritable target.
void checkTargetWritable(const std::string &target);
