#include "tools/datagen/lib/Demo/DemoMenu.h"

#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Demo/DemoLabels.h"
#include "tools/datagen/lib/Demo/DemoScreens.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"

namespace datagen {

namespace {

// Colour tables of the menu.
constexpr int kEntryColors = 30, kEntryHoverColors = 31, kFooterColors = 33, kTabColors = 35, kTabPushColors = 36,
              kPanelColors = 37,  // 37 to 40
    kElementColors = 41,          // 41 to 47
    kPlusColors = 48, kMinusColors = 49, kStepHoverColors = 50, kMarkerColors = 51, kItemColors = 52,
              kItemHoverColors = 53, kKindColors = 54,  // 54 to 57
    kUnsuitedColors = 58, kPageColors = 59, kToggleColors = 60, kTogglePushColors = 61, kCarriedColors = 63;
constexpr int kStepSignColors = 34;  // the signs on the plus and minus buttons

constexpr std::int32_t kTabW = 110, kTabH = 26;
// The status screen puts its panels 20 in from its left.
constexpr std::int32_t kPanelX = 20, kPanelW = 480, kPanelH = 190;
constexpr std::int32_t kFooterH = 60;
constexpr std::int32_t kStepW = 16, kStepH = 18;
constexpr std::int32_t kKindMark = 14;
// List items leave a gap below their panels, before the next item.
constexpr std::int32_t kListGap = 2;

// Label pictures of the menu.
constexpr int kEntryLabels = DEMO_LABEL_MENU;       // the system menu's five entries
constexpr int kTabLabels = DEMO_LABEL_MENU + 5;     // the four tabs
constexpr int kStatLabels = DEMO_LABEL_MENU + 9;    // the five stats
constexpr int kEquipLabels = DEMO_LABEL_MENU + 14;  // the four body places of equipment
constexpr int kSingiLabel = DEMO_LABEL_MENU + 18, kElementLabel = DEMO_LABEL_MENU + 19,
              kStonesLabel = DEMO_LABEL_MENU + 20, kSpareLabel = DEMO_LABEL_MENU + 21,
              kPackLabel = DEMO_LABEL_MENU + 22,
              kCountLabels = DEMO_LABEL_MENU + 23,  // keys 44 and 43
    kPageLabels = DEMO_LABEL_MENU + 25,             // back and forward
    kOrderLabel = DEMO_LABEL_MENU + 27, kJoinLabel = DEMO_LABEL_MENU + 28, kReserveLabel = DEMO_LABEL_MENU + 29;
constexpr const char* kEquipNames[4] = {"몸", "머리", "팔", "다리"};

// A label left of a value or a control whose row starts at a_nY, its text's middle on the row's.
ScreenDecoration RowLabel(const std::filesystem::path& a_Root, int a_nPicture, const char* a_szText, std::int32_t a_nX,
                          std::int32_t a_nY, std::int32_t a_nRowHeight = 20)
{
    return Label(a_Root, a_nPicture, a_szText, a_nX, a_nY + (a_nRowHeight - DemoLabelSize(a_szText).nHeight) / 2);
}

void WriteScreen(const std::filesystem::path& a_Root, int a_nScreen, const ScreenLayout& a_Layout)
{
    WriteDataFile(a_Root, FRAME_DATA_FILE, a_nScreen, EncodeScreen(a_Layout));
}

// The system menu's five entries: the normal screens hear the mouse, the hover screens before
// them are lighter.
void WriteSystemEntries(const std::filesystem::path& a_Root)
{
    WriteColors(a_Root, kEntryColors, DEMO_MENU_ENTRY);
    WriteColors(a_Root, kEntryHoverColors, 0x6A8EBA);
    for (int nEntry = 0; nEntry < 5; ++nEntry) {
        const int nScreen = 120 + 2 * nEntry;
        WriteLabelledPanelScreen(a_Root, nScreen, kEntryHoverColors, 160, 30, kEntryLabels + nEntry,
                                 DEMO_SYSTEM_MENU_LABELS[nEntry], false, kListGap);
        WriteLabelledPanelScreen(a_Root, nScreen + 1, kEntryColors, 160, 30, kEntryLabels + nEntry,
                                 DEMO_SYSTEM_MENU_LABELS[nEntry], true, kListGap);
    }
}

// The four panels of the status screen with the names of what they show: the status panel's stats
// (left of their values), element, stones and value columns, Singi and equipment; the runel panel's
// stats and spare elements; the equipment panel's Singi, body places, the pack and the two kinds of
// item it counts; the formation's join and reserve rows.
void WriteStatusPanels(const std::filesystem::path& a_Root)
{
    const auto panel = [](int a_nTab) {
        ScreenLayout layout;
        layout.Size[0] = kPanelW;
        layout.Size[1] = kPanelH;
        layout.Decorations = {Panel(kPanelColors + a_nTab, 0, 0, kPanelW, kPanelH)};
        return layout;
    };
    ScreenLayout status = panel(0);
    for (int k = 0; k < 5; ++k)
        status.Decorations.push_back(RowLabel(a_Root, kStatLabels + k, DEMO_STAT_NAMES[k], 6, 45 + 24 * k));
    status.Decorations.push_back(Label(a_Root, kElementLabel, "원소", 128, 20));
    status.Decorations.push_back(Label(a_Root, kStonesLabel, "돌 / 수치", 180, 20));
    status.Decorations.push_back(RowLabel(a_Root, kSingiLabel, "신기", 290, 45));
    for (int k = 0; k < 4; ++k)
        status.Decorations.push_back(RowLabel(a_Root, kEquipLabels + k, kEquipNames[k], 290, 69 + 24 * k));
    WriteScreen(a_Root, 146, status);

    ScreenLayout runel = panel(1);
    for (int k = 0; k < 5; ++k)
        runel.Decorations.push_back(RowLabel(a_Root, kStatLabels + k, DEMO_STAT_NAMES[k], 6, 16 + 24 * k));
    runel.Decorations.push_back(RowLabel(a_Root, kSpareLabel, "여분", 6, 135));
    WriteScreen(a_Root, 147, runel);

    ScreenLayout equipment = panel(2);
    equipment.Decorations.push_back(RowLabel(a_Root, kSingiLabel, "신기", 40, 37));
    for (int k = 0; k < 4; ++k)
        equipment.Decorations.push_back(RowLabel(a_Root, kEquipLabels + k, kEquipNames[k], 40, 61 + 24 * k));
    equipment.Decorations.push_back(Label(a_Root, kPackLabel, "소지품", 285, 12));
    equipment.Decorations.push_back(RowLabel(a_Root, kCountLabels, DEMO_COUNTED_ITEM_NAMES[0], 40, 157));
    equipment.Decorations.push_back(RowLabel(a_Root, kCountLabels + 1, DEMO_COUNTED_ITEM_NAMES[1], 160, 157));
    WriteScreen(a_Root, 148, equipment);

    ScreenLayout formation = panel(3);
    formation.Decorations.push_back(Label(a_Root, kOrderLabel, "전투에 나갈 동료", 60, 20));
    formation.Decorations.push_back(RowLabel(a_Root, kJoinLabel, "참가", 10, 104, 14));
    formation.Decorations.push_back(RowLabel(a_Root, kReserveLabel, "대기", 10, 120, 14));
    WriteScreen(a_Root, 233, formation);
}

void WriteStatusFrame(const std::filesystem::path& a_Root)
{
    WriteColors(a_Root, kFooterColors, DEMO_STATUS_FOOTER);
    WriteColors(a_Root, kTabColors, 0x2C3C58);
    WriteColors(a_Root, kTabPushColors, 0x7090C8);
    // The screen behind everything stays bare: the field's adventure window, over the whole view
    // while the player walks, is made from the same screen.
    ScreenLayout back;
    back.Size[0] = 640;
    back.Size[1] = 450;
    WriteScreen(a_Root, 57, back);
    // The header, which stands 400 above the screen's top, is also the battle's frame along the
    // bottom of a 640-pixel screen: what it showed would cross the battle's scene, so it is bare.
    WriteBlankScreen(a_Root, 100, 640, 404);
    // The footer, under the panels and as wide. The field shows its messages (a gift, a box's
    // contents) on the same screen at the top of the screen: there it keeps left of the compass.
    ScreenLayout footer;
    footer.Pos[0] = kPanelX;
    footer.Size[0] = kPanelW;
    footer.Size[1] = kFooterH;
    footer.Decorations = {Panel(kFooterColors, 0, 0, kPanelW, kFooterH)};
    WriteScreen(a_Root, 106, footer);
    // Tabs: status, runel, equipment, formation; the pressed screen before each normal one.
    const int tabs[4] = {151, 208, 153, 155};
    for (int nTab = 0; nTab < 4; ++nTab) {
        WriteLabelledPanelScreen(a_Root, tabs[nTab] - 1, kTabPushColors, kTabW, kTabH, kTabLabels + nTab,
                                 DEMO_STATUS_TAB_LABELS[nTab], false, kListGap);
        WriteLabelledPanelScreen(a_Root, tabs[nTab], kTabColors, kTabW, kTabH, kTabLabels + nTab,
                                 DEMO_STATUS_TAB_LABELS[nTab], true, kListGap);
    }
    for (int i = 0; i < 4; ++i)
        WriteColors(a_Root, kPanelColors + i, DEMO_STATUS_PANELS[i]);
    WriteStatusPanels(a_Root);
    // Values are name texts on blank screens; the equipment names hear the mouse for the footer.
    WriteBlankScreen(a_Root, 254, 80, 20);
    WriteBlankScreen(a_Root, 266, 140, 20, true);
}

// A plus or a minus button (or its hover form): its panel with the sign in its middle, a bar across
// and, for the plus, one down.
void WriteStepScreen(const std::filesystem::path& a_Root, int a_nScreen, int a_nColors, bool a_bPlus, bool a_bRegion)
{
    constexpr std::int32_t kSign = 10, kStroke = 2;
    ScreenLayout step;
    step.Size[0] = kStepW;
    step.Size[1] = kStepH;
    step.bRegion = a_bRegion;
    step.Decorations = {Panel(a_nColors, 0, 0, kStepW, kStepH),
                        Panel(kStepSignColors, (kStepW - kSign) / 2, (kStepH - kStroke) / 2, kSign, kStroke, -1)};
    if (a_bPlus)
        step.Decorations.push_back(
            Panel(kStepSignColors, (kStepW - kStroke) / 2, (kStepH - kSign) / 2, kStroke, kSign, -1));
    WriteScreen(a_Root, a_nScreen, step);
}

void WriteRunelPieces(const std::filesystem::path& a_Root)
{
    // Elements 1 to 7 in the order of their screens.
    const int elements[7] = {190, 186, 192, 198, 188, 194, 196};
    for (int e = 0; e < 7; ++e) {
        WriteColors(a_Root, kElementColors + e, DEMO_ELEMENT_COLORS[e]);
        WritePanelScreen(a_Root, elements[e], kElementColors + e, DEMO_ELEMENT_WIDTH, DEMO_ELEMENT_HEIGHT);
    }
    WriteColors(a_Root, kPlusColors, DEMO_PLUS);
    WriteColors(a_Root, kMinusColors, DEMO_MINUS);
    WriteColors(a_Root, kStepHoverColors, 0xE0E0A0);
    WriteColors(a_Root, kStepSignColors, DEMO_STEP_SIGN);
    WriteStepScreen(a_Root, 242, kPlusColors, true, true);
    WriteStepScreen(a_Root, 241, kStepHoverColors, true, false);
    WriteStepScreen(a_Root, 244, kMinusColors, false, true);
    WriteStepScreen(a_Root, 243, kStepHoverColors, false, false);
    // The marker stands 3 left of the chosen element: bars left, right and below it.
    WriteColors(a_Root, kMarkerColors, 0xFFE060);
    ScreenLayout marker;
    marker.Size[0] = DEMO_ELEMENT_WIDTH + 6;
    marker.Size[1] = DEMO_ELEMENT_HEIGHT + 2;
    marker.Decorations = {Panel(kMarkerColors, 0, 0, 2, DEMO_ELEMENT_HEIGHT + 2),
                          Panel(kMarkerColors, DEMO_ELEMENT_WIDTH + 4, 0, 2, DEMO_ELEMENT_HEIGHT + 2),
                          Panel(kMarkerColors, 0, DEMO_ELEMENT_HEIGHT, DEMO_ELEMENT_WIDTH + 6, 2)};
    WriteScreen(a_Root, 257, marker);
}

void WriteEquipmentPieces(const std::filesystem::path& a_Root)
{
    WriteColors(a_Root, kItemColors, DEMO_ITEM_BUTTON);
    WriteColors(a_Root, kItemHoverColors, DEMO_ITEM_BUTTON_HOVER);
    WritePanelScreen(a_Root, 246, kItemColors, DEMO_ITEM_BUTTON_WIDTH, DEMO_ITEM_BUTTON_HEIGHT);
    WritePanelScreen(a_Root, 256, kItemHoverColors, DEMO_ITEM_BUTTON_WIDTH, DEMO_ITEM_BUTTON_HEIGHT, false);
    // An item row's hover form stands as far back as a screen may put it: the row's name button, a
    // window of the row as the form is but placed 20 steps further back, stays in front of it.
    ScreenLayout rowHover;
    rowHover.Size[0] = DEMO_ITEM_BUTTON_WIDTH;
    rowHover.Size[1] = DEMO_ITEM_BUTTON_HEIGHT;
    rowHover.Decorations = {Panel(kItemHoverColors, 0, 0, DEMO_ITEM_BUTTON_WIDTH, DEMO_ITEM_BUTTON_HEIGHT, 20)};
    WriteScreen(a_Root, 247, rowHover);
    // An item's name button: its kind's mark where the ten blanks before the name leave room, the
    // four pieces' (248 to 251), the unsuited one (255) and that of the items that are not worn (0).
    // It has no hit rectangle, so the row under it takes the clicks.
    const int screens[6] = {248, 249, 250, 251, 255, 0};
    const int tables[6] = {kKindColors,     kKindColors + 1, kKindColors + 2,
                           kKindColors + 3, kUnsuitedColors, kCarriedColors};
    const std::uint32_t marks[6] = {DEMO_ITEM_KINDS[0], DEMO_ITEM_KINDS[1], DEMO_ITEM_KINDS[2],
                                    DEMO_ITEM_KINDS[3], DEMO_ITEM_UNSUITED, DEMO_ITEM_CARRIED};
    for (int k = 0; k < 6; ++k) {
        WriteColors(a_Root, tables[k], marks[k]);
        ScreenLayout name;
        name.Size[0] = DEMO_ITEM_BUTTON_WIDTH - 10;
        name.Size[1] = DEMO_ITEM_BUTTON_HEIGHT - 6;
        name.Decorations = {Panel(tables[k], 0, 1, kKindMark, kKindMark, -1)};
        WriteScreen(a_Root, screens[k], name);
    }
    WriteColors(a_Root, kPageColors, 0x8098B0);
    // Page back and forward, in front of their hover screens.
    WriteLabelledPanelScreen(a_Root, 252, kPageColors, 36, 20, kPageLabels, "이전");
    WriteLabelledPanelScreen(a_Root, 253, kPageColors, 36, 20, kPageLabels + 1, "다음");
    WriteLabelledPanelScreen(a_Root, 166, kItemHoverColors, 36, 20, kPageLabels, "이전", false);
    WriteLabelledPanelScreen(a_Root, 167, kItemHoverColors, 36, 20, kPageLabels + 1, "다음", false);
    // Join and reserve buttons of the formation.
    WriteColors(a_Root, kToggleColors, 0x404858);
    WriteColors(a_Root, kTogglePushColors, 0xF0C040);
    WritePanelScreen(a_Root, 235, kToggleColors, 16, 14);
    WritePanelScreen(a_Root, 234, kTogglePushColors, 16, 14, false);
}

}  // namespace

void WriteDemoMenu(const std::filesystem::path& a_Root)
{
    WriteSystemEntries(a_Root);
    WriteStatusFrame(a_Root);
    WriteRunelPieces(a_Root);
    WriteEquipmentPieces(a_Root);
}

}  // namespace datagen
