// The status screen of the demo set drawn by the Direct3D driver on a 640 x 480 window and read
// back: each tab's panel and pieces stand where the screen's layout puts them, and an item's
// description stands on the footer.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Objects/QXFontObj.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/UI/QXButton.h"
#include "QXAlpha/Engine/UI/QXWList.h"
#include "QXAlpha/Engine/Visual/QXVFont2Obj.h"
#include "QXAlpha/Field/Menu/QXFldStatusLayout.h"
#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "QXAlpha/Kernel/System/QXInput.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "platform/win32/Win32Text.h"
#include "tests/QXAlpha/Engine/UI/window/InterfacePixels.h"
#include "tests/support/DriverTestSupport.h"
#include "tests/support/LabelStrokes.h"
#include "tests/QXAlpha/Field/Menu/FieldMenuTestSupport.h"
#include "tests/support/TempDir.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Demo/DemoFaces.h"
#include "tools/datagen/lib/Demo/DemoField.h"
#include "tools/datagen/lib/Demo/DemoItems.h"
#include "tools/datagen/lib/Demo/DemoMenu.h"
#include "tools/datagen/lib/Demo/DemoModels.h"
#include "tools/datagen/lib/Demo/DemoNames.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// On 640 x 480 the status screen stands at (0, 30) and its panels at (20, 140).
constexpr int kPanelX = 20;
constexpr int kPanelY = 140;
constexpr uint32_t kWhite = 0xFFFFFFFFu;  // the demo's first text colour

std::unique_ptr<TempDir> g_pData;

uint32_t Argb(uint32_t a_nRgb)
{
    return 0xFF000000u | a_nRgb;
}

// A rectangle of the panel's own coordinates, a_nInset in from each edge, on the screen.
RECT InPanel(int a_nX, int a_nY, int a_nW, int a_nH, int a_nInset = 2)
{
    return RECT{kPanelX + a_nX + a_nInset, kPanelY + a_nY + a_nInset, kPanelX + a_nX + a_nW - a_nInset,
                kPanelY + a_nY + a_nH - a_nInset};
}

// The stat changes an item's text (UTF-8) names: the row of each stat the status tab labels, with
// its signed number.
std::map<int, int> SaidChanges(const std::string& a_strText)
{
    std::map<int, int> said;
    for (int k = 0; k < 5; ++k) {
        const std::regex change(std::string(datagen::DEMO_STAT_NAMES[k]) + " ([+-][0-9]+)");
        std::smatch match;
        if (std::regex_search(a_strText, match, change))
            said[k] = std::stoi(match[1].str());
    }
    return said;
}

int CountNear(const BackBufferImage& a_rImage, uint32_t a_dwColor, RECT a_Rect)
{
    const int nArea = (a_Rect.right - a_Rect.left) * (a_Rect.bottom - a_Rect.top);
    return nArea - a_rImage.CountOther(a_dwColor, a_Rect);
}

class StatusPixelTest : public D3DOrvelTest {
protected:
    StatusPixelTest() : D3DOrvelTest(kWidth, kHeight) {}

    // The demo's tables, fonts, sprites and field screens, written once.
    static void SetUpTestSuite()
    {
        g_pData = std::make_unique<TempDir>();
        datagen::WriteEngineData(g_pData->Path());
        datagen::WriteDemoField(g_pData->Path());
    }
    static void TearDownTestSuite() { g_pData.reset(); }

    void SetUp() override
    {
        D3DOrvelTest::SetUp();
        ASSERT_NE(MakeOrvel(16, &gOrvel), nullptr);
        ORVSetRoots("", (g_pData->Path().string() + "/").c_str());
        m_SavedInfo = g_CreateInfo;
        g_CreateInfo.m_nWidth = kWidth;
        g_CreateInfo.m_nHeight = kHeight;
        CreateObjManager(nullptr);
        g_pOM->InitObjSlotObs2(QXKIND_OBS2, 16);
        g_pOM->InitObjSlotFont(QXKIND_FONT, 100);
        g_pOM->InitObjSlotBgr(QXKIND_BGR, 100);  // the labels
        g_pOM->InitObjSlotSnd(QXKIND_SND, 20);   // a click that changes nothing sounds
        g_pOM->CreateTSlotBuffer(256, 256, 256, 32);
        g_pOM->CreateTSlotBuffer(256, 256, 64, 32);
        g_pOM->CreateTSlotBuffer(256, 256, 128, 16);
        g_pOM->CreateTSlotBuffer(2048, 64, 2048, 16);
        ORVClearRender();
        ORVRegDisable(GL_LIGHTING);
        m_pDM = std::make_unique<QXDataManager>();
        g_pDM = m_pDM.get();
        g_pDM->LoadParty();
        // Every table, as the game has them: the rule of what a character may hold reads them.
        g_pDM->ZDLQ_0();
        g_pDM->ZDLQ_1();
        g_pDM->ZDLQ_2();
        g_pDM->ZDLQ_3();
        g_pDM->LoadSingiTable();
        // The menu's sound options read the volumes.
        g_pSoundSystem = &m_Sound;
        m_pWindowSystem = std::make_unique<QXWindowSystem>();
        g_pWindowSystem = m_pWindowSystem.get();
        m_pDealer = std::make_unique<MenuFldDealer>();
        g_pDM->CopyParty(&m_pDealer->GetParty());
        m_pMenu = m_pDealer->MakeMenu();
        // Opened as the player opens it: the system menu's status entry.
        m_pMenu->SetMenuMode(QXFMM_SYSTEM);
        m_pMenu->OnReceive(m_pMenu->m_pSystemMenu, QXWL_CHOSEN, QXFM_KEY_STATUS, 0);
    }

    void TearDown() override
    {
        m_pWindowSystem->DeleteChildren();
        m_pDealer.reset();
        g_pWindowSystem = nullptr;
        g_pSoundSystem = nullptr;
        m_pWindowSystem.reset();
        g_pDM->FreeItemTable();
        g_pDM->FreeSingiTable();
        g_pDM = nullptr;
        m_pDM.reset();
        if (g_pOM != nullptr) {
            g_pOM->DestroyObjSlotFont();
            g_pOM->DestroyObjSlotBgr();
            g_pOM->DestroyObjSlotSnd();
            g_pOM->DestroyObjSlotObs2();
            g_pOM->ReleaseTSlotBuffers();
        }
        DestroyObjManager();
        ORVClearRender();
        ORVSetRoots("", "");
        g_CreateInfo = m_SavedInfo;
        D3DOrvelTest::TearDown();
    }

    // As the field draws its interface: the world's projection, the window system's tree over
    // the cleared background (64, 128, 192).
    BackBufferImage Draw()
    {
        m_pWindowSystem->TransformTree();
        BackBufferImage image = DrawWindowSystem(m_pOrvel.get());
        EXPECT_EQ(image.nWidth, kWidth);
        return image;
    }

    QXWindow* Wnd(int a_ID) const { return m_pMenu->StatusWindow(a_ID); }
    // The tab list's own click on a tab.
    void ChooseTab(int a_nTab)
    {
        QXGameObj2* pTabs = m_pMenu->m_pStatusMenu->FindChild(QXFM_STATUS_TABS);
        pTabs->OnReceive(pTabs->FindChild(a_nTab), QXMOUSE_LEFT + QXKS_PRESSED, 0, 0);
    }
    void Send(int a_ID, int a_nCode) { m_pMenu->OnReceive(Wnd(a_ID), a_nCode, 0, 0); }
    // One tick of the field's input as the menu takes it: the keys with their counters (1 pressed,
    // -1 released), every other key up, and the pointer at (x, y).
    void Input(int a_nX, int a_nY, std::vector<std::pair<int, int>> a_Keys = {})
    {
        std::memset(g_KeyCount, 0, sizeof(g_KeyCount));
        for (const auto& [nKey, nCount] : a_Keys)
            g_KeyCount[nKey] = nCount;
        g_PrevCursorPos = g_CursorPos;
        g_CursorPos = POINT{a_nX, a_nY};
        m_pMenu->DispatchKeys();
        m_pMenu->DispatchMouse();
        m_pWindowSystem->ProcessTree();
    }
    // A key pressed and let go, the pointer where it is.
    void Tap(int a_nKey)
    {
        for (const int nCount : {1, -1, 0})
            Input(g_CursorPos.x, g_CursorPos.y, {{a_nKey, nCount}});
    }
    // The text on the footer, as the game stores it; empty when it shows none.
    std::string FooterText() const
    {
        const QXVFont2Obj* pText = Wnd(QXFS_FOOTER)->GetNameObj();
        if (pText == nullptr || pText->GetFontObj()->pString == nullptr)
            return "";
        return std::string(pText->GetFontObj()->pString.get(), static_cast<size_t>(pText->GetFontObj()->nLength));
    }

    ORVCreateInfo m_SavedInfo{};
    std::unique_ptr<QXDataManager> m_pDM;
    QXSoundSystem m_Sound;
    std::unique_ptr<QXWindowSystem> m_pWindowSystem;
    std::unique_ptr<MenuFldDealer> m_pDealer;
    QXFldMenu* m_pMenu = nullptr;
};

// The demo's member 0 holds elements 1 to 5 in head, breast, abdomen, arm and leg: by the stat
// rows' order (breast, head, arm, abdomen, leg) elements 2, 1, 4, 3 and 5.
constexpr int kRowElements[5] = {2, 1, 4, 3, 5};
// The colour the frame is cleared to, behind the interface.
constexpr uint32_t kBehind = 0xFF4080C0;

TEST_F(StatusPixelTest, TheStatusTabShowsItsPanelTheFacesAndEachBodyElementOnItsRow)
{
    const BackBufferImage image = Draw();
    const uint32_t dwPanel = Argb(datagen::DEMO_STATUS_PANELS[0]);
    EXPECT_EQ(image.CountOther(dwPanel, InPanel(0, 0, 60, 40)), 0);
    EXPECT_EQ(image.CountOther(dwPanel, InPanel(440, 0, 40, 190)), 0);
    // Below the panel the bare screen shows what lies behind it.
    EXPECT_EQ(image.CountOther(kBehind, InPanel(0, 192, 480, 16)), 0);
    const int rowY[5] = {45, 69, 93, 117, 141};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        const uint32_t dwElement = Argb(datagen::DEMO_ELEMENT_COLORS[kRowElements[k] - 1]);
        EXPECT_EQ(image.CountOther(dwElement,
                                   InPanel(135, rowY[k], datagen::DEMO_ELEMENT_WIDTH, datagen::DEMO_ELEMENT_HEIGHT)),
                  0);
    }
    // Elements 6 and 7 sit in no body slot: nowhere on the panel.
    for (int e : {6, 7})
        EXPECT_EQ(CountNear(image, Argb(datagen::DEMO_ELEMENT_COLORS[e - 1]), InPanel(0, 0, 480, 190, 0)), 0) << e;
    // Member 0's face dropped by 24, member 1's not, each the head of its figure on its ground; the
    // status tab pressed, the runel tab not.
    for (const auto& [nMember, nLeft, nTop] : {std::tuple{0, 20, 64}, std::tuple{1, 73, 40}}) {
        const datagen::Picture face = datagen::DemoTalkFacePicture(datagen::DemoMemberLook(nMember));
        const auto faceColour = [&](int a_nX, int a_nY) {
            const uint8_t* p = face.At(a_nX, a_nY);
            return Argb((uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2]);
        };
        EXPECT_NE(faceColour(1, 1), faceColour(24, 21));
        EXPECT_EQ(image.CountOther(faceColour(1, 1), RECT{nLeft + 1, nTop + 1, nLeft + 8, nTop + 4}), 0) << nMember;
        EXPECT_EQ(image.CountOther(faceColour(24, 21), RECT{nLeft + 16, nTop + 19, nLeft + 32, nTop + 25}), 0)
            << nMember;
    }
    EXPECT_EQ(image.CountOther(kBehind, RECT{22, 42, 66, 62}), 0);
    // Each tab's colour left of its label, which is written in white in its middle.
    EXPECT_EQ(image.CountOther(Argb(0x7090C8), RECT{512, 162, 530, 182}), 0);
    EXPECT_EQ(image.CountOther(Argb(0x2C3C58), RECT{512, 188, 530, 208}), 0);
    EXPECT_GT(CountNear(image, kWhite, RECT{530, 162, 600, 182}), 20);
    EXPECT_GT(CountNear(image, kWhite, RECT{530, 188, 600, 208}), 20);
    // No description yet: the footer, under the panels and as wide, is bare.
    EXPECT_EQ(image.CountOther(Argb(datagen::DEMO_STATUS_FOOTER), RECT{kPanelX, 352, kPanelX + 480, 408}), 0);
}

// The faces along the top tell the members apart: no two alike, each with its own name written
// white under its head, and each the head the member shows beside the battle's scene on its turn,
// risen to leave room for the name. The battle face has no name: its shoulders reach its bottom.
TEST_F(StatusPixelTest, EachMembersFaceIsItsOwnWithItsNameAndItsBattleFacesHead)
{
    const QXPartyData& party = m_pDealer->GetParty();
    ASSERT_GE(party.m_nActor, 3);
    // The members' battle faces, where nothing else lies: along the bottom, under the footer.
    std::vector<QXWindow*> turnFaces;
    for (int32_t i = 0; i < party.m_nActor; ++i) {
        const QXChrParam* pChr = g_pDM->FindCharacter(party.GetMember(i));
        ASSERT_NE(pChr, nullptr);
        turnFaces.push_back(new QXWindow(pChr->m_TurnFace, 20 + 60 * i, 420, m_pMenu, m_pWindowSystem.get(), 999));
    }
    const BackBufferImage image = Draw();
    struct Face {
        int nLeft, nTop, nWidth, nHeight;
        uint32_t At(const BackBufferImage& a_rImage, int a_nX, int a_nY) const
        {
            return a_rImage.At(nLeft + a_nX, nTop + a_nY);
        }
    };
    const auto Place = [](const QXWindow* a_pWnd) {
        const ORVVector3 v = a_pWnd->GetWorldPos();
        return Face{static_cast<int>(v.x), static_cast<int>(v.y), a_pWnd->GetSize().sx, a_pWnd->GetSize().sy};
    };
    std::vector<Face> faces;
    for (int32_t i = 0; i < party.m_nActor; ++i) {
        SCOPED_TRACE("member " + std::to_string(i));
        const Face face = Place(Wnd(QXFS_FACE + i));
        const Face turn = Place(turnFaces[static_cast<size_t>(i)]);
        ASSERT_EQ(face.nWidth, turn.nWidth);
        ASSERT_GE(face.nHeight, turn.nHeight);
        faces.push_back(face);
        // The name: white strokes on the face's lowest rows, under the head.
        int nWhite = 0;
        for (int y = face.nHeight - 16; y < face.nHeight; ++y) {
            for (int x = 0; x < face.nWidth; ++x)
                nWhite += IsStroke(face.At(image, x, y)) ? 1 : 0;
        }
        EXPECT_GT(nWhite, 20) << "no name";
        // Whose name: the strokes under the head are those of the member's own name, and less
        // those of any other member's.
        Strokes shown;
        for (int y = datagen::DEMO_FACE_NAME_TOP; y < face.nHeight; ++y) {
            for (int x = 0; x < face.nWidth; ++x) {
                if (IsStroke(face.At(image, x, y)))
                    shown.insert({x, y});
            }
        }
        const double dOwn = TextLikeness(shown, datagen::DEMO_PARTY_NAMES[static_cast<size_t>(i)]);
        EXPECT_GE(dOwn, 0.85) << "the face does not write " << datagen::DEMO_PARTY_NAMES[static_cast<size_t>(i)];
        for (size_t j = 0; j < datagen::DEMO_PARTY_NAMES.size(); ++j) {
            if (j != static_cast<size_t>(i)) {
                EXPECT_LT(TextLikeness(shown, datagen::DEMO_PARTY_NAMES[j]), dOwn)
                    << "the face writes " << datagen::DEMO_PARTY_NAMES[j];
            }
        }
        // The battle face's head, some rows higher or not: most rows of the battle face agree with
        // the rows of the status face that lie on them (but for the blending of the pictures'
        // edges, which the drawing does a little differently at another place).
        int nBestRows = 0, nBestRise = -1;
        for (int nRise = 0; nRise <= 8; ++nRise) {
            int nRows = 0;
            for (int y = nRise; y < turn.nHeight && y - nRise < face.nHeight; ++y) {
                bool bSame = true;
                for (int x = 0; x < turn.nWidth && bSame; ++x)
                    bSame = ColorNear(turn.At(image, x, y), face.At(image, x, y - nRise), 24);
                nRows += bSame ? 1 : 0;
            }
            if (nRows > nBestRows) {
                nBestRows = nRows;
                nBestRise = nRise;
            }
        }
        EXPECT_GE(nBestRows, turn.nHeight * 3 / 4) << "the status face is not the battle face's head";
        EXPECT_EQ(nBestRise, datagen::DEMO_FACE_NAME_RISE) << "the status face's head is not risen over its name";
        // The battle face's lowest rows are the member's shoulders, in its top's colour, across its
        // middle: no band of ground for a name.
        const datagen::FigureLook look = datagen::DemoMemberLook(static_cast<size_t>(i));
        const auto byte = [](float f) { return static_cast<uint32_t>(f * 255.0f + 0.5f); };
        const uint32_t dwTop = Argb((byte(look.Top[0]) << 16) | (byte(look.Top[1]) << 8) | byte(look.Top[2]));
        int nShoulders = 0;
        for (int y = turn.nHeight - 3; y < turn.nHeight; ++y) {
            for (int x = 8; x < turn.nWidth - 8; ++x)
                nShoulders += ColorNear(turn.At(image, x, y), dwTop, 24) ? 1 : 0;
        }
        EXPECT_GE(nShoulders, 3 * (turn.nWidth - 16) * 9 / 10) << "the battle face's bottom is no shoulders";
    }
    for (size_t i = 0; i < faces.size(); ++i) {
        for (size_t j = i + 1; j < faces.size(); ++j) {
            int nDiffer = 0;
            for (int y = 0; y < std::min(faces[i].nHeight, faces[j].nHeight); ++y) {
                for (int x = 0; x < std::min(faces[i].nWidth, faces[j].nWidth); ++x)
                    nDiffer += ColorNear(faces[i].At(image, x, y), faces[j].At(image, x, y), 24) ? 0 : 1;
            }
            EXPECT_GT(nDiffer, 300) << "members " << i << " and " << j << " look alike";
        }
    }
}

TEST_F(StatusPixelTest, TheRunelTabListsBodyElementsThenTheSpareOnesWithTheirButtonsAndMarker)
{
    ChooseTab(122);
    Send(163 + 2, QXMOUSE_LEFT + QXKS_PRESSED);  // choose the breast's element
    const BackBufferImage image = Draw();
    EXPECT_EQ(image.CountOther(Argb(datagen::DEMO_STATUS_PANELS[1]), InPanel(0, 0, 70, 14)), 0);
    // The status panel is gone.
    EXPECT_EQ(CountNear(image, Argb(datagen::DEMO_STATUS_PANELS[0]), InPanel(0, 0, 480, 190, 0)), 0);
    const int rowY[7] = {16, 39, 63, 87, 111, 135, 159};
    const int elements[7] = {2, 1, 4, 3, 5, 6, 7};
    for (int r = 0; r < 7; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(image.CountOther(Argb(datagen::DEMO_ELEMENT_COLORS[elements[r] - 1]),
                                   InPanel(163, rowY[r], datagen::DEMO_ELEMENT_WIDTH, datagen::DEMO_ELEMENT_HEIGHT)),
                  0);
        // The buttons' colours round their signs.
        EXPECT_EQ(image.CountOther(Argb(datagen::DEMO_PLUS), InPanel(325, 16 + 24 * r, 16, 4)), 0);
        EXPECT_EQ(image.CountOther(Argb(datagen::DEMO_MINUS), InPanel(345, 16 + 24 * r, 16, 4)), 0);
    }
    // The marker's bars beside the chosen element, and beside no other.
    const uint32_t dwMarker = Argb(0xFFE060);
    EXPECT_EQ(image.CountOther(dwMarker, InPanel(160, 16, 2, 20, 0)), 0);
    EXPECT_EQ(image.CountOther(dwMarker, InPanel(188, 16, 2, 20, 0)), 0);
    EXPECT_EQ(CountNear(image, dwMarker, InPanel(150, 39, 50, 150, 0)), 0);
}

// Each plus button shows a plus, each minus button a minus, in the middle: a bar across and, for the
// plus alone, one down; so does a button under the pointer.
TEST_F(StatusPixelTest, ThePlusAndMinusButtonsShowTheirSigns)
{
    ChooseTab(122);
    static_cast<QXButton*>(Wnd(185 + 3))->Hover();
    static_cast<QXButton*>(Wnd(192 + 5))->Hover();
    const BackBufferImage image = Draw();
    const uint32_t dwSign = Argb(datagen::DEMO_STEP_SIGN);
    for (int r = 0; r < 7; ++r) {
        for (const bool bPlus : {true, false}) {
            SCOPED_TRACE(std::string(bPlus ? "plus" : "minus") + " of row " + std::to_string(r));
            // The button's 16 x 18, a pixel more as the view rounds it: the rows and columns that
            // hold a stroke of the sign, and how much of the sign there is.
            const int nLeft = bPlus ? 325 : 345, nTop = 16 + 24 * r;
            const auto Sign = [&](int a_nX, int a_nY, int a_nW, int a_nH) {
                return CountNear(image, dwSign, InPanel(nLeft + a_nX, nTop + a_nY, a_nW, a_nH, 0));
            };
            std::vector<int> across, down;
            for (int y = 0; y < 19; ++y) {
                if (Sign(0, y, 17, 1) >= 8)
                    across.push_back(y);
            }
            for (int x = 0; x < 17; ++x) {
                if (Sign(x, 0, 1, 19) >= 8)
                    down.push_back(x);
            }
            EXPECT_EQ(across.size(), 2u) << "the bar across";
            EXPECT_EQ(down.size(), bPlus ? 2u : 0u) << "the bar down";
            for (const int y : across)
                EXPECT_TRUE(y >= 7 && y <= 10) << "the bar across lies on row " << y;
            for (const int x : down)
                EXPECT_TRUE(x >= 6 && x <= 9) << "the bar down lies on column " << x;
            EXPECT_LE(Sign(0, 0, 17, 19), bPlus ? 40 : 22) << "more than the sign";
        }
    }
}

TEST_F(StatusPixelTest, TheEquipmentTabShowsThePiecesWornThePageAndTheDescriptionOnTheFooter)
{
    // Two pieces in the pack: the cap (head, kind 1) and the boots (kind 3, member 0's only); and
    // the herb, carried, never worn.
    QXPartyData& party = m_pDealer->GetParty();
    party.m_Item[0] = 1;
    party.m_Item[3] = 3;
    party.m_Item[5] = datagen::DEMO_GIFT_ITEM;
    ChooseTab(123);
    Send(201, QXWND_MOUSE_ENTER);  // the charm worn in slot 0
    BackBufferImage image = Draw();
    EXPECT_EQ(image.CountOther(Argb(datagen::DEMO_STATUS_PANELS[2]), InPanel(0, 0, 80, 30)), 0);
    const uint32_t dwButton = Argb(datagen::DEMO_ITEM_BUTTON);
    constexpr int W = datagen::DEMO_ITEM_BUTTON_WIDTH, H = datagen::DEMO_ITEM_BUTTON_HEIGHT;
    // The four equipment buttons, right of their names.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(image.CountOther(dwButton, InPanel(90 + W - 40, 61 + 24 * k, 40, H)), 0) << k;
    // Three rows on the page, each with its kind's mark, the herb's that of an item not worn, and no
    // more than the mark in its row; the other two rows are not shown.
    EXPECT_EQ(image.CountOther(Argb(datagen::DEMO_ITEM_KINDS[1]), InPanel(290, 39, 14, 14)), 0);
    EXPECT_EQ(image.CountOther(Argb(datagen::DEMO_ITEM_KINDS[3]), InPanel(290, 63, 14, 14)), 0);
    EXPECT_EQ(image.CountOther(Argb(datagen::DEMO_ITEM_CARRIED), InPanel(290, 87, 14, 14)), 0);
    EXPECT_EQ(image.CountOther(dwButton, InPanel(285 + W - 12, 35, 12, H)), 0);
    EXPECT_EQ(image.CountOther(dwButton, InPanel(305, 83, 12, H)), 0);
    for (int k = 3; k < 5; ++k)
        EXPECT_EQ(image.CountOther(Argb(datagen::DEMO_STATUS_PANELS[2]), InPanel(285, 35 + 24 * k, W, H)), 0) << k;
    // The description: white strokes 20 below the footer's top and 10 in, none higher.
    EXPECT_GT(CountNear(image, kWhite, RECT{10, 370, 200, 392}), 20);
    EXPECT_EQ(CountNear(image, kWhite, RECT{0, 350, 640, 369}), 0);
    EXPECT_EQ(CountNear(image, kWhite, RECT{0, 350, 10, 410}), 0);

    // Member 1 may not wear the boots: their row's mark is the unsuited one.
    Send(QXFS_FACE + 1, QXMOUSE_LEFT + QXKS_PRESSED);
    image = Draw();
    EXPECT_EQ(image.CountOther(Argb(datagen::DEMO_ITEM_UNSUITED), InPanel(290, 63, 14, 14)), 0);
    EXPECT_EQ(image.CountOther(Argb(datagen::DEMO_ITEM_KINDS[1]), InPanel(290, 39, 14, 14)), 0);
}

TEST_F(StatusPixelTest, AnEquipmentButtonUnderThePointerShowsItsPiecesNameOnItsHoverForm)
{
    ChooseTab(123);
    auto* pButton = static_cast<QXButton*>(Wnd(201));
    pButton->Hover();
    const BackBufferImage image = Draw();
    const RECT button = InPanel(90, 61, datagen::DEMO_ITEM_BUTTON_WIDTH, datagen::DEMO_ITEM_BUTTON_HEIGHT, 0);
    EXPECT_EQ(CountNear(image, Argb(datagen::DEMO_ITEM_BUTTON), button), 0);
    EXPECT_GT(CountNear(image, Argb(0x7890A8), button), 1000);
    EXPECT_GT(CountNear(image, kWhite, button), 20);
}

// An item row under the pointer keeps its kind's mark and its name in front of its hover form.
TEST_F(StatusPixelTest, AnItemRowUnderThePointerKeepsItsMarkAndName)
{
    m_pDealer->GetParty().m_Item[0] = 1;  // the cap: a head piece
    ChooseTab(123);
    static_cast<QXButton*>(Wnd(205))->Hover();
    const BackBufferImage image = Draw();
    constexpr int W = datagen::DEMO_ITEM_BUTTON_WIDTH, H = datagen::DEMO_ITEM_BUTTON_HEIGHT;
    EXPECT_EQ(image.CountOther(Argb(datagen::DEMO_ITEM_KINDS[1]), InPanel(290, 39, 14, 14)), 0);
    EXPECT_GT(CountNear(image, kWhite, InPanel(285, 35, W, H, 0)), 20);
    // The row's hover form shows around them.
    EXPECT_GT(CountNear(image, Argb(datagen::DEMO_ITEM_BUTTON_HOVER), InPanel(285, 35, W, H, 0)), 1000);
}

// The footer describes what lies under the pointer, or nothing: a piece taken off or put on under it
// gives way to what the place holds now, and a row emptied under it (which never hears the pointer
// leave) leaves nothing behind to describe pieces the pointer has left since.
TEST_F(StatusPixelTest, TheFooterDescribesWhatLiesUnderThePointerOrNothing)
{
    // Member 0 wears the charm (body) and the boots (legs); the cap alone is in the pack.
    QXPartyData& party = m_pDealer->GetParty();
    party.m_Item[0] = 1;
    ChooseTab(123);
    const auto Text = [](int32_t a_nItem) { return std::string(g_pDM->FindItem(a_nItem)->szText); };
    constexpr int W = datagen::DEMO_ITEM_BUTTON_WIDTH, H = datagen::DEMO_ITEM_BUTTON_HEIGHT;
    // The middles of equipment button k and of item row k, and of member 1's face.
    const auto Piece = [&](int k) { return std::pair{kPanelX + 90 + W / 2, kPanelY + 61 + 24 * k + H / 2}; };
    const auto Row = [&](int k) { return std::pair{kPanelX + 285 + W / 2, kPanelY + 35 + 24 * k + H / 2}; };
    const std::pair face{73 + datagen::DEMO_FACE_WIDTH / 2, 40 + datagen::DEMO_FACE_HEIGHT / 2};
    // The tabs' list: the equipment tab's middle.
    const std::pair equipTab{560, 224};
    enum Act { POINT_AT, CLICK, NEXT_TAB_BY_KEYS };
    struct Step {
        const char* pWhat;
        std::pair<int, int> At;
        Act nAct;
        int32_t nItem;  // whose text the footer shows; -1 none
    };
    const Step steps[] = {
        {"over the charm", Piece(0), POINT_AT, 0},
        {"the charm taken off under the pointer", Piece(0), CLICK, -1},
        {"over the cap on the page", Row(0), POINT_AT, 1},
        {"the cap put on: the charm comes to its row", Row(0), CLICK, 0},
        {"the charm put on: the row is empty", Row(0), CLICK, -1},
        {"over the cap worn", Piece(1), POINT_AT, 1},
        {"over a face", face, POINT_AT, -1},
        {"over the boots", Piece(3), POINT_AT, 3},
        {"over the empty arm slot", Piece(2), POINT_AT, -1},
        {"over the equipment tab", equipTab, POINT_AT, -1},
        {"over the boots again", Piece(3), POINT_AT, 3},
        {"the formation tab chosen by keys, the pointer where the boots were", Piece(3), NEXT_TAB_BY_KEYS, -1},
    };
    for (const Step& step : steps) {
        Input(step.At.first, step.At.second);
        if (step.nAct == CLICK) {
            for (const int nLeft : {1, -1, 0})
                Input(step.At.first, step.At.second, {{kVkLeftButton, nLeft}});
        } else if (step.nAct == NEXT_TAB_BY_KEYS) {
            Tap(kVkDown);
            Tap(0x20);  // space
            ASSERT_EQ(m_pMenu->m_nStatusTab, 124) << step.pWhat;
        }
        EXPECT_EQ(FooterText(), step.nItem == -1 ? std::string() : Text(step.nItem)) << step.pWhat;
        const BackBufferImage image = Draw();
        const int nStrokes = CountNear(image, kWhite, RECT{10, 370, 630, 392});
        if (step.nItem == -1)
            EXPECT_EQ(nStrokes, 0) << step.pWhat;
        else
            EXPECT_GT(nStrokes, 20) << step.pWhat;
    }
}

// Every demo item's text says, in the status tab's words, what wearing it changes (each stat with
// its change), who alone may wear it, or that it cannot be worn; the footer shows that text while
// the pointer is over the item's row. Each item is tried on every party character, all unclothed,
// the item alone in the pack.
TEST_F(StatusPixelTest, EachDemoItemsTextSaysWhatWearingItChangesAndTheFooterShowsIt)
{
    QXPartyData& party = m_pDealer->GetParty();
    std::vector<QXChrParam*> characters;
    for (int32_t nID = 0; nID < 64; ++nID) {
        QXChrParam* pChr = IsPartyCharacterId(nID) ? g_pDM->FindCharacter(nID) : nullptr;
        if (pChr == nullptr)
            continue;
        characters.push_back(pChr);
        for (int32_t& nKey : pChr->m_Equip) {
            if (nKey != -1)
                pChr->UnequipItem(nKey, &party);
            nKey = -1;
        }
    }
    ASSERT_GT(characters.size(), 2u);
    party.m_nActor = 1;
    const int x = kPanelX + 285 + datagen::DEMO_ITEM_BUTTON_WIDTH / 2;
    const int y = kPanelY + 35 + datagen::DEMO_ITEM_BUTTON_HEIGHT / 2;
    for (const datagen::ItemRow& item : datagen::DemoItems()) {
        const std::string strText = Cp949ToUtf8(g_pDM->FindItem(item.nID)->szText);
        SCOPED_TRACE(strText);
        std::vector<std::string> wearers;
        for (QXChrParam* pChr : characters) {
            std::fill(std::begin(party.m_Item), std::end(party.m_Item), -1);
            party.m_Item[0] = item.nID;
            party.m_ActorID[0] = pChr->m_ID;
            std::fill(std::begin(m_pMenu->m_ItemPage), std::end(m_pMenu->m_ItemPage), -1);
            ChooseTab(123);
            Input(0, 0);
            Input(x, y);
            // The kinds the tab counts are not on the page: nothing to point at.
            const bool bListed = m_pMenu->m_ItemPage[0] != -1;
            EXPECT_EQ(Cp949ToUtf8(FooterText()), bListed ? strText : "") << pChr->m_Name;
            if (bListed && pChr == characters.front()) {
                EXPECT_GT(CountNear(Draw(), kWhite, RECT{10, 370, 630, 392}), 20);
            }
            const std::array<int32_t, 5> before = StatusStats(*pChr);
            for (const int nLeft : {1, -1, 0})
                Input(x, y, {{kVkLeftButton, nLeft}});
            const std::array<int32_t, 5> after = StatusStats(*pChr);
            int32_t* pWorn = std::find(std::begin(pChr->m_Equip), std::end(pChr->m_Equip), item.nID);
            if (pWorn == std::end(pChr->m_Equip)) {
                EXPECT_EQ(after, before) << pChr->m_Name;
                continue;
            }
            wearers.push_back(Cp949ToUtf8(pChr->m_Name));
            std::map<int, int> changed;
            for (int k = 0; k < 5; ++k) {
                if (after[k] != before[k])
                    changed[k] = after[k] - before[k];
            }
            EXPECT_FALSE(changed.empty()) << pChr->m_Name;
            EXPECT_EQ(SaidChanges(strText), changed) << "worn by " << pChr->m_Name;
            pChr->UnequipItem(item.nID, &party);
            *pWorn = -1;
        }
        const bool bSaysNotWorn = strText.find("장비할 수 없다") != std::string::npos;
        if (wearers.empty()) {
            EXPECT_TRUE(bSaysNotWorn);
            EXPECT_TRUE(SaidChanges(strText).empty());
            continue;
        }
        EXPECT_FALSE(bSaysNotWorn);
        // Worn by some only: the text names each, and says that the piece is theirs alone.
        const bool bSaysWhose = strText.find("전용") != std::string::npos;
        EXPECT_EQ(bSaysWhose, wearers.size() < characters.size());
        for (const std::string& strWearer : wearers)
            EXPECT_EQ(bSaysWhose, strText.find(strWearer) != std::string::npos) << strWearer;
    }
}

}  // namespace
