/*
 * Turns the record part of a field file into the arrays of QXFldInfo, reading one stream value by
 * value. QXReadFldSections runs the sections in file order, and ReadSection takes a count,
 * allocates the array and hands its elements to the reader for that record type. Each section
 * starts where the one before stopped, so a record reader that takes too many or too few bytes
 * shifts everything after it. The record sizes serve to check the counts and have to agree with
 * what the readers consume.
 */
#include "QXAlpha/Field/Files/QXFldSections.h"

#include "QXAlpha/Engine/Base/QXGidReader.h"
#include "QXAlpha/Field/Files/QXFldFile.h"
#include "QXAlpha/Field/Files/QXFldInfo.h"

namespace {

constexpr uint32_t kLightBytes = 76;
constexpr uint32_t kActorBytes = 52;
constexpr uint32_t kObjectBytes = 56;
constexpr uint32_t kCCTVBytes = 124;
constexpr uint32_t kRegionBytes = 112;
constexpr uint32_t kSampleBytes = 76;
// An event camera's five words and its two samples at least.
constexpr uint32_t kEventCamLeast = 20 + 2 * kSampleBytes;

ORVVector3 ReadVector(QXGidReader& a_rReader)
{
    ORVVector3 v;
    v.x = a_rReader.Float();
    v.y = a_rReader.Float();
    v.z = a_rReader.Float();
    return v;
}

void ReadFloats(QXGidReader& a_rReader, float* a_pDest, int a_nCount)
{
    for (int i = 0; i < a_nCount; ++i)
        a_pDest[i] = a_rReader.Float();
}

void ReadBlock(QXGidReader& a_rReader, int16_t (&a_Block)[QX_FLD_BLOCK_WORDS])
{
    uint8_t bytes[2 * QX_FLD_BLOCK_WORDS];
    a_rReader.Bytes(bytes, sizeof(bytes));
    // Low byte first: 0x34 0x12 gives 0x1234, and 0xFF 0xFF gives 65535, which the cast turns into
    // -1.
    for (int i = 0; i < QX_FLD_BLOCK_WORDS; ++i)
        a_Block[i] = static_cast<int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
}

// A section: its count, then its records into the record's array and count.
template <class T, class ReadRecord>
void ReadSection(QXGidReader& a_rReader, uint64_t a_nRecordBytes, const char* a_szWhat, int32_t& a_rCount,
                 std::unique_ptr<T[]>& a_rArray, ReadRecord a_Read)
{
    const int32_t nCount = QXReadSectionCount(a_rReader, a_nRecordBytes, a_szWhat);
    // An empty section leaves the array null and the count 0, as a new QXFldInfo has them.
    if (nCount == 0)
        return;
    auto pArray = std::make_unique<T[]>(static_cast<size_t>(nCount));
    for (int32_t i = 0; i < nCount; ++i)
        a_Read(a_rReader, pArray[i]);
    // Handed over only once every record is read, so a reader that throws leaves no count without
    // its records.
    a_rArray = std::move(pArray);
    a_rCount = nCount;
}

void ReadLight(QXGidReader& a_rReader, QXLightParam& a_rLight)
{
    ReadFloats(a_rReader, a_rLight.Diffuse, 4);
    ReadFloats(a_rReader, a_rLight.Specular, 4);
    a_rLight.fNear = a_rReader.Float();
    a_rLight.fFar = a_rReader.Float();
    a_rLight.bEnable = a_rReader.Int();
    a_rLight.nID = a_rReader.Int();
    for (int32_t& nWord : a_rLight.Reserved)
        nWord = a_rReader.Int();
    ReadFloats(a_rReader, a_rLight.Position, 4);
}

void ReadActor(QXGidReader& a_rReader, QXFldActorInfo& a_rActor)
{
    // The file has the character id first.
    a_rActor.CharID = a_rReader.Int();
    a_rActor.ActorID = a_rReader.Int();
    a_rActor.Pos = ReadVector(a_rReader);
    a_rActor.Rot = ReadVector(a_rReader);
    // The block starts at record byte 32 (8 of ids, 24 of vectors), which puts Block[2], the team
    // word, at byte 36.
    ReadBlock(a_rReader, a_rActor.Block);
}

void ReadObject(QXGidReader& a_rReader, QXFldObjInfo& a_rObj)
{
    a_rObj.FileID = a_rReader.Int();
    a_rObj.ID = a_rReader.Int();
    a_rObj.Kind = a_rReader.Int();
    a_rObj.Pos = ReadVector(a_rReader);
    a_rObj.Rot = ReadVector(a_rReader);
    ReadBlock(a_rReader, a_rObj.Block);
}

void ReadCCTV(QXGidReader& a_rReader, QXFldCCTV& a_rCCTV)
{
    a_rCCTV.Key = a_rReader.Int();
    a_rCCTV.Camera = ReadVector(a_rReader);
    for (ORVVector3& corner : a_rCCTV.Corner)
        corner = ReadVector(a_rReader);
    a_rCCTV.CornerScale = a_rReader.Int();
    a_rCCTV.WordA = a_rReader.Int();
    a_rCCTV.WordB = a_rReader.Int();
}

void ReadRegion(QXGidReader& a_rReader, QXFldRegion& a_rRegion)
{
    // Each face through three corners, wound so that its normal points out of the box.
    static constexpr int kFaces[6][3] = {{0, 1, 2}, {6, 5, 4}, {0, 3, 7}, {1, 5, 6}, {0, 4, 5}, {2, 6, 7}};
    // The file has the reference point first.
    a_rRegion.RefPoint = ReadVector(a_rReader);
    a_rRegion.ID = a_rReader.Int();
    for (ORVVector3& corner : a_rRegion.Corner)
        corner = ReadVector(a_rReader);
    // Three corners fix each plane and the face's fourth is not consulted: the first face, 0-1-2,
    // takes corner 3 to lie in the same plane.
    const ORVVector3* p = a_rRegion.Corner;
    for (int f = 0; f < 6; ++f)
        a_rRegion.Plane[f] = QXPlane(nullptr, p[kFaces[f][0]], p[kFaces[f][1]], p[kFaces[f][2]]);
}

void ReadEventCam(QXGidReader& a_rReader, QXFldEventCam& a_rCam)
{
    a_rCam.ID = a_rReader.Int();
    for (int32_t& nParam : a_rCam.Param)
        nParam = a_rReader.Int();
    a_rCam.nSampleCnt = a_rReader.Int();
    // The count is of steps, one less than the samples: 1 means two samples, the least a path can
    // have here.
    if (a_rCam.nSampleCnt < 1)
        a_rReader.Fail("An event camera has no step between samples.");
    // Widened before the 1 is added, so that a count of 2147483647 gives 2147483648 and not an
    // overflow.
    const uint64_t nSamples = static_cast<uint64_t>(a_rCam.nSampleCnt) + 1;
    // The section's count check allowed for only two samples a camera; a longer path is checked
    // here, before its memory is taken.
    if (nSamples * kSampleBytes > a_rReader.Left())
        a_rReader.Fail("An event camera's samples do not fit the file.");
    a_rCam.pCam = std::make_unique<QXEventCamKey[]>(nSamples);
    for (uint64_t s = 0; s < nSamples; ++s) {
        QXEventCamKey& key = a_rCam.pCam[s];
        ReadFloats(a_rReader, key.mPlacement.m, 16);
        key.fFov = a_rReader.Float();
        key.fNear = a_rReader.Float();
        key.fFar = a_rReader.Float();
    }
    // Path borrows the samples that pCam owns. Moving the camera array leaves them where they are,
    // but replacing pCam needs a new Path.
    a_rCam.Path = QXEventCamData{a_rCam.Param[1], a_rCam.Param[2], a_rCam.pCam.get()};
}

}  // namespace

void QXReadFldSections(QXGidReader& a_rReader, QXFldInfo& a_rInfo)
{
    QXFldInfo& f = a_rInfo;
    ReadSection(a_rReader, kLightBytes, "The light count does not fit the file.", f.nLight, f.pLight, ReadLight);
    ReadSection(a_rReader, kActorBytes, "The actor count does not fit the file.", f.nActor, f.pActor, ReadActor);
    ReadSection(a_rReader, kObjectBytes, "The object count does not fit the file.", f.nObj, f.pObj, ReadObject);
    ReadSection(a_rReader, kCCTVBytes, "The fixed camera count does not fit the file.", f.nCCTV, f.pCCTV, ReadCCTV);
    ReadSection(a_rReader, kRegionBytes, "The region count does not fit the file.", f.nRegion, f.pRegion, ReadRegion);
    // Cameras differ in length, so the count is checked against the smallest record, 172 bytes.
    ReadSection(a_rReader, kEventCamLeast, "The event camera count does not fit the file.", f.nEventCam, f.pEventCam,
                ReadEventCam);
}
