/*
 * Captures message boxes in a process-wide list through a sink function that answers with the
 * result chosen at construction. Constructing a recorder clears the list; destroying it only
 * removes the sink, so the records can still be read afterwards.
 */
#include "tests/support/MessageBoxRecorder.h"

#include <cstdio>

namespace {

// The sink is a plain function: the recorder's settings live here.
int g_nResult = IDOK;
bool g_bEcho = false;

int RecordBox(const char* a_szCaption, const char* a_szText, uint32_t a_uType)
{
    RecordedBoxes().push_back({a_szCaption, a_szText, a_uType});
    if (g_bEcho)
        std::fprintf(stderr, "%s: %s\n", a_szCaption, a_szText);
    return g_nResult;
}

}  // namespace

MessageBoxRecorder::MessageBoxRecorder(int a_nResult, bool a_bEcho)
{
    g_nResult = a_nResult;
    g_bEcho = a_bEcho;
    RecordedBoxes().clear();
    SetMessageBoxSink(&RecordBox);
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    SetMessageBoxSink(nullptr);
}

std::vector<TRecordedBox>& RecordedBoxes()
{
    static std::vector<TRecordedBox> s_Boxes;
    return s_Boxes;
}
