// The battle's status panel: one health bar per party-side character along the bottom of the
// screen, 116 pixels apart, in the bar screen of the character's id (its acting variant for the
// character whose turn it is, which also shows "%4d / %4d" of its HP). The battle menu owns it and
// the controller refills it after every turn.
#pragma once

#include <cstdint>
#include <vector>

#include "QXAlpha/Engine/UI/QXWindow.h"

class QXBChr;
class QXWGraph;

class QXBtlStatusPanel : public QXWindow {
public:
    struct Entry {
        int32_t nKind;   // 1 the acting character, 0 the others
        QXWGraph* pWin;  // a child of the panel
        QXBChr* pChr;    // not owned
    };

    // An empty panel: the battle menu passes screen 216 at (0, 0), itself as owner and parent,
    // channel 42.
    QXBtlStatusPanel(int32_t a_nScreen, int32_t a_nX, int32_t a_nY, QXGameObj2* a_pOwner, QXGameObj2* a_pParent,
                     int a_ID);
    ~QXBtlStatusPanel() override;

    // Appends the character's bar at its HP share of the maximum (empty for a maximum of 0); a
    // character id without a bar screen (other than 0 to 6 and 20) gets none.
    void AddEntry(int32_t a_nKind, QXBChr* a_pChr);
    // Deletes every bar.
    void Clear();

    int32_t GetEntryCount() const { return static_cast<int32_t>(m_Entries.size()); }
    const Entry& GetEntry(int32_t a_nIndex) const { return m_Entries.at(static_cast<size_t>(a_nIndex)); }

protected:
    std::vector<Entry> m_Entries;  // in the order they were added
};
