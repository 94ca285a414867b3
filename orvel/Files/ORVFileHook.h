// The preloader's side of the file layer. Cfopen first asks the installed preloader for a queued
// request of exactly the name. The calls on an FT_BUFFER handle are served by the preloader that
// gave it (its request's pOwner), installed or not. Without a preloader installed no name is
// reserved.
#pragma once

#include "orvel/Files/ORVFile.h"

#include <cstdint>

class ORVPreloadHook {
public:
    virtual ~ORVPreloadHook() = default;

    // The FT_BUFFER handle of the queued request whose name equals a_szName (case-sensitive),
    // returned once its buffer is full; null when no such request is queued or the caller is to
    // open the file itself. Throws the error that ended the request's loading. Asked only for
    // read-only modes.
    virtual CFILE* OpenReserved(const char* a_szName) = 0;

    // The operations on an FT_BUFFER handle (its pInfo is not null). Read copies all a_nSize bytes
    // or none; Seek answers the offset, or -1 when the target lies outside the buffer; Tell is the
    // cursor's distance from the buffer's start; Close drops one holder of the request.
    virtual std::uint32_t Read(CFILE* a_pFile, void* a_pDest, std::uint32_t a_nSize) = 0;
    virtual int Seek(CFILE* a_pFile, std::int32_t a_nOffset, int a_nMode) = 0;
    virtual std::uint32_t Tell(CFILE* a_pFile) = 0;
    virtual void Close(CFILE* a_pFile) = 0;
};

// Installs the preloader (null removes it). A preloader must outlive every FT_BUFFER handle it gave.
void ORVSetPreloadHook(ORVPreloadHook* a_pHook);
ORVPreloadHook* ORVGetPreloadHook();

// The preloader that gave an FT_BUFFER handle.
ORVPreloadHook& ORVBufferOwner(const CFILE* a_pFile);
