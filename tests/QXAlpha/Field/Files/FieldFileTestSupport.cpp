/*
 * Points the file layer at a test's temporary folder while the test runs, and gives tests
 * little-endian access to single words of a fixture and the text of a thrown SystemError.
 */
#include "tests/QXAlpha/Field/Files/FieldFileTestSupport.h"

#include "orvel/Files/ORVFile.h"
#include "platform/pivrel/Exception.h"
#include "tools/datagen/lib/Base/DataGen.h"

#include <cstring>

void FieldFileTest::SetUp()
{
    ORVSetRoots("", Root().c_str());
}

void FieldFileTest::TearDown()
{
    // Runs before m_Temp is destroyed, so the roots stop naming the folder first.
    ORVSetRoots("", "");
}

void FieldFileTest::Write(const char* a_szFormat, int a_nNumber, const std::vector<std::uint8_t>& a_Bytes)
{
    datagen::WriteDataFile(Root(), a_szFormat, a_nNumber, a_Bytes);
}

void PatchI32(std::vector<std::uint8_t>& a_Bytes, size_t a_nOffset, std::int32_t a_nValue)
{
    // Low byte first: -4 becomes FC FF FF FF. at() throws if the word runs past the end.
    for (int i = 0; i < 4; ++i)
        a_Bytes.at(a_nOffset + i) = static_cast<std::uint8_t>(static_cast<std::uint32_t>(a_nValue) >> (8 * i));
}

std::int32_t ReadI32(const std::vector<std::uint8_t>& a_Bytes, size_t a_nOffset)
{
    std::uint32_t nValue = 0;
    for (int i = 0; i < 4; ++i)
        nValue |= static_cast<std::uint32_t>(a_Bytes.at(a_nOffset + i)) << (8 * i);
    return static_cast<std::int32_t>(nValue);
}

std::string SystemErrorText(const std::function<void()>& a_Call)
{
    try {
        a_Call();
    } catch (const SystemError& e) {
        return e.GetText();
    }
    return "no SystemError";
}
