// Maya ASCII tokens: strings before comments and terminators, since strings hold ';' and '//'.
#include "XTokenizer.h"

#include <charconv>

bool XParseNumber(const std::string& text, double& value)
{
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+')
        ++first;
    if (first == last)
        return false;
    auto result = std::from_chars(first, last, value);
    return result.ec == std::errc() && result.ptr == last;
}

namespace
{
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool EndsWord(char c) { return IsSpace(c) || c == ';' || c == '"' || c == '(' || c == ')'; }
} // namespace

void XTokenizer::SkipSpaceAndComments()
{
    while (m_Pos < m_Text.size())
    {
        const char c = m_Text[m_Pos];
        if (c == '\n')
        {
            ++m_Line;
            ++m_Pos;
        }
        else if (IsSpace(c) || c == '\0')
            ++m_Pos;
        else if (c == '/' && m_Pos + 1 < m_Text.size() && m_Text[m_Pos + 1] == '/')
        {
            while (m_Pos < m_Text.size() && m_Text[m_Pos] != '\n')
                ++m_Pos;
        }
        else
            break;
    }
}

bool XTokenizer::NextToken(XToken& token)
{
    if (m_Failed)
        return false;
    SkipSpaceAndComments();
    if (m_Pos >= m_Text.size())
        return false;
    token = XToken();
    token.m_Line = m_Line;
    const char c = m_Text[m_Pos];
    if (c == '"')
    {
        token.m_Kind = XToken::kString;
        ++m_Pos;
        for (;;)
        {
            if (m_Pos >= m_Text.size())
            {
                m_Failed = true;
                m_Error = "unterminated string";
                m_ErrorLine = token.m_Line;
                return false;
            }
            char ch = m_Text[m_Pos++];
            if (ch == '"')
                break;
            if (ch == '\n')
                ++m_Line;
            if (ch == '\\' && m_Pos < m_Text.size())
            {
                const char esc = m_Text[m_Pos++];
                switch (esc)
                {
                case 'n': ch = '\n'; break;
                case 't': ch = '\t'; break;
                case 'r': ch = '\r'; break;
                case '\n': ++m_Line; ch = '\n'; break;
                default: ch = esc; break; // \" \\ and unknown escapes keep the character
                }
            }
            token.m_Text += ch;
        }
        return true;
    }
    if (c == ';' || c == '(' || c == ')')
    {
        token.m_Kind = c == ';' ? XToken::kWord : c == '(' ? XToken::kLParen : XToken::kRParen;
        token.m_Text = std::string(1, c);
        ++m_Pos;
        return true;
    }
    const size_t start = m_Pos;
    while (m_Pos < m_Text.size() && !EndsWord(m_Text[m_Pos]))
        ++m_Pos;
    token.m_Text = std::string(m_Text.substr(start, m_Pos - start));
    const std::string& t = token.m_Text;
    if (t == "+")
        token.m_Kind = XToken::kPlus;
    else if (t.size() > 1 && t[0] == '-' && IsAlpha(t[1]))
        token.m_Kind = XToken::kFlag;
    else if ((IsDigit(t[0]) || ((t[0] == '-' || t[0] == '+' || t[0] == '.') && t.size() > 1 &&
                                (IsDigit(t[1]) || (t[1] == '.' && t.size() > 2 && IsDigit(t[2]))))) &&
             XParseNumber(t, token.m_Number))
        token.m_Kind = XToken::kNumber;
    else
        token.m_Kind = XToken::kWord;
    return true;
}

// ( "a" + "b" + ... ) is one string value.
void XTokenizer::JoinConcatenations(std::vector<XToken>& tokens) const
{
    std::vector<XToken> out;
    out.reserve(tokens.size());
    for (size_t i = 0; i < tokens.size(); ++i)
    {
        if (tokens[i].m_Kind == XToken::kLParen && i + 2 < tokens.size() && tokens[i + 1].m_Kind == XToken::kString)
        {
            XToken joined = tokens[i + 1];
            size_t j = i + 2;
            while (j + 1 < tokens.size() && tokens[j].m_Kind == XToken::kPlus && tokens[j + 1].m_Kind == XToken::kString)
            {
                joined.m_Text += tokens[j + 1].m_Text;
                j += 2;
            }
            if (j < tokens.size() && tokens[j].m_Kind == XToken::kRParen)
            {
                out.push_back(std::move(joined));
                i = j;
                continue;
            }
        }
        out.push_back(std::move(tokens[i]));
    }
    tokens.swap(out);
}

bool XTokenizer::Next(XStatement& statement)
{
    statement.m_Tokens.clear();
    statement.m_Line = 0;
    XToken token;
    while (NextToken(token))
    {
        // .ma files hold no ';' outside strings but the terminators, parentheses or not.
        if (token.m_Kind == XToken::kWord && token.m_Text == ";")
        {
            if (statement.m_Tokens.empty())
                continue; // a lone ';'
            JoinConcatenations(statement.m_Tokens);
            return true;
        }
        if (statement.m_Tokens.empty())
            statement.m_Line = token.m_Line;
        statement.m_Tokens.push_back(std::move(token));
    }
    if (!m_Failed && !statement.m_Tokens.empty())
    {
        m_Failed = true;
        m_Error = "the last statement has no ';' (file truncated?); it is ignored";
        m_ErrorLine = statement.m_Line;
    }
    statement.m_Tokens.clear();
    return false;
}
