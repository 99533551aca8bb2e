// Maya ASCII tokens: strings before comments and terminators, since strings hold ';' and '//'.
#include "XTokenizer.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

bool XParseNumber(std::string_view text, double& value)
{
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+')
        ++first;
    if (first == last)
        return false;
    // Most numbers of a mesh are indices: plain integers of up to 15 digits are exact in a double.
    const bool negative = *first == '-';
    const char* digits = first + negative;
    // Short decimals ("0.01") too: up to 15 digits and a power of ten up to 1e22 are both exact
    // in a double, so one correctly rounded division gives what from_chars gives.
    if (digits != last && last - digits <= 16)
    {
        static constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        unsigned long long whole = 0;
        const char* p = digits;
        while (p != last && *p >= '0' && *p <= '9')
            whole = whole * 10 + static_cast<unsigned long long>(*p++ - '0');
        const char* point = p;
        if (p != last && *p == '.' && p != digits)
        {
            ++p;
            while (p != last && *p >= '0' && *p <= '9')
                whole = whole * 10 + static_cast<unsigned long long>(*p++ - '0');
        }
        const long fraction = point == last ? 0 : p - point - 1;
        if (p == last && p - digits - (point != last) <= 15 && fraction != 0 && point != last - 1)
        {
            const double magnitude = static_cast<double>(whole) / kTens[fraction];
            value = negative ? -magnitude : magnitude;
            return true;
        }
        if (p == last && point == last && last - digits <= 15)
        {
            value = negative ? -static_cast<double>(whole) : static_cast<double>(whole);
            return true;
        }
    }
    auto result = std::from_chars(first, last, value);
    return result.ec == std::errc() && result.ptr == last;
}

namespace
{
// Character classes by table: the scan of every byte of a large file tests them.
enum : unsigned char
{
    kSpace = 1,   // white space
    kEndsWord = 2 // white space, ';', '"', '(' and ')'
};
struct XClasses
{
    unsigned char m_Of[256] = {};
    constexpr XClasses()
    {
        for (unsigned char c : {' ', '\t', '\r', '\n', '\f', '\v'})
            m_Of[c] = kSpace | kEndsWord;
        for (unsigned char c : {';', '"', '(', ')'})
            m_Of[c] = kEndsWord;
    }
};
constexpr XClasses g_Classes;

bool IsSpace(char c) { return g_Classes.m_Of[static_cast<unsigned char>(c)] & kSpace; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool EndsWord(char c) { return g_Classes.m_Of[static_cast<unsigned char>(c)] & kEndsWord; }

// Most tokens of a large file are short numbers ("12", "-0.25"): they are read as they are
// scanned, with the values XParseNumber gives them. Anything else (exponents, long digit
// strings, "5.", a number glued to letters) is left to the general path.
constexpr double kTens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr std::uint64_t kWholeTens[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

// How many of the eight characters at p are digits before the first one that is not (8 when
// all are), and their value; the characters after that first non-digit may be anything.
inline __attribute__((always_inline)) unsigned LeadingDigits(const char* p, std::uint64_t& value)
{
    std::uint64_t chunk;
    std::memcpy(&chunk, p, 8); // the first character in the lowest byte
    chunk ^= 0x3030303030303030u; // digits become 0..9
    // A byte of 10 or more gets its top bit set by the addition; a carry out of such a byte
    // can only spoil the bytes after it.
    const std::uint64_t over = ((chunk + 0x7676767676767676u) | chunk) & 0x8080808080808080u;
    const unsigned n = over ? static_cast<unsigned>(__builtin_ctzll(over)) / 8 : 8;
    if (n == 0)
        return 0;
    // The n digits moved to the top bytes, zeros before them: eight digits, paired up thrice.
    std::uint64_t v = chunk << (8 * (8 - n));
    v = (v * 10 + (v >> 8)) & 0x00ff00ff00ff00ffu;
    v = (v * 100 + (v >> 16)) & 0x0000ffff0000ffffu;
    value = (v * 10000 + (v >> 32)) & 0xffffffffu;
    return n;
}

inline __attribute__((always_inline)) bool ScanShortNumber(const char* first, const char* end, XToken& token)
{
    const bool negative = *first == '-';
    const char* p = first + negative;
    if (p == end || !IsDigit(*p))
        return false;
    // One digit alone: edge flags, corner counts and UV set indices.
    if (end - p >= 2 && EndsWord(p[1]))
    {
        const double digit = static_cast<double>(*p - '0');
        token.m_Number = negative ? -digit : digit;
        token.m_Kind = XToken::kNumber;
        token.m_Text = std::string_view(first, static_cast<size_t>(p + 1 - first));
        return true;
    }
    // Eight characters at a time where the text goes on far enough: most numbers have fewer
    // than eight digits before and after the point. The rest take the loops below.
    if (end - p >= 24)
    {
        std::uint64_t whole = 0, fraction = 0;
        const unsigned n = LeadingDigits(p, whole);
        unsigned m = 0;
        if (n < 8 && (p[n] != '.' || ((m = LeadingDigits(p + n + 1, fraction)) > 0 && m < 8)))
        {
            const char* const stop = p + n + (m ? m + 1 : 0);
            if (!EndsWord(*stop))
                return false;
            const double magnitude =
                m ? static_cast<double>(whole * kWholeTens[m] + fraction) / kTens[m]
                  : static_cast<double>(whole);
            token.m_Number = negative ? -magnitude : magnitude;
            token.m_Kind = XToken::kNumber;
            token.m_Text = std::string_view(first, static_cast<size_t>(stop - first));
            return true;
        }
    }
    const char* const limit = end - p > 16 ? p + 16 : end;
    unsigned long long whole = 0;
    while (p != limit && IsDigit(*p))
        whole = whole * 10 + static_cast<unsigned long long>(*p++ - '0');
    int fraction = 0;
    if (p != limit && *p == '.')
    {
        const char* const point = p++;
        while (p != limit && IsDigit(*p))
            whole = whole * 10 + static_cast<unsigned long long>(*p++ - '0');
        fraction = static_cast<int>(p - point - 1);
        if (fraction == 0)
            return false;
    }
    const long digitCount = p - first - negative - (fraction > 0);
    if (digitCount > 15 || (p != end && !EndsWord(*p)))
        return false;
    // Most are indices: a division only where there is a fraction (the same value either way).
    const double magnitude = fraction ? static_cast<double>(whole) / kTens[fraction] : static_cast<double>(whole);
    token.m_Number = negative ? -magnitude : magnitude;
    token.m_Kind = XToken::kNumber;
    token.m_Text = std::string_view(first, static_cast<size_t>(p - first));
    return true;
}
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
        const size_t start = ++m_Pos;
        // Most strings hold no escape: their text is a view into the file.
        while (m_Pos < m_Text.size() && m_Text[m_Pos] != '"' && m_Text[m_Pos] != '\\')
        {
            if (m_Text[m_Pos] == '\n')
                ++m_Line;
            ++m_Pos;
        }
        if (m_Pos < m_Text.size() && m_Text[m_Pos] == '"')
        {
            token.m_Text = m_Text.substr(start, m_Pos - start);
            ++m_Pos;
            return true;
        }
        std::string decoded(m_Text.substr(start, m_Pos - start));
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
            decoded += ch;
        }
        m_Decoded.push_back(std::move(decoded));
        token.m_Text = std::string_view(m_Decoded.back());
        return true;
    }
    if (c == ';' || c == '(' || c == ')')
    {
        token.m_Kind = c == ';' ? XToken::kWord : c == '(' ? XToken::kLParen : XToken::kRParen;
        token.m_Text = m_Text.substr(m_Pos, 1);
        ++m_Pos;
        return true;
    }
    const size_t start = m_Pos;
    const char* const text = m_Text.data();
    const size_t size = m_Text.size();
    if (ScanShortNumber(text + start, text + size, token))
    {
        m_Pos = start + token.m_Text.size();
        return true;
    }
    size_t pos = m_Pos;
    while (pos < size && !EndsWord(text[pos]))
        ++pos;
    m_Pos = pos;
    token.m_Text = m_Text.substr(start, m_Pos - start);
    const std::string_view t = token.m_Text;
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

// ( "a" + "b" + ... ) is one string value; joined in place, as most statements hold none.
void XTokenizer::JoinConcatenations(std::vector<XToken>& tokens)
{
    size_t out = 0;
    for (size_t i = 0; i < tokens.size(); ++i, ++out)
    {
        if (tokens[i].m_Kind == XToken::kLParen && i + 2 < tokens.size() && tokens[i + 1].m_Kind == XToken::kString)
        {
            size_t j = i + 2;
            while (j + 1 < tokens.size() && tokens[j].m_Kind == XToken::kPlus && tokens[j + 1].m_Kind == XToken::kString)
                j += 2;
            if (j < tokens.size() && tokens[j].m_Kind == XToken::kRParen)
            {
                XToken joined = tokens[i + 1];
                if (j > i + 2)
                {
                    std::string text(joined.m_Text);
                    for (size_t k = i + 3; k < j; k += 2)
                        text += tokens[k].m_Text;
                    m_Decoded.push_back(std::move(text));
                    joined.m_Text = std::string_view(m_Decoded.back());
                }
                tokens[out] = joined;
                i = j;
                continue;
            }
        }
        tokens[out] = tokens[i];
    }
    tokens.resize(out);
}

XTokenizer::XTokenizer(std::istream& in, size_t size) : m_Size(size), m_In(&in)
{
    // the whole of a small file in the first read, and room to see its end
    m_Capacity = std::min(std::max(size + 1, size_t(4096)), size_t(8) << 20);
    m_Buffer.reset(new char[m_Capacity]);
    Refill(0);
}

bool XTokenizer::Refill(size_t start)
{
    if (!m_In)
        return false;
    const size_t kept = m_Text.size() - start;
    // A statement longer than half the buffer doubles it, so that every read brings a good part.
    if (kept > m_Capacity / 2)
    {
        const size_t capacity = 2 * m_Capacity;
        std::unique_ptr<char[]> larger(new char[capacity]);
        if (kept > 0)
            std::memcpy(larger.get(), m_Text.data() + start, kept);
        m_Buffer = std::move(larger);
        m_Capacity = capacity;
    }
    else if (kept > 0)
        std::memmove(m_Buffer.get(), m_Text.data() + start, kept);
    m_In->read(m_Buffer.get() + kept, static_cast<std::streamsize>(m_Capacity - kept));
    const size_t got = static_cast<size_t>(m_In->gcount());
    if (m_In->bad())
        m_ReadFailed = true;
    if (got == 0)
        m_In = nullptr; // the end (or a failed read): what is there is the whole rest
    m_Text = std::string_view(m_Buffer.get(), kept + got);
    m_Pos = 0;
    return got > 0;
}

bool XTokenizer::Next(XStatement& statement)
{
    for (;;)
    {
        const size_t start = m_Pos;
        const int line = m_Line;
        if (NextInText(statement))
            return true;
        if (!m_In)
            return false;
        // The statement runs on past the text read so far (a token, string or comment may be
        // cut): it is read again from its start once more text is there.
        m_Failed = false;
        m_Error.clear();
        m_ErrorLine = 0;
        m_Joins = false;
        m_Line = line;
        if (!Refill(start))
        {
            m_Pos = 0;
            return NextInText(statement);
        }
    }
}

bool XTokenizer::NextInText(XStatement& statement)
{
    statement.m_Tokens.clear();
    statement.m_Line = 0;
    m_Decoded.clear();
    std::vector<XToken>& tokens = statement.m_Tokens;
    const char* const text = m_Text.data();
    const size_t size = m_Text.size();
    XToken token;
    for (;;)
    {
        // Short numbers and the face records' keys (f, mu) are most of a large file's tokens:
        // they are read here, straight into the statement; anything else (strings, flags,
        // comments, ';') takes the general path.
        if (!m_Failed)
        {
            const size_t before = tokens.size();
            size_t pos = m_Pos;
            for (;;)
            {
                while (pos < size && text[pos] == ' ')
                    ++pos;
                if (pos >= size)
                    break;
                const char c = text[pos];
                if (IsDigit(c) || c == '-')
                {
                    XToken& number = tokens.emplace_back();
                    if (!ScanShortNumber(text + pos, text + size, number))
                    {
                        tokens.pop_back();
                        break;
                    }
                    number.m_Line = m_Line;
                    pos += number.m_Text.size();
                    continue;
                }
                if (c == '\n' || c == '\t')
                {
                    m_Line += c == '\n';
                    ++pos;
                    continue;
                }
                // a bare word of letters alone: no number, flag or '+'
                size_t last = pos;
                while (last < size &&
                       ((text[last] >= 'a' && text[last] <= 'z') || (text[last] >= 'A' && text[last] <= 'Z')))
                    ++last;
                if (last == pos || (last < size && !EndsWord(text[last])))
                    break;
                XToken& word = tokens.emplace_back();
                word.m_Text = m_Text.substr(pos, last - pos);
                word.m_Line = m_Line;
                pos = last;
            }
            m_Pos = pos;
            if (before == 0 && !tokens.empty())
                statement.m_Line = tokens[0].m_Line;
        }
        if (!NextToken(token))
            break;
        // .ma files hold no ';' outside strings but the terminators, parentheses or not.
        if (token.m_Kind == XToken::kWord && token.m_Text == ";")
        {
            if (statement.m_Tokens.empty())
                continue; // a lone ';'
            if (m_Joins)
                JoinConcatenations(statement.m_Tokens);
            m_Joins = false;
            return true;
        }
        if (statement.m_Tokens.empty())
            statement.m_Line = token.m_Line;
        m_Joins = m_Joins || token.m_Kind == XToken::kLParen;
        statement.m_Tokens.push_back(token);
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
