// The API's string: text held by value, handed out as a C string.
#pragma once
#include <ostream>
#include <string>

// Holds text by value in a std::string, so a copy shares nothing with its source. The pointer from
// asChar() belongs to the object and lasts until the text changes or the object dies. A null C
// string is read as empty text, both when constructing and when comparing.
class MString
{
public:
    MString() = default;
    MString(const char* text) : m_Text(text ? text : "") {}
    MString(const std::string& text) : m_Text(text) {}

    const char* asChar() const { return m_Text.c_str(); }
    // Counts bytes, so a character of two UTF-8 bytes adds 2, in numChars() too.
    unsigned int length() const { return static_cast<unsigned int>(m_Text.size()); }
    unsigned int numChars() const { return length(); }

    MString& operator+=(const MString& other)
    {
        m_Text += other.m_Text;
        return *this;
    }
    MString operator+(const MString& other) const { return MString(m_Text + other.m_Text); }
    bool operator==(const MString& other) const { return m_Text == other.m_Text; }
    bool operator!=(const MString& other) const { return m_Text != other.m_Text; }
    bool operator==(const char* other) const { return m_Text == (other ? other : ""); }
    bool operator!=(const char* other) const { return !(*this == other); }
    bool operator<(const MString& other) const { return m_Text < other.m_Text; }

private:
    std::string m_Text;
};

inline std::ostream& operator<<(std::ostream& out, const MString& text) { return out << text.asChar(); }
