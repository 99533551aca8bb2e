// Temporary files beside their targets, renamed into place when complete.
#include "exporter/OutputFile.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

XOutputFile::~XOutputFile()
{
    if (m_Temporary)
        std::remove(m_Path.c_str());
}

bool XOutputFile::Open(const std::string& target)
{
    m_Target = target;
    struct stat info;
    if (stat(target.c_str(), &info) == 0)
    {
        if (S_ISDIR(info.st_mode))
            return false;
        if (!S_ISREG(info.st_mode))
        {
            m_Path = target;
            return true;
        }
    }
    std::string pattern = target + ".XXXXXX";
    int fd = mkstemp(&pattern[0]);
    if (fd < 0)
        return false;
    // mkstemp makes the file private; the result should get the permissions of any new file.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    close(fd);
    m_Path = pattern;
    m_Temporary = true;
    return true;
}

bool XOutputFile::Commit()
{
    if (!m_Temporary)
        return true;
    if (std::rename(m_Path.c_str(), m_Target.c_str()) != 0)
        return false; // the destructor removes the temporary file
    m_Temporary = false;
    return true;
}
