// The driver's one error text: the last failure as "<DirectX result name> - <failing step>".
#pragma once

#include "platform/d3d7/wintypes.h"

constexpr int D3DDRV_ERROR_SIZE = 512;

// Names the result through the utility library and records it with the step; kept until the next
// failure.
void SetLastOrvelError(HRESULT a_hResult, const char* a_szStep);

// 1 for a success; else records the failure as above and gives 0.
int ReportOrvelResult(HRESULT a_hResult, const char* a_szStep);

// The text recorded last; empty before any failure, never null.
const char* GetLastOrvelErrorText();
