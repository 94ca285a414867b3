// The scene reader's two warnings (a material of an unsupported class, a duplicated node name):
// a plain message box with an empty caption and an OK button; the reading goes on once it is
// closed. Tests catch the boxes with the window layer's message box sink.
#pragma once

#include <string>

// a_strText is code page 949, as the game's texts and the scene's names are.
void ShowSceneWarning(const std::string& a_strText);

// "지원하지 않는 Type의 Material이 발견되었습니다. : \n\n" in code page 949.
const std::string& UnsupportedMaterialText();
