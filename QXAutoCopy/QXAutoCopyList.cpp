/*
 * Holds the updater's copy lists as constant tables and hands them out as read-only views, which
 * CopyUpdate walks from first to last.
 */
#include "QXAutoCopy/QXAutoCopyList.h"

namespace {

const char* const kProgramFiles[] = {
    "KestaRunel",
    "libQXAlpha.so",
    "QXSetup",
    "libQXBeta.so",
    "libFenwhit.so",
    "libOrvel.so",
    "libPivrel.so",
    // The platform layers the game's libraries load beside them.
    "libWin32.so",
    "libD3D7.so",
    "libSound.so",
    "libMovie.so",
    "libCimage.so",
    "libWirlo.so",
};

// The drivers travel in the Drv folder.
const QXAutoCopyFolder kDataFolders[] = {
    {"3dOBS", "3dOBS"},
    {"ABI", "ABI"},
    {"Ainim", "Ainim"},
    {"AmdData", "AmdData"},
    {"atsn", "atsn"},
    {"Att", "Att"},
    {"BGR", "BGR"},
    {"Camera", "Camera"},
    {"CharData", "CharData"},
    {"Drv", "Drv"},
    {"EffScr", "EffScr"},
    {"efobs", "efobs"},
    {"Field", "Field"},
    {"FPB", "FPB"},
    {"FrameData", "FrameData"},
    {"Gid", "Gid"},
    {"GSWData", "GSWData"},
    {"ITM", "ITM"},
    {"MON", "MON"},
    {"Mov", "Mov"},
    {"Obs", "Obs"},
    {"Pat", "Pat"},
    {"SED", "SED"},
    {"Sgi", "sgi"},
    {"ValueData", "ValueData"},
    {"Walk", "Walk"},
    {"WinDiData", "WinDiData"},
};

}  // namespace

std::span<const char* const> GetUpdateProgramFiles()
{
    // The span takes its length from the array, so a new entry needs no count changed, and it
    // stays valid because the table has static storage.
    return kProgramFiles;
}
// Source and destination differ for one entry, Sgi, which lands in sgi.
std::span<const QXAutoCopyFolder> GetUpdateDataFolders()
{
    return kDataFolders;
}
