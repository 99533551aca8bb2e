// Files written whole or not at all: the data goes to a temporary file beside the target,
// which replaces the target only once everything was written and closed without error.
#pragma once
#include <string>

class XOutputFile
{
  public:
    XOutputFile() = default;
    XOutputFile(const XOutputFile&) = delete;
    XOutputFile& operator=(const XOutputFile&) = delete;
    ~XOutputFile(); // removes the temporary file unless Commit succeeded

    // Prepare writing target; false when it cannot be written (a directory, a folder that
    // does not exist). A target that exists but is not a regular file (a device) is written
    // in place, since renaming over it would replace the device.
    bool Open(const std::string& target);
    const std::string& Path() const { return m_Path; } // the file to write into now
    // Put the written file in place of the target; false (temporary removed) when that fails.
    bool Commit();

    // Puts first, then second in place; when second cannot be, first's target gets back what it
    // held (or goes, when it was new), so that the two are replaced together or not at all.
    friend bool CommitBoth(XOutputFile& first, XOutputFile& second);

  private:
    std::string m_Target;
    std::string m_Path;
    bool m_Temporary = false;
};
