// Helpers of the exporter's tests: a fresh folder per test, and sceneexport run as a child
// process with its exit status and its standard error captured.
#pragma once
#include <string>
#include <vector>

std::string ReadFile(const std::string& path); // the whole file; empty when unreadable
void WriteFile(const std::string& path, const std::string& text);
bool Exists(const std::string& path);
std::vector<std::string> Lines(const std::string& text);
std::vector<std::string> FolderEntries(const std::string& folder); // sorted names

// A fresh temporary folder, removed with everything in it at destruction.
class XTempFolder
{
  public:
    XTempFolder();
    ~XTempFolder();
    const std::string& Path() const { return m_Path; }
    std::string operator/(const std::string& name) const { return m_Path + "/" + name; }

  private:
    std::string m_Path;
};

struct XRun
{
    int m_Status = -1; // exit status; 128 + signal when killed
    std::string m_Stdout;
    std::string m_Stderr;
};

// Runs program with args in folder. fileSizeLimit > 0 caps the size of every file the child
// writes (SIGXFSZ ignored, so a write beyond it fails like one on a full disk).
XRun RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& folder,
                long fileSizeLimit = 0);
XRun RunExporter(const std::vector<std::string>& args, const std::string& folder, long fileSizeLimit = 0);

// Writes a PNG of width x height RGBA pixels given top row first.
bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba);
