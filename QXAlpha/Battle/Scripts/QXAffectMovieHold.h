// The players whose full-screen movies hold the battle. While one is listed the controller stops
// its scene; of the listed players it still runs those a character owns, which live in the stopped
// scene, so that they see their movies end (the controller's own players run as its children).
#pragma once

#include <vector>

class QXBtlAffect;

class QXAffectMovieHold {
public:
    void Begin(QXBtlAffect* a_pAffect);
    // One listing of the player goes; true when no movie is left.
    bool End(QXBtlAffect* a_pAffect);
    bool IsHeld() const { return !m_Affects.empty(); }
    // One tick of the listed players a character owns.
    void ProcessHeld();

private:
    std::vector<QXBtlAffect*> m_Affects;
};
