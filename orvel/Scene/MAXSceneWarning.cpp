/*
 * Puts scene warnings on screen and keeps their one fixed text, converted on first use and held
 * for the process.
 */
#include "orvel/Scene/MAXSceneWarning.h"

#include "platform/win32/Win32MessageBox.h"
#include "platform/win32/Win32Text.h"

void ShowSceneWarning(const std::string& a_strText)
{
    MessageBox(nullptr, a_strText.c_str(), "", MB_OK);
}

const std::string& UnsupportedMaterialText()
{
    static const std::string strText = Utf8ToCp949("지원하지 않는 Type의 Material이 발견되었습니다. : \n\n");
    return strText;
}
