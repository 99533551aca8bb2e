// Splits Maya ASCII text into tokens and groups them into statements ended by ';'.
#pragma once
#include <string>
#include <string_view>
#include <vector>

struct XToken
{
    enum Kind
    {
        kString, // double-quoted, escapes decoded; ( "a" + "b" ) chains are joined into one
        kWord,   // a bare word: command names, yes/no, Index_Data, unquoted plugs
        kNumber, // m_Number holds the value, m_Text the spelling
        kFlag,   // "-s", "-type": a '-' followed by a letter
        kLParen,
        kRParen,
        kPlus
    };
    Kind m_Kind = kWord;
    std::string m_Text;
    double m_Number = 0.0;
    int m_Line = 0;
};

struct XStatement
{
    std::vector<XToken> m_Tokens; // without the ';'
    int m_Line = 0;               // of the first token
};

class XTokenizer
{
public:
    // The text is not copied: it must outlive the tokenizer.
    explicit XTokenizer(std::string_view text) : m_Text(text) {}

    // The next complete statement; false at the end of the text. A statement cut off by the
    // end of the text, or by an unterminated string, is dropped and sets error().
    bool Next(XStatement& statement);
    const std::string& error() const { return m_Error; } // "unterminated string" and the like
    int errorLine() const { return m_ErrorLine; }

    // One token; false at the end of the text. Exposed for tests.
    bool NextToken(XToken& token);

private:
    void SkipSpaceAndComments();
    void JoinConcatenations(std::vector<XToken>& tokens) const;

    std::string_view m_Text;
    size_t m_Pos = 0;
    int m_Line = 1;
    bool m_Failed = false;
    std::string m_Error;
    int m_ErrorLine = 0;
};

// Parses a whole number or decimal with '.' as the point, whatever the locale.
bool XParseNumber(const std::string& text, double& value);
