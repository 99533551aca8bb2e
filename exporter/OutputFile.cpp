// Temporary files beside their targets, renamed into place when complete.
#include "exporter/OutputFile.h"

#include <cstdio>
#include <cstdlib>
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
    bool exists = stat(target.c_str(), &info) == 0;
    if (exists)
    {
        if (S_ISDIR(info.st_mode))
            return false;
        if (!S_ISREG(info.st_mode))
        {
            m_Path = target;
            return true;
        }
        // through a symbolic link: the file it names is replaced, not the link
        if (char* real = realpath(target.c_str(), nullptr))
        {
            m_Target = real;
            free(real);
        }
    }
    std::string pattern = m_Target + ".XXXXXX";
    int fd = mkstemp(&pattern[0]);
    if (fd < 0)
        return false;
    // mkstemp makes the file private: a replaced file keeps its permissions, a new one gets
    // those of any new file.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, exists ? info.st_mode & 07777 : 0666 & ~mask);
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

bool CommitBoth(XOutputFile& first, XOutputFile& second)
{
    // The old first target is kept under a second name (a hard link: no copy) until the second
    // rename has worked; a file system without hard links loses only that undo.
    std::string backup;
    struct stat info;
    const bool existed = stat(first.m_Target.c_str(), &info) == 0;
    if (first.m_Temporary && existed)
    {
        std::string pattern = first.m_Target + ".XXXXXX";
        int fd = mkstemp(&pattern[0]);
        if (fd >= 0)
        {
            close(fd);
            unlink(pattern.c_str());
            if (link(first.m_Target.c_str(), pattern.c_str()) == 0)
                backup = pattern;
        }
    }
    const bool replaced = first.m_Temporary; // a device written in place has nothing to undo
    if (!first.Commit())
    {
        if (!backup.empty())
            unlink(backup.c_str());
        return false;
    }
    if (!second.Commit())
    {
        if (replaced && !existed)
            unlink(first.m_Target.c_str());
        else if (replaced && !backup.empty())
            std::rename(backup.c_str(), first.m_Target.c_str());
        return false;
    }
    if (!backup.empty())
        unlink(backup.c_str());
    return true;
}
