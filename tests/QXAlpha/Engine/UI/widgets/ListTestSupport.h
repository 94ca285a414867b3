// Shared by the list tests: screen definitions of plain boxes (a size and nothing else), lists made
// over them on the window fixture, and the positions and open flags of their items.
#pragma once

#include <filesystem>
#include <utility>
#include <vector>

#include "QXAlpha/Engine/UI/QXWList.h"
#include "QXAlpha/Engine/UI/QXWListItem.h"
#include "tests/QXAlpha/Engine/UI/window/WindowTestSupport.h"

// A screen definition of that size under a work root; with a region, the box takes the mouse.
void WriteBoxScreen(const std::filesystem::path& a_Root, int a_nScreen, int a_nWidth, int a_nHeight,
                    bool a_bRegion = false);
std::pair<int, int> PositionOf(const QXWindow* a_pWindow);
// The local positions of the items in layout order.
std::vector<std::pair<int, int>> Positions(const QXWList* a_pList);
// The open flags of the items in layout order.
std::vector<int> OpenFlags(const QXWList* a_pList);
QXWListItem* Item(const QXWList* a_pList, int a_nIndex);

class ListTest : public WindowTest {
protected:
    void WriteBox(int a_nScreen, int a_nWidth, int a_nHeight)
    {
        WriteBoxScreen(m_Temp.Path(), a_nScreen, a_nWidth, a_nHeight);
    }
    // A list of that size under the window system, owned by m_Owner.
    QXWList* MakeList(int a_nWidth, int a_nHeight);
    // Items of these sizes with type ids 100, 101, ...; each gets its own screen from 200 on.
    void AddItems(QXWList* a_pList, const std::vector<std::pair<int, int>>& a_Sizes, int a_nKind = 0);

    int m_nNextScreen = 200;
};
