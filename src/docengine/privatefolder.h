#pragma once

#include <string>

// A folder only this user can enter, under TMPDIR (or /tmp), for files that carry a
// document between two programs of ours; removed with everything in it when the object
// goes, however the work ends.
class PrivateFolder
{
public:
    // Throws AutomationError when no folder can be made.
    PrivateFolder();
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder &) = delete;
    PrivateFolder &operator=(const PrivateFolder &) = delete;

    const std::string &path() const { return m_path; }
    // path()/name
    std::string file(const std::string &name) const { return m_path + "/" + name; }

    // Writes bytes to a new file of the folder and returns its path; throws
    // AutomationError when it cannot.
    std::string write(const std::string &name, const std::string &bytes) const;
    // The whole content of a file of the folder; throws AutomationError when it cannot.
    std::string read(const std::string &name) const;

private:
    std::string m_path;
};
