// Helpers for scene tests: a fresh temporary directory and whole-file writing and reading.
#pragma once
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

// A fresh directory under TMPDIR, removed with everything in it when the object goes.
class TempDir
{
  public:
    TempDir()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base ? base : "/tmp") + "/scene-XXXXXX";
        m_Path = mkdtemp(&pattern[0]) ? pattern : std::string();
    }
    ~TempDir()
    {
        if (!m_Path.empty())
            std::system(("rm -rf '" + m_Path + "'").c_str());
    }
    std::string File(const std::string& name) const { return m_Path + "/" + name; }
    const std::string& Path() const { return m_Path; }

  private:
    std::string m_Path;
};

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}
