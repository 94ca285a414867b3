#include "tools/datagen/lib/Demo/DemoMenu.h"

#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Demo/DemoScreens.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"

namespace datagen {

namespace {

// Colour tables of the menu.
constexpr int kEntryColors = 30, kEntryHoverColors = 31, kFooterColors = 33, kFaceColors = 34, kTabColors = 35,
              kTabPushColors = 36, kPanelColors = 37,  // 37 to 40
    kElementColors = 41,                               // 41 to 47
    kPlusColors = 48, kMinusColors = 49, kStepHoverColors = 50, kMarkerColors = 51, kItemColors = 52,
              kItemHoverColors = 53, kKindColors = 54,  // 54 to 57
    kUnsuitedColors = 58, kPageColors = 59, kToggleColors = 60, kTogglePushColors = 61;

constexpr std::int32_t kTabW = 110, kTabH = 26;
constexpr std::int32_t kPanelW = 480, kPanelH = 190;
constexpr std::int32_t kFaceW = 48, kFaceH = 44;
constexpr std::int32_t kStepW = 16, kStepH = 18;
constexpr std::int32_t kKindMark = 14;
// List items leave a gap below their panels, before the next item.
constexpr std::int32_t kListGap = 2;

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
    for (int nScreen = 120; nScreen <= 129; nScreen += 2) {
        WritePanelScreen(a_Root, nScreen, kEntryHoverColors, 160, 30, false, kListGap);
        WritePanelScreen(a_Root, nScreen + 1, kEntryColors, 160, 30, true, kListGap);
    }
}

void WriteStatusFrame(const std::filesystem::path& a_Root)
{
    WriteColors(a_Root, kFooterColors, DEMO_STATUS_FOOTER);
    WriteColors(a_Root, kFaceColors, DEMO_STATUS_FACE);
    WriteColors(a_Root, kTabColors, 0x2C3C58);
    WriteColors(a_Root, kTabPushColors, 0x7090C8);
    // The screen behind everything stays bare: the field's adventure window, over the whole view
    // while the player walks, is made from the same screen.
    ScreenLayout back;
    back.Size[0] = 640;
    back.Size[1] = 450;
    WriteScreen(a_Root, 57, back);
    // The header stands 400 above the screen's top: a thin line on the screen's top edge.
    ScreenLayout header;
    header.Size[0] = 640;
    header.Size[1] = 404;
    header.Decorations = {Panel(kTabPushColors, 0, 400, 640, 4)};
    WriteScreen(a_Root, 100, header);
    WritePanelScreen(a_Root, 106, kFooterColors, 640, 60, false);
    // Faces: the demo characters all have face 0.
    WritePanelScreen(a_Root, 0, kFaceColors, kFaceW, kFaceH);
    // Tabs: status, runel, equipment, formation; the pressed screen before each normal one.
    for (const int nScreen : {151, 208, 153, 155}) {
        WritePanelScreen(a_Root, nScreen - 1, kTabPushColors, kTabW, kTabH, false, kListGap);
        WritePanelScreen(a_Root, nScreen, kTabColors, kTabW, kTabH, true, kListGap);
    }
    const int panels[4] = {146, 147, 148, 233};
    for (int i = 0; i < 4; ++i) {
        WriteColors(a_Root, kPanelColors + i, DEMO_STATUS_PANELS[i]);
        WritePanelScreen(a_Root, panels[i], kPanelColors + i, kPanelW, kPanelH, false);
    }
    // Values are name texts on blank screens; the equipment names hear the mouse for the footer.
    WriteBlankScreen(a_Root, 254, 80, 20);
    WriteBlankScreen(a_Root, 266, 140, 20, true);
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
    WritePanelScreen(a_Root, 242, kPlusColors, kStepW, kStepH);
    WritePanelScreen(a_Root, 241, kStepHoverColors, kStepW, kStepH, false);
    WritePanelScreen(a_Root, 244, kMinusColors, kStepW, kStepH);
    WritePanelScreen(a_Root, 243, kStepHoverColors, kStepW, kStepH, false);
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
    WriteColors(a_Root, kItemHoverColors, 0x7890A8);
    WritePanelScreen(a_Root, 246, kItemColors, DEMO_ITEM_BUTTON_WIDTH, DEMO_ITEM_BUTTON_HEIGHT);
    for (const int nHover : {247, 256})
        WritePanelScreen(a_Root, nHover, kItemHoverColors, DEMO_ITEM_BUTTON_WIDTH, DEMO_ITEM_BUTTON_HEIGHT, false);
    // An item's name button: its kind's mark where the ten blanks before the name leave room. It
    // has no hit rectangle, so the row under it takes the clicks.
    for (int k = 0; k < 5; ++k) {
        WriteColors(a_Root, kKindColors + k, k < 4 ? DEMO_ITEM_KINDS[k] : DEMO_ITEM_UNSUITED);
        ScreenLayout name;
        name.Size[0] = DEMO_ITEM_BUTTON_WIDTH - 10;
        name.Size[1] = DEMO_ITEM_BUTTON_HEIGHT - 6;
        name.Decorations = {Panel(kKindColors + k, 0, 1, kKindMark, kKindMark)};
        WriteScreen(a_Root, k < 4 ? 248 + k : 255, name);
    }
    WriteColors(a_Root, kPageColors, 0x8098B0);
    WritePanelScreen(a_Root, 252, kPageColors, 36, 20);
    WritePanelScreen(a_Root, 253, kPageColors, 36, 20);
    for (const int nHover : {166, 167})
        WritePanelScreen(a_Root, nHover, kItemHoverColors, 36, 20, false);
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
