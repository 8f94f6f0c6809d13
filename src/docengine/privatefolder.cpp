/*
 * Makes a unique folder with mkdtemp when constructed, writes and reads whole files in it by name,
 * and deletes it with all its contents when destroyed. Creating, writing or reading failures throw
 * AutomationError with SaveFailed.
 */
#include "privatefolder.h"

#include "automationerror.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

PrivateFolder::PrivateFolder()
{
    const char *tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp replaces the trailing XXXXXX in the buffer itself,
    // so pattern then holds the created path.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/folioquill-XXXXXX";
    // mkdtemp makes it mode 0700: other users can neither read nor plant files in it.
    if (!mkdtemp(pattern.data()))
        throw AutomationError(AutomationErrors::SaveFailed,
                              "No temporary folder could be made in "
                                      + std::filesystem::path(pattern).parent_path().string()
                                      + ".");
    m_path = pattern;
}

PrivateFolder::~PrivateFolder()
{
    // The error_code overload keeps the destructor from throwing; a folder that cannot be fully
    // removed is left behind silently.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string PrivateFolder::write(const std::string &name, const std::string &bytes) const
{
    const std::string path = file(name);
    // trunc replaces any file already written under that name.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // The stream is closed before the check, so a failure while flushing also throws.
    out.close();
    if (!out)
        throw AutomationError(AutomationErrors::SaveFailed,
                              "A temporary file could not be written in " + m_path + ".");
    return path;
}

std::string PrivateFolder::read(const std::string &name) const
{
    std::ifstream in(file(name), std::ios::binary);
    if (!in)
        throw AutomationError(AutomationErrors::SaveFailed,
                              "A temporary file was not found in " + m_path + ".");
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reading to the end sets eof and fail; only bad signals a real read error.
    if (in.bad())
        throw AutomationError(AutomationErrors::SaveFailed,
                              "A temporary file could not be read in " + m_path + ".");
    return bytes;
}
