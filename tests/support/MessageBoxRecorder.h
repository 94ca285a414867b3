// Message boxes recorded instead of shown, while a recorder lives (one at a time). Caption and text
// arrive as the window layer hands them on: UTF-8.
#pragma once

#include "platform/win32/Win32MessageBox.h"

#include <cstdint>
#include <string>
#include <vector>

struct TRecordedBox {
    std::string strCaption;
    std::string strText;
    uint32_t uType;
};

class MessageBoxRecorder {
public:
    // Every box returns a_nResult. With a_bEcho each box is also written to standard error, so that a
    // death test sees the text of the box that ended the process.
    explicit MessageBoxRecorder(int a_nResult = IDOK, bool a_bEcho = false);
    // The real boxes again.
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;
};

// The boxes recorded since the last recorder started, in order.
std::vector<TRecordedBox>& RecordedBoxes();
