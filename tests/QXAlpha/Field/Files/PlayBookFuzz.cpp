// libFuzzer target: any bytes as a play book. A loaded book's every entry names a text that ends
// inside the pool; a book that does not hold up throws SystemError.
#include "QXAlpha/Field/Files/QXPlayBook.h"
#include "platform/pivrel/Exception.h"
#include "tests/QXAlpha/Field/Files/FieldFuzzSupport.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    WriteFuzzFile("FPB/0001.fpb", a_pData, a_nSize);
    try {
        const QXPlayBook book = QXPlayBook::Load(1);
        volatile size_t nLength = 0;
        for (int32_t i = 0; i < book.nText; ++i)
            nLength = nLength + std::strlen(book.FindText(book.pText[i].nID));
    } catch (const SystemError&) {}
    return 0;
}
