// Binding of a renderer driver: a plug-in library loaded by path whose six entry points are
// looked up by their decorated names and reached through the free functions below. One driver is
// bound at a time; binding, creation and rendering all happen on the game's main thread.
#pragma once

#include <cstdint>

#include "orvel/Renderer/ORVEL.h"

// The entry points a driver library exports (extern "C", under the plain names the window layer
// maps the decorated names to). The names in the comments are the decorated ones looked up.
extern "C" {
using InitailizeOrvelRProc = int32_t (*)();                           // "_InitailizeOrvelR@0"
using TerminateOrvelRProc = int32_t (*)();                            // "_TerminateOrvelR@0"
using GetDisplayModeCountRProc = int32_t (*)();                       // "_GetDisplayModeCountR@0"
using GetDisplayModeInfoRProc = int32_t (*)(int32_t, DISPMODEINFO*);  // "_GetDisplayModeInfoR@8"
using CreateOrvelObjectProc = ORVEL* (*)(const ORVCreateInfo*);       // "_CreateOrvelObject@4"
using LastOrvelErrorRProc = const char* (*)();                        // "_LastOrvelErrorR@0"
}

// Results of LoadOrvelDriver.
constexpr int ORVDRV_BOUND = 0;
constexpr int ORVDRV_NOT_LOADED = 1;
constexpr int ORVDRV_NOT_A_DRIVER = 2;

// What LastOrvelError says while no driver is bound.
extern const char* const g_szNoOrvelDriver;

// Loads the driver library and binds its entry points: ORVDRV_BOUND, ORVDRV_NOT_LOADED when the
// library does not load, ORVDRV_NOT_A_DRIVER when an entry point is missing (that library is freed
// again). A library bound before is not freed: it stays loaded, and only the new one is bound.
// Callers terminate and release a bound driver before binding another.
int LoadOrvelDriver(const char* a_szPath);

// Frees the bound library, if any; afterwards no driver is bound. The renderer object must have
// been deleted before.
void ReleaseOrvelDriver();

// The driver's own results; 0 when no driver is bound.
int InitializeOrvel();
int TerminateOrvel();
int GetDisplayModeCount();
int GetDisplayModeInfo(int a_nIndex, DISPMODEINFO* a_pInfo);

// A new renderer object, owned by the caller, who deletes it before the driver is released.
// Throws Exception with the driver's error text when the driver makes none.
[[nodiscard]] ORVEL* CreateOrvel(const ORVCreateInfo* a_pInfo);

// The driver's last error text.
const char* LastOrvelError();
