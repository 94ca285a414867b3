#include "platform/win32/Win32Text.h"

#include "platform/pivrel/Exception.h"

#include <cerrno>
#include <iconv.h>

namespace {

// One conversion descriptor for the length of one call: iconv_t is not shareable between threads.
class TIconv {
public:
    TIconv(const char* a_szTo, const char* a_szFrom) : m_hConv(iconv_open(a_szTo, a_szFrom))
    {
        if (m_hConv == reinterpret_cast<iconv_t>(-1)) {
            SystemError error;
            error.PushMessagef("Text conversion from %s to %s is not available", a_szFrom, a_szTo);
            throw error;
        }
    }
    ~TIconv() { iconv_close(m_hConv); }
    TIconv(const TIconv&) = delete;
    TIconv& operator=(const TIconv&) = delete;
    iconv_t Get() const { return m_hConv; }

private:
    iconv_t m_hConv;
};

// Bytes to skip over one bad UTF-8 character: a whole well-formed sequence (valid but without a
// form in the target), else one byte, so that a broken sequence never swallows the text after it.
size_t Utf8SkipLength(const char* a_pText, size_t a_nLeft)
{
    const auto cLead = static_cast<unsigned char>(a_pText[0]);
    size_t nLength = 1;
    if (cLead >= 0xF0 && cLead <= 0xF4)
        nLength = 4;
    else if (cLead >= 0xE0 && cLead <= 0xEF)
        nLength = 3;
    else if (cLead >= 0xC2 && cLead <= 0xDF)
        nLength = 2;
    if (nLength > a_nLeft)
        return 1;
    for (size_t i = 1; i < nLength; ++i) {
        if ((static_cast<unsigned char>(a_pText[i]) & 0xC0) != 0x80)
            return 1;
    }
    return nLength;
}

// Converts the whole text. Strict: returns false at the first bad sequence. Lenient: writes '?'
// for it and goes on; a bad sequence is skipped byte by byte from CP949, character by character
// from UTF-8.
bool Convert(const char* a_szTo, const char* a_szFrom, std::string_view a_strIn, bool a_bStrict, std::string& a_strOut)
{
    TIconv conv(a_szTo, a_szFrom);
    const bool bFromUtf8 = std::string_view(a_szFrom) == "UTF-8";
    a_strOut.clear();
    char* pIn = const_cast<char*>(a_strIn.data());
    size_t nInLeft = a_strIn.size();
    char buffer[1024];
    while (nInLeft > 0) {
        char* pOut = buffer;
        size_t nOutLeft = sizeof(buffer);
        const size_t nResult = iconv(conv.Get(), &pIn, &nInLeft, &pOut, &nOutLeft);
        const int nError = errno;
        a_strOut.append(buffer, static_cast<size_t>(pOut - buffer));
        if (nResult != static_cast<size_t>(-1))
            continue;
        if (nError == E2BIG)
            continue;
        if (a_bStrict)
            return false;
        a_strOut += '?';
        size_t nSkip = 1;
        if (nError == EINVAL)
            nSkip = nInLeft;  // cut short at the end
        else if (bFromUtf8)
            nSkip = Utf8SkipLength(pIn, nInLeft);
        pIn += nSkip;
        nInLeft -= nSkip;
        iconv(conv.Get(), nullptr, nullptr, nullptr, nullptr);
    }
    return true;
}

}  // namespace

std::string Cp949ToUtf8(std::string_view a_strText)
{
    std::string strOut;
    Convert("UTF-8", "CP949", a_strText, false, strOut);
    return strOut;
}

std::string Utf8ToCp949(std::string_view a_strText)
{
    std::string strOut;
    Convert("CP949", "UTF-8", a_strText, false, strOut);
    return strOut;
}

std::string TextToUtf8(std::string_view a_strText)
{
    std::string strOut;
    if (Convert("UTF-8", "CP949", a_strText, true, strOut))
        return strOut;
    if (Convert("UTF-8", "UTF-8", a_strText, true, strOut))
        return std::string(a_strText);
    return Cp949ToUtf8(a_strText);
}
