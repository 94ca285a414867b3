/*
 * Writes box screens into a data root, makes lists over them and reads back where the items stand
 * and which are open. A box has to be written before the list or item that names its screen is
 * made, and MakeList and AddItems keep that order.
 */
#include "tests/QXAlpha/Engine/UI/widgets/ListTestSupport.h"

#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Tables/ScreenLayout.h"

void WriteBoxScreen(const std::filesystem::path& a_Root, int a_nScreen, int a_nWidth, int a_nHeight, bool a_bRegion)
{
    datagen::ScreenLayout layout;
    layout.Size[0] = a_nWidth;
    layout.Size[1] = a_nHeight;
    layout.bRegion = a_bRegion;
    datagen::WriteDataFile(a_Root, datagen::FRAME_DATA_FILE, a_nScreen, datagen::EncodeScreen(layout));
}

std::pair<int, int> PositionOf(const QXWindow* a_pWindow)
{
    const ORVVector3 position = a_pWindow->GetVisualPosition();
    // The cast cuts toward zero, so -0.5 reads as 0.
    return {static_cast<int>(position.x), static_cast<int>(position.y)};
}

std::vector<std::pair<int, int>> Positions(const QXWList* a_pList)
{
    std::vector<std::pair<int, int>> positions;
    for (const auto& pInfo : a_pList->GetItems())
        positions.push_back(PositionOf(pInfo->pWindow));
    return positions;
}

std::vector<int> OpenFlags(const QXWList* a_pList)
{
    std::vector<int> flags;
    for (const auto& pInfo : a_pList->GetItems())
        flags.push_back(pInfo->pWindow->IsOpen());
    return flags;
}

QXWListItem* Item(const QXWList* a_pList, int a_nIndex)
{
    // A bad index throws from at(); a negative one becomes a huge size_t and throws too.
    return a_pList->GetItems().at(static_cast<size_t>(a_nIndex))->pWindow;
}

QXWList* ListTest::MakeList(int a_nWidth, int a_nHeight)
{
    WriteBox(10, a_nWidth, a_nHeight);
    return new QXWList(10, 0, 0, &m_Owner, m_pWindowSystem.get(), 60);
}

void ListTest::AddItems(QXWList* a_pList, const std::vector<std::pair<int, int>>& a_Sizes, int a_nKind)
{
    for (const auto& [nWidth, nHeight] : a_Sizes) {
        const int nScreen = m_nNextScreen++;
        WriteBox(nScreen, nWidth, nHeight);
        // The id counts the items present now, so it can repeat after a removal: take 100 out of
        // 100 to 102 and the next is 102 again.
        a_pList->AddItem(nScreen, -1, -1, 100 + a_pList->GetCount(), a_nKind);
    }
}
