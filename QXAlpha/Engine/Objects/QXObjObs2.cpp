// The sprite-set kind: "Obs\%04d.obs" read whole or act by act, its frames decoded once and shared
// by the acts that use them. Every number of the file is checked before it is used.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "QXAlpha/Data/QXDataFile.h"
#include "QXAlpha/Engine/Objects/QXObjSlotKind.h"
#include "QXAlpha/Engine/Objects/QXObs2Obj.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32Text.h"

// Loads sprite sets from a file that holds offset tables, then sprite blocks, then act blocks. A
// load for act -1 decodes everything in file order; a load for one act passes over the frame data,
// keeps the offsets, and later seeks to the act and the frames it needs. Frames are counted by the
// acts that show them, and their pixels go when the count reaches 0. Sprites must be read before
// acts, because the frame pairs of an act are checked against them.
QX_DEFINE_OBJ_SLOT_KIND(Obs2, QXObs2Obj)

namespace {

constexpr const char* kObsFile = "Obs\\%04d.obs";
constexpr int32_t kObsPitch = 640;
// Frames are cut from a 640-wide surface; anything far past that is a damaged file.
constexpr int32_t kMaxFrameSide = 2048;
// The least an event takes in the file, used to check a count against the bytes left; the three
// 16-bit numbers read first are 6 of them.
constexpr uint32_t kEventBytes = 26;

// An act that names a sprite slot or a frame the set does not have (the game's texts are code
// page 949).
[[noreturn]] void BadActReference(int32_t a_nID, int32_t a_nAct, bool a_bSlot, int32_t a_nNumber)
{
    // Converted on the first call only, then kept for later ones.
    static const std::string strOf = Utf8ToCp949("의");
    static const std::string strSlot = Utf8ToCp949("시퀀스가 없는 슬롯");
    static const std::string strImage = Utf8ToCp949("시퀀스가 없는 이미지");
    static const std::string strTail = Utf8ToCp949("을 참조했습니다.");
    ErrorCritical("%04d.obs%s %d %s(%d)%s", a_nID, strOf.c_str(), a_nAct, (a_bSlot ? strSlot : strImage).c_str(),
                  a_nNumber, strTail.c_str());
}

// Reads numbers at the current file position and moves past them, so the order of calls is the
// layout of the file. It borrows the file and never closes it; the CFilePtr of the caller does.
class ObsReader {
public:
    explicit ObsReader(CFILE* a_pFile) : m_pFile(a_pFile) {}
    int16_t I16()
    {
        int16_t n = 0;
        QXReadData(m_pFile, &n, sizeof(n));
        return n;
    }
    uint32_t U32()
    {
        uint32_t n = 0;
        QXReadData(m_pFile, &n, sizeof(n));
        return n;
    }
    uint8_t U8()
    {
        uint8_t n = 0;
        QXReadData(m_pFile, &n, sizeof(n));
        return n;
    }
    void Read(void* a_pDest, uint32_t a_nSize) { QXReadData(m_pFile, a_pDest, a_nSize); }
    // A count of a_nRowSize-byte rows that must fit in the rest of the file.
    int16_t Count(uint32_t a_nRowSize)
    {
        const int16_t n = I16();
        // Checked before any table is sized by it, so a damaged count fails here instead of in a
        // large allocation.
        QXCheckRows(m_pFile, n, a_nRowSize);
        return n;
    }
    [[noreturn]] void Damaged(const char* a_szWhat) const
    {
        ErrorCritical("%s Damaged Sprite File (%s)", m_pFile->szName, a_szWhat);
    }
    // A highest number that makes a table of max + 1 entries, a count that must fit 16 bits.
    int16_t Max(const char* a_szWhat)
    {
        const int16_t n = I16();
        CheckMax(n, a_szWhat);
        return n;
    }
    void CheckMax(int16_t a_nMax, const char* a_szWhat) const
    {
        // The table has max + 1 entries: 32766 gives 32767, which still fits, while 32767 would
        // overflow 16 bits.
        if (a_nMax < 0 || a_nMax == INT16_MAX)
            Damaged(a_szWhat);
    }
    // An absolute offset inside the file.
    int32_t Offset()
    {
        const uint32_t n = U32();
        // The second limit keeps the result from turning negative, as -1 marks an entry without an
        // offset in the tables.
        if (n > m_pFile->nLast || n > 0x7FFFFFFFu)
            Damaged("offset");
        return static_cast<int32_t>(n);
    }
    void Seek(int32_t a_nOffset) { Cfseek(m_pFile, a_nOffset, 0); }
    void Skip(int32_t a_nBytes) { Cfseek(m_pFile, a_nBytes, 1); }
    CFILE* File() const { return m_pFile; }

private:
    CFILE* m_pFile;
};

// The (slot, offset) table of sprites or acts: entries in 0 .. a_nSlots - 1.
std::vector<int32_t> ReadOffsetTable(ObsReader& a_rIn, int16_t a_nEntries, int16_t a_nSlots, const char* a_szWhat)
{
    // Numbers the file does not list stay -1. Entries (0, 100) and (2, 500) with 3 slots give 100,
    // -1, 500; if a number is listed twice, the later offset stands.
    std::vector<int32_t> table(static_cast<size_t>(a_nSlots), -1);
    for (int16_t e = 0; e < a_nEntries; ++e) {
        const int16_t nSlot = a_rIn.I16();
        const int32_t nOffset = a_rIn.Offset();
        if (nSlot < 0 || nSlot >= a_nSlots)
            a_rIn.Damaged(a_szWhat);
        table[static_cast<size_t>(nSlot)] = nOffset;
    }
    return table;
}

std::vector<QXObs2Event> ReadEvents(ObsReader& a_rIn, int16_t a_nCount)
{
    std::vector<QXObs2Event> events(static_cast<size_t>(a_nCount));
    for (QXObs2Event& event : events) {
        event.nCode = a_rIn.I16();
        event.nTick = a_rIn.I16();
        event.nUnused = a_rIn.I16();
        a_rIn.Read(event.Param, sizeof(event.Param));
    }
    return events;
}

// A frame record after its number: size, width, height, hot spot and the coded runs, decoded.
void ReadFrame(ObsReader& a_rIn, const QXObs2Spr& a_rSpr, QXObs2Frame& a_rFrame)
{
    const uint32_t nSize = a_rIn.U32();
    a_rFrame.nWidth = a_rIn.I16();
    a_rFrame.nHeight = a_rIn.I16();
    a_rFrame.nPitch = a_rFrame.nWidth;
    a_rFrame.nHotX = a_rIn.I16();
    a_rFrame.nHotY = a_rIn.I16();
    a_rFrame.pPixels.reset();
    // A size of 0 is a valid empty frame: it has its measures and hot spot but no pixels.
    if (nSize < 1)
        return;
    // At least 2 bytes are needed, because the coded data begins with a 16-bit run value.
    if (nSize > 0x7FFFFFFFu || nSize < 2)
        a_rIn.Damaged("frame size");
    // The bytes must be left in the file before a buffer of that size is allocated.
    QXCheckRows(a_rIn.File(), static_cast<int32_t>(nSize), 1);
    if (a_rFrame.nWidth < 1 || a_rFrame.nHeight < 1 || a_rFrame.nWidth > kMaxFrameSide ||
        a_rFrame.nHeight > kMaxFrameSide)
        a_rIn.Damaged("frame size");
    std::vector<uint8_t> coded(nSize);
    a_rIn.Read(coded.data(), nSize);
    // Low byte first: the bytes 0x2C 0x01 give 300. The runs themselves start after these two
    // bytes.
    const auto nRun = static_cast<int16_t>(coded[0] | coded[1] << 8);
    a_rFrame.pPixels = DecodeRleSprite(coded.data() + 2, nSize - 2, a_rFrame.nWidth, a_rFrame.nHeight, kObsPitch, nRun,
                                       a_rSpr.nKey, a_rSpr.Palette);
    if (a_rFrame.pPixels == nullptr)
        a_rIn.Damaged("frame runs");
}

// A sprite block from its slot number on; with a_bDecode its frames are read and decoded, else
// passed over.
void ReadSprite(ObsReader& a_rIn, QXObs2Obj& a_rObs, bool a_bDecode)
{
    // Sprite blocks carry their own slot number, so they may come in any order.
    const int16_t nSlot = a_rIn.I16();
    if (nSlot < 0 || nSlot >= a_rObs.nSpr)
        a_rIn.Damaged("sprite slot");
    QXObs2Spr& spr = a_rObs.pSpr[static_cast<size_t>(nSlot)];
    spr = QXObs2Spr();
    const int16_t nEntries = a_rIn.Count(6);
    // The file stores the highest frame number, so a sprite that was read has at least 1 frame.
    // ReadActFrames relies on this to tell a missing sprite by its count of 0.
    spr.nFrame = static_cast<int16_t>(a_rIn.Max("frame count") + 1);
    spr.nKey = a_rIn.U8();
    uint8_t palette[768];
    a_rIn.Read(palette, sizeof(palette));
    BuildPalette32(spr.Palette, palette, spr.nKey);
    // Kept in both modes: a load of a single act seeks to its frames through this table.
    spr.pFrameOffset = ReadOffsetTable(a_rIn, nEntries, spr.nFrame, "frame number");
    spr.pbLoaded.assign(static_cast<size_t>(spr.nFrame), 0);
    spr.pFrameRef.assign(static_cast<size_t>(spr.nFrame), 0);
    spr.pFrame.resize(static_cast<size_t>(spr.nFrame));
    for (int16_t e = 0; e < nEntries; ++e) {
        const int16_t nFrame = a_rIn.I16();
        if (nFrame < 0 || nFrame >= spr.nFrame)
            a_rIn.Damaged("frame number");
        if (a_bDecode) {
            spr.pbLoaded[static_cast<size_t>(nFrame)] = 1;
            ReadFrame(a_rIn, spr, spr.pFrame[static_cast<size_t>(nFrame)]);
        } else {
            const uint32_t nSize = a_rIn.U32();
            // The limit leaves room for the 8 added below: 0x7FFFFFF0 + 8 still fits a signed
            // 32-bit number.
            if (nSize > 0x7FFFFFF0u)
                a_rIn.Damaged("frame size");
            QXCheckRows(a_rIn.File(), static_cast<int32_t>(nSize + 8), 1);
            // Passes the four 16-bit numbers for size and hot spot, 8 bytes, and the coded data.
            // The size field itself does not count them.
            a_rIn.Skip(static_cast<int32_t>(nSize + 8));
        }
    }
}

// The frame pairs of an act, each checked against the sprites and their frame slots.
void ReadActFrames(ObsReader& a_rIn, const QXObs2Obj& a_rObs, int16_t a_nActNumber, QXObs2Act& a_rAct)
{
    // A pair is two 16-bit numbers, a sprite slot and a frame in it, hence 4 bytes a row.
    a_rAct.nImg = a_rIn.Count(4);
    a_rAct.pActSlot.assign(static_cast<size_t>(a_rAct.nImg), 0);
    a_rAct.pActImg.assign(static_cast<size_t>(a_rAct.nImg), 0);
    for (int16_t k = 0; k < a_rAct.nImg; ++k) {
        const int16_t nSlot = a_rIn.I16();
        const int16_t nFrame = a_rIn.I16();
        // A slot can be in range and still have no sprite block; its frame count is then 0.
        if (nSlot < 0 || nSlot >= a_rObs.nSpr || a_rObs.pSpr[static_cast<size_t>(nSlot)].nFrame == 0)
            BadActReference(a_rObs.nKey, a_nActNumber, true, nSlot);
        if (nFrame < 0 || nFrame >= a_rObs.pSpr[static_cast<size_t>(nSlot)].nFrame)
            BadActReference(a_rObs.nKey, a_nActNumber, false, nFrame);
        a_rAct.pActSlot[static_cast<size_t>(k)] = nSlot;
        a_rAct.pActImg[static_cast<size_t>(k)] = nFrame;
    }
}

// An act block after L, I and the length: frames and events.
void ReadActBody(ObsReader& a_rIn, const QXObs2Obj& a_rObs, int16_t a_nActNumber, QXObs2Act& a_rAct)
{
    ReadActFrames(a_rIn, a_rObs, a_nActNumber, a_rAct);
    a_rAct.pLitm = ReadEvents(a_rIn, a_rAct.nLitm);
    a_rAct.pItm = ReadEvents(a_rIn, a_rAct.nItm);
}

// Must run before ReadActBody, which sizes both event lists by the counts read here. They stand
// ahead of the frame pairs in the file, the events themselves behind them.
void ReadActHead(ObsReader& a_rIn, QXObs2Act& a_rAct)
{
    a_rAct.nLitm = a_rIn.Count(kEventBytes);
    a_rAct.nItm = a_rIn.Count(kEventBytes);
    a_rAct.nLength = a_rIn.I16();
}

}  // namespace

QXObs2Obj* QXObjManager::CreateObs2Obj(int32_t a_nID, int32_t a_nMode, int32_t a_nAct, int32_t a_bKeep)
{
    QXResTicket ticket;
    // The loader reads nothing ahead for this kind, so the ticket carries no data and the file is
    // opened on this thread either way.
    if (TakeRequest(QXKIND_OBS2, a_nID, ticket))
        return LoadObs2Obj(ticket.nNumber, a_nMode, a_nAct, a_bKeep);
    return LoadObs2Obj(a_nID, a_nMode, a_nAct, a_bKeep);
}

// A set that is already in its slot only gains the act asked for; a fresh slot gets the file read
// into it.
QXObs2Obj* QXObjManager::LoadObs2Obj(int32_t a_nID, int32_t a_nMode, int32_t a_nAct, int32_t a_bKeep)
{
    const int32_t nSlot = GetObjSlotObs2(a_nID);
    QXObs2Obj* pObj = SlotObjObs2(nSlot);
    ASSERT(pObj != NULL);
    if (IsSharedSlotObs2(nSlot)) {
        pObj = LoadObs2Act(pObj, a_nMode, a_nAct, a_bKeep);
        ASSERT(pObj != NULL);
        return pObj;
    }
    return LoadR7ObsFile(pObj, a_nID, a_nAct, a_bKeep);
}

QXObs2Obj* QXObjManager::LoadObs2Act(QXObs2Obj* a_pObs, int32_t /*a_nMode*/, int32_t a_nActID, int32_t a_bKeep)
{
    // A shared set is extended one act at a time, so -1 for the whole set is not accepted here.
    ASSERT(a_nActID >= 0);
    if (a_nActID >= a_pObs->nAct)
        ErrorCritical("Not Exist Action!\n");
    QXObs2Act& act = a_pObs->pAct[static_cast<size_t>(a_nActID)];
    // No file is open at this point; null makes CreateObs2Obj_Act open it again by the set's key.
    if (!act.bLoaded)
        return CreateObs2Obj_Act(a_pObs, nullptr, a_nActID, a_bKeep);
    // The keep flag is only ever raised here: a later request without it does not take it back.
    if (act.bKeep == 0 && a_bKeep == 1) {
        act.bKeep = 1;
        a_pObs->bKeep = 1;
    }
    return a_pObs;
}

QXObs2Obj* QXObjManager::LoadR7ObsFile(QXObs2Obj* a_pObs, int32_t a_nID, int32_t a_nAct, int32_t a_bKeep)
{
    char szName[ORV_MAX_PATH];
    std::snprintf(szName, sizeof(szName), kObsFile, a_nID);
    CFilePtr pFile(Cfopen(szName, "rb"));
    if (pFile == nullptr)
        ErrorCritical("LoadR7ObsFile : %s Not Found", szName);
    ASSERT(a_pObs != NULL);
    QXObs2Obj& obs = *a_pObs;
    // Clears whatever the slot's object held before, so the counts and tables below start from
    // nothing.
    obs = QXObs2Obj();
    obs.nKey = a_nID;
    obs.bKeep = a_bKeep;
    ObsReader in(pFile.get());

    in.I16();
    const int16_t nSprEntries = in.Count(6);
    const int16_t nSprMax = in.I16();
    // The highest number is checked only when there are entries; an empty table gives 0 sprites
    // whatever the number says.
    if (nSprEntries != 0)
        in.CheckMax(nSprMax, "sprite count");
    obs.nSpr = nSprEntries != 0 ? static_cast<int16_t>(nSprMax + 1) : 0;
    if (obs.nSpr != 0)
        obs.pSprOffset = ReadOffsetTable(in, nSprEntries, obs.nSpr, "sprite slot");
    const int16_t nActEntries = in.Count(6);
    const int16_t nActMax = in.I16();
    if (nActEntries != 0)
        in.CheckMax(nActMax, "act count");
    obs.nAct = nActEntries != 0 ? static_cast<int16_t>(nActMax + 1) : 0;
    if (obs.nAct != 0)
        obs.pActOffset = ReadOffsetTable(in, nActEntries, obs.nAct, "act number");

    // -1 asks for the whole set; any other number loads that act alone.
    const bool bFull = a_nAct == -1;
    if (obs.nSpr != 0) {
        obs.pSpr.resize(static_cast<size_t>(obs.nSpr));
        // Runs in both modes, because the palettes and frame offsets are needed even when the
        // frames are passed over.
        for (int16_t s = 0; s < nSprEntries; ++s)
            ReadSprite(in, obs, bFull);
    }
    if (obs.nAct != 0)
        obs.pAct.resize(static_cast<size_t>(obs.nAct));
    // The file is lent to the call and closed by pFile on return.
    if (!bFull)
        return CreateObs2Obj_Act(a_pObs, pFile.get(), a_nAct, a_bKeep);

    for (int16_t a = 0; a < nActEntries; ++a) {
        const int16_t nNumber = in.I16();
        if (nNumber < 0 || nNumber >= obs.nAct)
            in.Damaged("act number");
        QXObs2Act& act = obs.pAct[static_cast<size_t>(nNumber)];
        // An act that came twice would count its frames twice while only its last copy could be
        // released.
        if (act.bLoaded)
            in.Damaged("act number");
        act = QXObs2Act();
        act.bKeep = a_bKeep;
        ReadActHead(in, act);
        ReadActBody(in, obs, nNumber, act);
        // Each act counts its frames, so that releasing one act of a fully loaded set keeps the
        // frames the others still show.
        for (int16_t k = 0; k < act.nImg; ++k)
            ++obs.pSpr[static_cast<size_t>(act.pActSlot[static_cast<size_t>(k)])]
                  .pFrameRef[static_cast<size_t>(act.pActImg[static_cast<size_t>(k)])];
        act.bLoaded = 1;
        ++obs.nLoadedAct;
    }
    return a_pObs;
}

// Adds one act to a set whose tables and sprites are already read. The file is either lent by the
// caller or opened here. An act that is already loaded is left as it is, its keep flag included.
QXObs2Obj* QXObjManager::CreateObs2Obj_Act(QXObs2Obj* a_pObs, CFILE* a_pFile, int32_t a_nAct, int32_t a_bKeep)
{
    ASSERT(a_pObs != NULL);
    QXObs2Obj& obs = *a_pObs;
    // A negative offset means the number lies in the table's range but the file lists no such act.
    if (a_nAct < 0 || a_nAct >= obs.nAct || obs.pActOffset[static_cast<size_t>(a_nAct)] < 0)
        ErrorCritical("Not Exist Action!\n");
    QXObs2Act& act = obs.pAct[static_cast<size_t>(a_nAct)];
    if (act.bLoaded)
        return a_pObs;

    // Stays empty when the caller lends its file, so that only a file opened here is closed at the
    // end.
    CFilePtr pOwn;
    if (a_pFile == nullptr) {
        char szName[ORV_MAX_PATH];
        std::snprintf(szName, sizeof(szName), kObsFile, obs.nKey);
        pOwn.reset(Cfopen(szName, "rb"));
        if (pOwn == nullptr)
            ErrorCritical("CreateObs2Obj_Act : %s Not Found", szName);
        a_pFile = pOwn.get();
    }
    ObsReader in(a_pFile);
    in.Seek(obs.pActOffset[static_cast<size_t>(a_nAct)]);
    // The block repeats its number; a mismatch shows that the offset does not lead to this act.
    if (in.I16() != a_nAct)
        in.Damaged("act number");
    // The act is built apart and moved into the set last, so a failure on the way leaves the
    // stored act not loaded.
    QXObs2Act loaded;
    loaded.bKeep = a_bKeep;
    ReadActHead(in, loaded);
    ReadActBody(in, obs, static_cast<int16_t>(a_nAct), loaded);

    // Decode what the act needs before anything is counted, so that a damaged frame leaves no
    // half-counted act behind.
    for (int16_t k = 0; k < loaded.nImg; ++k) {
        QXObs2Spr& spr = obs.pSpr[static_cast<size_t>(loaded.pActSlot[static_cast<size_t>(k)])];
        const auto nFrame = static_cast<size_t>(loaded.pActImg[static_cast<size_t>(k)]);
        // Another act has already decoded this frame, or this one lists it twice; its pixels are
        // shared.
        if (spr.pbLoaded[nFrame])
            continue;
        if (spr.pFrameOffset[nFrame] < 0)
            BadActReference(obs.nKey, a_nAct, false, static_cast<int32_t>(nFrame));
        in.Seek(spr.pFrameOffset[nFrame]);
        if (in.I16() != static_cast<int16_t>(nFrame))
            in.Damaged("frame number");
        ReadFrame(in, spr, spr.pFrame[nFrame]);
        spr.pbLoaded[nFrame] = 1;
    }
    // Counts once per pair, not per different frame: an act that shows a frame three times adds 3,
    // and FreeObs2Act walks the same pairs to take 3 off.
    for (int16_t k = 0; k < loaded.nImg; ++k)
        ++obs.pSpr[static_cast<size_t>(loaded.pActSlot[static_cast<size_t>(k)])]
              .pFrameRef[static_cast<size_t>(loaded.pActImg[static_cast<size_t>(k)])];
    ++obs.nLoadedAct;
    if (a_bKeep != 0)
        obs.bKeep = a_bKeep;
    loaded.nUser = 0;
    loaded.bLoaded = 1;
    act = std::move(loaded);
    return a_pObs;
}

// Frees one act, or with -1 the whole contents of the set. A null set, an act out of range or one
// not loaded is ignored, so an act's frames are not counted down twice.
void QXObjManager::FreeObs2Act(QXObs2Obj* a_pObs, int32_t a_nAct)
{
    if (a_pObs == nullptr || a_nAct < -1)
        return;
    QXObs2Obj& obs = *a_pObs;
    if (a_nAct >= 0) {
        if (a_nAct >= obs.nAct)
            return;
        QXObs2Act& act = obs.pAct[static_cast<size_t>(a_nAct)];
        if (!act.bLoaded)
            return;
        for (int16_t k = 0; k < act.nImg; ++k) {
            QXObs2Spr& spr = obs.pSpr[static_cast<size_t>(act.pActSlot[static_cast<size_t>(k)])];
            const auto nFrame = static_cast<size_t>(act.pActImg[static_cast<size_t>(k)]);
            // Pixels go with the last use. With a count of 3, of which this act holds 2, the count
            // ends at 1 and the frame stays for the other act.
            if (--spr.pFrameRef[nFrame] < 1) {
                spr.pFrameRef[nFrame] = 0;
                spr.pFrame[nFrame].pPixels.reset();
                // Marks the frame as not decoded, so that the next act that needs it reads it
                // again through its offset.
                spr.pbLoaded[nFrame] = 0;
            }
        }
        // The flag outlives the reset of the act; the frame pairs and events do not.
        const int32_t bKeep = act.bKeep;
        act = QXObs2Act();
        act.bKeep = bKeep;
        --obs.nLoadedAct;
        return;
    }
    // The key is saved across the reset, which drops all sprites, acts and tables.
    const int32_t nKey = obs.nKey;
    obs = QXObs2Obj();
    obs.nKey = nKey;
}

// Returns 0 when the whole set was freed and its slot given back, and 1 when the set remains.
int32_t QXObjManager::ReleaseObs2Obj(QXObs2Obj* a_pObs, int32_t a_nAct)
{
    ASSERT(a_pObs != NULL);
    QXObjSlot<QXObs2Obj>* pTable = ObjSlotObs2();
    int32_t nSlot = -1;
    for (uint32_t i = 0; i < pTable->GetSlotCount(); ++i) {
        // Slots with a count of 0 are passed over, so a set that is no longer held is reported as
        // not found.
        if (pTable->GetRef(static_cast<int32_t>(i)) > 0 && pTable->SlotObj(static_cast<int32_t>(i)) == a_pObs) {
            nSlot = static_cast<int32_t>(i);
            break;
        }
    }
    if (nSlot < 0)
        ErrorCritical(" Object Slot Not Found!");
    const uint32_t nRef = pTable->GetRef(nSlot);
    // A kept set stays in its slot for the rest of the run: its count never reaches 0, so the
    // slot is not handed to another set while this one is still held.
    if (nRef > 1 || a_pObs->bKeep == 0)
        pTable->SetRef(nSlot, nRef - 1);

    if (a_nAct == -1) {
        if (a_pObs->bKeep != 0)
            return 1;
        FreeObs2Act(a_pObs, -1);
        pTable->SetRef(nSlot, 0);
        return 0;
    }
    if (a_nAct < 0 || a_nAct >= a_pObs->nAct)
        return 1;
    const QXObs2Act& act = a_pObs->pAct[static_cast<size_t>(a_nAct)];
    // An act that is kept or has users stays loaded; only the slot's count has changed by then.
    if (act.bKeep == 0 && act.nUser == 0) {
        FreeObs2Act(a_pObs, a_nAct);
        // When the last loaded act is gone from a set that is not kept, the sprites and tables go
        // too and the slot becomes free.
        if (a_pObs->nLoadedAct == 0 && a_pObs->bKeep == 0) {
            FreeObs2Act(a_pObs, -1);
            pTable->SetRef(nSlot, 0);
            return 0;
        }
    }
    return 1;
}
