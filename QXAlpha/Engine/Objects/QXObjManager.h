// The object manager g_pOM: every resource of the game is had from it by kind and number and
// given back to it. It keeps one reference-counted slot table per kind (QXObjSlot.h), so a resource
// that several holders hold is read once; the texture slot atlases (QXTSlotBuffer.h); and a list of
// load requests served by its own loader thread, which reads requested pictures and music files
// ahead of their create calls.
//
// Kinds: 0 Texture, 1 image request, 2 Snd, 3 BGM, 4 Voc, 5 Mov, 6 Obs2, 7 Obs3, 8 Brush, 9 Bgr,
// 10 Font, 11 BoneAnim. Each kind K has seven table operations (InitObjSlotK, DestroyObjSlotK,
// PutObjSlotK, GetObjSlotK, GetObjFreeSlotK, IsSharedSlotK, SlotObjK) that assert the table exists
// and forward to it; a kind's source file defines them with QX_DEFINE_OBJ_SLOT_KIND
// (QXObjSlotKind.h) beside its load, copy and free routines.
//
// Threads: everything is the game thread's except the request list, which the loader thread
// shares under the request mutex. The slot tables and atlases are never touched by the loader.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <string>

#include "QXAlpha/Engine/Objects/QXMediaObj.h"
#include "QXAlpha/Engine/Objects/QXObjSlot.h"
#include "QXAlpha/Engine/Objects/QXResInfo.h"
#include "QXAlpha/Engine/Objects/QXTSlotBuffer.h"
#include "QXAlpha/Engine/Text/QXFontSystem.h"
#include "QXAlpha/Kernel/Base/QXPtrList.h"
#include "platform/pivrel/TMutex.h"
#include "platform/pivrel/TThread.h"

class CImage;
struct CFILE;
class CLoadManager;
struct QXObs2Obj;
struct QXObs3Obj;
class QXObs3Resources;
struct QXObs3TexSlot;
struct ORVMeshNode;
struct ORVSubMesh;
struct QXBrushObj;
struct QXBgrObj;
struct QXFontObj;
struct QXBoneAnimObj;

enum QXObjKind : int32_t {
    QXKIND_TEXTURE = 0,
    // 1 is QXKIND_IMAGE (QXResInfo.h)
    QXKIND_SND = 2,
    QXKIND_BGM = 3,
    QXKIND_VOC = 4,
    QXKIND_MOV = 5,
    QXKIND_OBS2 = 6,
    QXKIND_OBS3 = 7,
    QXKIND_BRUSH = 8,
    QXKIND_BGR = 9,
    QXKIND_FONT = 10,
    QXKIND_BONEANIM = 11,
};

// The picture an image request reads unless SetRequestPicturePath names another (a short name,
// so that it can be a pack member).
constexpr const char* QX_REQUEST_PICTURE = "Txrs\\Req.bmp";

// The seven table operations of one kind, and its typed table.
#define QX_DECLARE_OBJ_SLOT_KIND(Kind, Record)                \
    void InitObjSlot##Kind(int32_t a_nKind, int32_t a_nSlot); \
    void DestroyObjSlot##Kind();                              \
    void PutObjSlot##Kind(Record* a_pObj);                    \
    int32_t GetObjSlot##Kind(int32_t a_nKey);                 \
    int32_t GetObjFreeSlot##Kind();                           \
    int32_t IsSharedSlot##Kind(int32_t a_nSlot);              \
    Record* SlotObj##Kind(int32_t a_nSlot);                   \
    QXObjSlot<Record>* ObjSlot##Kind();

class QXObjManager : public TThread {
public:
    // Reads the texture settings and starts the loader thread. a_pLoadManager (may be null) is the
    // preloader whose completion IsLoadComplete also waits for.
    explicit QXObjManager(CLoadManager* a_pLoadManager);
    // Stops and joins the loader thread and drops the requests left. The slot tables and atlases
    // should have been destroyed and released before (what is left is freed without the kinds'
    // free routines).
    ~QXObjManager() override;

    // The mip-map flag (1 on) and texture quality (0 high, 1 middle, 2 low) of every texture load.
    void SetTextureLimits(int32_t a_bMipmap, int32_t a_nQuality);
    int32_t GetMipmap() const { return m_bMipmap; }
    int32_t GetTextureQuality() const { return m_nTextureQuality; }

    // The loader thread's run flag. StopRunning also wakes the thread so that it ends at once.
    void SetRunning();
    void StopRunning();
    int32_t IsRunning() const { return m_bRunning.load(); }
    // Stops and joins the loader thread and drops the requests left with what was read for them;
    // requests added later are served by their create calls on the game thread. Shut-down calls
    // it before the slot tables and atlases go; calling it again does nothing more.
    void StopLoader();

    // ---- Slot tables -------------------------------------------------------------------------
    QX_DECLARE_OBJ_SLOT_KIND(Texture, QXTextureObj)
    QX_DECLARE_OBJ_SLOT_KIND(Snd, QXSndObj)
    QX_DECLARE_OBJ_SLOT_KIND(BGM, QXBGMObj)
    QX_DECLARE_OBJ_SLOT_KIND(Voc, QXVocObj)
    QX_DECLARE_OBJ_SLOT_KIND(Mov, QXMovObj)
    QX_DECLARE_OBJ_SLOT_KIND(Obs2, QXObs2Obj)
    QX_DECLARE_OBJ_SLOT_KIND(Obs3, QXObs3Obj)
    QX_DECLARE_OBJ_SLOT_KIND(Brush, QXBrushObj)
    QX_DECLARE_OBJ_SLOT_KIND(Bgr, QXBgrObj)
    QX_DECLARE_OBJ_SLOT_KIND(Font, QXFontObj)
    QX_DECLARE_OBJ_SLOT_KIND(BoneAnim, QXBoneAnimObj)

    // ---- Textures ----------------------------------------------------------------------------
    // Texture a_nID: a taken image request's picture, else "Txrs\%04d.txr". Null when the texture
    // cannot be made (its slot is given back). A second holder gets a copy sharing the texture,
    // or with a_nParam 1 the slot's own record.
    QXTextureObj* CreateTextureObj(int32_t a_nID, int32_t a_nParam, int32_t a_nUnused = 0);
    QXTextureObj* LoadTextureObj(int32_t a_nID, int32_t a_nParam, CImage* a_pImage);
    QXTextureObj* CopyTextureObj(QXTextureObj* a_pObj);
    void ReleaseTextureObj(QXTextureObj* a_pObj);
    void FreeTextureObj(QXTextureObj* a_pObj);
    void FreeTextureCopy(QXTextureObj* a_pObj);

    // ---- Sound effects and music ("SED\%04d.sed", "SMD\%04d.smd") ------------------------------
    // A missing or short file is a critical error. The parameter is not read.
    QXSndObj* CreateSndObj(int32_t a_nID, int32_t a_nParam);
    QXSndObj* LoadSndObj(int32_t a_nID, int32_t a_nParam);
    QXSndObj* CopySndObj(QXSndObj* a_pObj);
    void ReleaseSndObj(QXSndObj* a_pObj);
    void FreeSndObj(QXSndObj* a_pObj);
    void FreeSndCopy(QXSndObj* a_pObj);

    QXBGMObj* CreateBGMObj(int32_t a_nID, int32_t a_nParam);
    QXBGMObj* LoadBGMObj(int32_t a_nID, int32_t a_nParam);
    // The first holder's record from a file the loader thread has read.
    QXBGMObj* LoadBGMObj(int32_t a_nID, int32_t a_nParam, QXSoundData& a_rData);
    QXBGMObj* CopyBGMObj(QXBGMObj* a_pObj);
    void ReleaseBGMObj(QXBGMObj* a_pObj);
    void FreeBGMObj(QXBGMObj* a_pObj);
    void FreeBGMCopy(QXBGMObj* a_pObj);

    // ---- Voices ("SVD\%04d.mp3", header in the same name ending in svd) ----------------------
    // Every holder has a stream channel of its own on g_pSoundSystem.
    QXVocObj* CreateVocObj(int32_t a_nID, int32_t a_nParam);
    QXVocObj* LoadVocObj(int32_t a_nID, int32_t a_nParam);
    QXVocObj* CopyVocObj(QXVocObj* a_pObj);
    void ReleaseVocObj(QXVocObj* a_pObj);
    void FreeVocObj(QXVocObj* a_pObj);
    void FreeVocCopy(QXVocObj* a_pObj);

    // ---- Movies ("Mov\%04d.BMC") ---------------------------------------------------------------
    // All holders share one channel of g_pMovieSystem; the last release closes it.
    QXMovObj* CreateMovObj(int32_t a_nID, int32_t a_nParam);
    QXMovObj* LoadMovObj(int32_t a_nID, int32_t a_nParam);
    QXMovObj* CopyMovObj(QXMovObj* a_pObj);
    void ReleaseMovObj(QXMovObj* a_pObj);
    void FreeMovObj(QXMovObj* a_pObj);
    void FreeMovCopy(QXMovObj* a_pObj);

    // ---- World maps ("Map\%04d.wrd") -------------------------------------------------------------
    // A second holder gets a copy sharing the whole world; the last release gives it back.
    QXBrushObj* CreateBrushObj(int32_t a_nID);
    QXBrushObj* LoadBrushObj(int32_t a_nID);
    QXBrushObj* CopyBrushObj(QXBrushObj* a_pObj);
    void ReleaseBrushObj(QXBrushObj* a_pObj);
    void FreeBrushObj(QXBrushObj* a_pObj);
    void FreeBrushCopy(QXBrushObj* a_pObj);

    // ---- Background pictures ("Bgr\%04d.bgr") and rendered texts -------------------------------
    // A picture file that cannot be opened or holds more rectangles than bytes is a critical error;
    // a picture that cannot be decoded or made a texture is a warning (texture -1, size 0 x 0).
    QXBgrObj* CreateBgrObj(int32_t a_nID, int32_t a_nParam);
    QXBgrObj* LoadBgrObj(int32_t a_nID, int32_t a_nParam);
    QXBgrObj* CopyBgrObj(QXBgrObj* a_pObj);
    void ReleaseBgrObj(QXBgrObj* a_pObj);
    void FreeBgrObj(QXBgrObj* a_pObj);
    void FreeBgrCopy(QXBgrObj* a_pObj);

    // ---- Sprite sets ("Obs\%04d.obs", QXObs2Obj.h) ---------------------------------------------
    // The set a_nID with act a_nAct loaded (-1: every act and frame). All holders share the one
    // record; a_bKeep 1 keeps the act, and the set, loaded for the rest of the run. A missing file,
    // act or frame, or a damaged file, is a critical error. a_nMode is not read.
    QXObs2Obj* CreateObs2Obj(int32_t a_nID, int32_t a_nMode, int32_t a_nAct, int32_t a_bKeep);
    QXObs2Obj* LoadObs2Obj(int32_t a_nID, int32_t a_nMode, int32_t a_nAct, int32_t a_bKeep);
    QXObs2Obj* LoadObs2Act(QXObs2Obj* a_pObs, int32_t a_nMode, int32_t a_nAct, int32_t a_bKeep);
    QXObs2Obj* LoadR7ObsFile(QXObs2Obj* a_pObs, int32_t a_nID, int32_t a_nAct, int32_t a_bKeep);
    // Loads one act and decodes the frames it uses, from a_pFile or, without one, the set's file.
    QXObs2Obj* CreateObs2Obj_Act(QXObs2Obj* a_pObs, CFILE* a_pFile, int32_t a_nAct, int32_t a_bKeep);
    // Frees act a_nAct (its frames that no other act uses too), or with -1 the whole set.
    void FreeObs2Act(QXObs2Obj* a_pObs, int32_t a_nAct);
    // Gives back one hold of act a_nAct (-1: the set); 1 while the set stays loaded, 0 when freed.
    int32_t ReleaseObs2Obj(QXObs2Obj* a_pObs, int32_t a_nAct);
    // The slot table's routines for this kind: a set is freed only through ReleaseObs2Obj.
    void FreeObs2Obj(QXObs2Obj* /*a_pObj*/) {}
    void FreeObs2Copy(QXObs2Obj* /*a_pObj*/) {}

    // A text drawn by the font system and uploaded into atlas slots, in pieces at most 256 wide.
    // Every call takes a fresh slot (two equal texts are two records); its key is the slot index.
    QXFontObj* CreateFontObj(int32_t a_nID, int32_t a_nParam, const char* a_szString);
    QXFontObj* LoadFontObj(int32_t a_nID, int32_t a_nParam, const char* a_szString);
    QXFontObj* CopyFontObj(QXFontObj* a_pObj);
    void ReleaseFontObj(QXFontObj* a_pObj);
    void FreeFontObj(QXFontObj* a_pObj);
    void FreeFontCopy(QXFontObj* a_pObj);
    // The font system with set 0 selected, read at its first use, so that a manager made without
    // font files (tools, tests of other kinds) still works.
    QXFontSystem* GetFontSystem();

    // ---- Bone animations ("Ainim\%04d.ani") ---------------------------------------------------
    // Read once per number while any holder lives; a further holder gets a copy borrowing the
    // poses. The three trailing numbers are not used. A missing file is critical; a bad one throws
    // SystemError and its slot is given back.
    QXBoneAnimObj* CreateBoneAnimObj(int32_t a_nID, int32_t a_nA, int32_t a_nB, int32_t a_nC);
    QXBoneAnimObj* LoadBoneAnimObj(int32_t a_nID, int32_t a_nA, int32_t a_nB, int32_t a_nC);
    QXBoneAnimObj* CopyBoneAnimObj(QXBoneAnimObj* a_pObj);
    void ReleaseBoneAnimObj(QXBoneAnimObj* a_pObj);
    void FreeBoneAnimObj(QXBoneAnimObj* a_pObj);
    void FreeBoneAnimCopy(QXBoneAnimObj* a_pObj);

    // ---- Models ("3dOBS\%04d.3do", QXObs3Obj.h) ----------------------------------------------
    // Read once per number while any holder lives (the preloader brings the file in first); every
    // further holder gets a copy (CopyObs3Obj). a_nA is not used. A missing file is critical; a bad
    // one throws SystemError naming it, and its slot and everything read are given back.
    QXObs3Obj* CreateObs3Obj(int32_t a_nID, int32_t a_nA);
    QXObs3Obj* LoadObs3Obj(int32_t a_nID, int32_t a_nA);
    // A copy with act arrays, event lists, skinned submesh array (index buffers -1) and morph sets
    // of its own, sharing meshes, textures, dynamics and bone-animation references.
    QXObs3Obj* CopyObs3Obj(QXObs3Obj* a_pObj);
    void ReleaseObs3Obj(QXObs3Obj* a_pObj);
    void FreeObs3Obj(QXObs3Obj* a_pObj);
    void FreeObs3Copy(QXObs3Obj* a_pObj);
    // Puts a picture on a submesh of a static model node. Kind 0: the texture handle becomes the
    // submesh's (its reference moves there; the submesh's old texture is given back). Kind 1: on a
    // node of format 274 every vertex the submesh's triangles use is mapped once into the atlas
    // slot's area and the record takes the atlas's texture name; other formats are left alone.
    void ScaleSlotUVs(ORVMeshNode* a_pNode, ORVSubMesh* a_pSubMesh, QXObs3TexSlot* a_pSlot);
    // The manager as the model reader sees it: act key animations shared through its table, its
    // texture settings.
    QXObs3Resources& GetObs3Resources();

    // ---- Texture slot atlases -----------------------------------------------------------------
    void CreateTSlotBuffer(int32_t a_nWidth, int32_t a_nHeight, int32_t a_nSlotWidth, int32_t a_nSlotHeight);
    // Destroys and deletes every atlas; nothing for none.
    void ReleaseTSlotBuffers();
    int32_t GetTSlotBufferCount() const { return m_TSlotBufferList.GetCount(); }
    // Atlas a_nIndex in creation order.
    QXTSlotBuffer* GetTSlotBuffer(int32_t a_nIndex) const;
    // A free slot at least a_nWidth x a_nHeight, the best fit by wasted area over the atlases in
    // creation order; a slot that fits exactly on one side is taken at once. None is a critical error.
    QXTSlot* GetTSlot(int32_t a_nWidth, int32_t a_nHeight);
    void PutTSlot(QXTSlot* a_pSlot);
    void UploadTSlot(QXTSlot* a_pSlot, const QXSlotTexture* a_pTexture);
    // A vertex's texture coordinates (its seventh and eighth floats, 0 to 1 across a w x h piece)
    // mapped onto the piece's pixels in the slot.
    void MapSlotUV(int32_t a_nWidth, int32_t a_nHeight, float* a_pVertex, const QXTSlot* a_pSlot);

    // 32-bit pictures for UploadTSlot; FreeTexture32 frees a record and, when it owns them, its pixels.
    static QXSlotTexture* MakeTexture32(int32_t a_nWidth, int32_t a_nHeight, uint8_t* a_pPixels);
    static void FreeTexture32(QXSlotTexture* a_pTexture);
    // A decoded picture as 32-bit pixels in its stored row order: 24 bits opaque, 8 bits through
    // the palette (pure green (0, 255, 0) transparent), other depths copied as they are. Null for
    // an empty picture.
    static QXSlotTexture* ImageToTexture32(const CImage* a_pImage);

    // ---- Requests and the loader thread ---------------------------------------------------------
    // Queues a request (state 0) and returns its handle, never 0.
    uint32_t AddRequest(int32_t a_nKind, int32_t a_nNumber, int32_t a_nParam);
    // Unlinks and deletes a request; an unknown handle is a failed precondition.
    void RemoveRequest(uint32_t a_nRequest);
    // The state of the first request from the head with that kind and number, or -1 for none.
    int32_t FindRequest(int32_t a_nKind, int32_t a_nNumber);
    // A request's state, or -1 when it is no longer listed.
    int32_t GetRequestState(uint32_t a_nRequest);
    void SetRequestState(uint32_t a_nRequest, int32_t a_nState);
    int32_t GetRequestCount();
    // For a create call of that kind and number: false when there is no request or the first one
    // is taken (load at once). Else waits until the loader thread has served it (or serves it here
    // when the loader thread does not run), marks it taken and hands over what was read. A failure
    // on the loader thread is raised here.
    bool TakeRequest(int32_t a_nKind, int32_t a_nNumber, QXResTicket& a_rTicket);
    // 1 when every request is ready or taken (an empty list too). A request that failed on the
    // loader thread raises its failure here.
    int32_t AreRequestsDone();
    // AreRequestsDone and the preloader's completion. When the loader thread does not run, each
    // call first serves one pass of the requests itself, so polling completes.
    int32_t IsLoadComplete();
    // Blocks until IsLoadComplete holds, without spinning (serving the requests itself when the
    // loader thread does not run); returns the preloader's answer.
    int32_t WaitLoadComplete();
    void SetRequestPicturePath(const std::string& a_strPath);

protected:
    int Main() override;

private:
    std::unique_ptr<QXObs3Resources> m_pObs3Resources;
    // True while the loader thread runs and is to keep running.
    bool IsLoaderServing() const;
    // One pass of the loader: serves the first queued request or removes the first taken one;
    // false when there was nothing to do.
    bool RunOnePass();
    // Reads what a request asks for, outside the request mutex.
    void Serve(QXResInfo& a_rInfo);
    QXResInfo* FindInfo(uint32_t a_nRequest);
    // Marks a queued request as being served; false when there is nothing to read for it (it is
    // ready at once). With the request mutex held.
    bool Claim(QXResInfo& a_rInfo);
    struct QXResFailure {
        std::exception_ptr pError;
        std::string strCritical;
    };
    static QXResFailure TakeFailure(QXResInfo& a_rInfo);
    static void RaiseFailure(QXResFailure a_Failure);
    template <class T>
    QXObjSlot<T>* Table(const std::unique_ptr<QXObjSlotBase>& a_pTable, const char* a_szExpr);
    template <class T>
    void InitTable(std::unique_ptr<QXObjSlotBase>& a_pTable, int32_t a_nKind, int32_t a_nSlot,
                   typename QXObjSlot<T>::FreeRoutine a_pFreeObj, typename QXObjSlot<T>::FreeRoutine a_pFreeCopy);

    QXPtrList m_TSlotBufferList;  // QXTSlotBuffer*, owned
    std::unique_ptr<QXFontSystem> m_pFontSystem;
    CLoadManager* m_pLoadManager = nullptr;

    std::unique_ptr<QXObjSlotBase> m_pObjSlotTexture;
    std::unique_ptr<QXObjSlotBase> m_pObjSlotSnd;
    std::unique_ptr<QXObjSlotBase> m_pObjSlotBGM;
    std::unique_ptr<QXObjSlotBase> m_pObjSlotVoc;
    std::unique_ptr<QXObjSlotBase> m_pObjSlotMov;
    std::unique_ptr<QXObjSlotBase> m_pObjSlotBoneAnim;
    std::unique_ptr<QXObjSlotBase> m_pObjSlotBrush;
    std::unique_ptr<QXObjSlotBase> m_pObjSlotObs3;
    std::unique_ptr<QXObjSlotBase> m_pObjSlotObs2;
    std::unique_ptr<QXObjSlotBase> m_pObjSlotBgr;
    std::unique_ptr<QXObjSlotBase> m_pObjSlotFont;

    int32_t m_bMipmap = 1;
    int32_t m_nTextureQuality = 0;

    QXPtrList m_RequestList;  // QXResInfo*, owned, in the order added
    std::atomic<int32_t> m_bRunning{0};
    TAutoMutex m_RequestMutex;
    std::condition_variable_any m_RequestCV;  // a request changed state, or the loader must wake
    uint32_t m_nNextRequest = 1;
    std::string m_strRequestPicture = QX_REQUEST_PICTURE;
};

// The object manager, between CreateObjManager and DestroyObjManager.
extern QXObjManager* g_pOM;

// Makes g_pOM on the preloader (its loader thread starts); asserts "g_pOM == NULL".
void CreateObjManager(CLoadManager* a_pLoadManager);
// Deletes g_pOM (stopping and joining its loader thread) and clears it; nothing when there is none.
void DestroyObjManager();
