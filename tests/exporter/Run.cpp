// Child processes, temporary folders and small files for the exporter's tests.
#include "Run.h"

#include <stb_image_write.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// RunProgram forks a child that enters the given folder, sends its output to two hidden files
// there and executes the program; the parent waits, reads both files back with ReadFile and
// deletes them, so that a later FolderEntries lists only what the program left. XTempFolder
// supplies such a folder and clears it away afterwards.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

bool Exists(const std::string& path)
{
    return std::filesystem::exists(path);
}

// A final newline adds no empty line: "a\nb\n" gives two lines, and empty text gives none.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no set order, so sorting is what lets tests compare the list.
    std::sort(names.begin(), names.end());
    return names;
}

XTempFolder::XTempFolder()
{
    std::string pattern = std::filesystem::temp_directory_path().string() + "/sceneexport-test-XXXXXX";
    // mkdtemp overwrites the six X's in place. If it fails, m_Path stays empty, which tells the
    // destructor there is nothing to remove.
    if (mkdtemp(&pattern[0]))
        m_Path = pattern;
}

XTempFolder::~XTempFolder()
{
    if (!m_Path.empty())
    {
        // The overload taking an error code keeps a failed removal from throwing out of a
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
}

XRun RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& folder,
                long fileSizeLimit)
{
    XRun run;
    // Files rather than pipes, so the parent can wait first and read later without the child
    // blocking on a full pipe. The child opens these paths after chdir, so folder must be
    // absolute.
    std::string out = folder + "/.stdout", err = folder + "/.stderr";
    pid_t pid = fork();
    if (pid == 0)
    {
        // _exit skips the exit handlers and stream buffers inherited from the test process, which
        // must not run or be flushed twice.
        if (chdir(folder.c_str()) != 0)
            _exit(127);
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(o, 1);
        dup2(e, 2);
        close(o);
        close(e);
        if (fileSizeLimit > 0)
        {
            signal(SIGXFSZ, SIG_IGN); // kept across exec
            // The captured output goes to files too, so the limit applies to it as well.
            struct rlimit limit = {rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails; the test then sees status 127.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by signal 11, for example, is reported as 139.
    run.m_Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.m_Stdout = ReadFile(out);
    run.m_Stderr = ReadFile(err);
    std::remove(out.c_str());
    std::remove(err.c_str());
    return run;
}

XRun RunExporter(const std::vector<std::string>& args, const std::string& folder, long fileSizeLimit)
{
    return RunProgram(SCENEEXPORT, args, folder, fileSizeLimit);
}

bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba)
{
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}
