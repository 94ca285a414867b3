// The textures a model's texture commands put into the submeshes of its shared mesh. Commands run
// again on every frame, so each submesh's own texture is kept aside once, on its first swap; every
// texture a submesh holds carries one reference of the engine's table, the one kept aside too, so
// that deleting the mesh gives back exactly what it holds. Restore hands every swapped submesh its
// own texture back.
#pragma once

#include <functional>
#include <utility>
#include <vector>

class ORVEL;
struct OBS_SEQ_COMMAND;

class ORVTextureSwaps {
public:
    ORVTextureSwaps() = default;
    // A copied model starts with nothing swapped: the swaps belong to the object that made them.
    ORVTextureSwaps(const ORVTextureSwaps&) {}
    ORVTextureSwaps& operator=(const ORVTextureSwaps&) { return *this; }

    // A texture command on a_pSlot, the texture of the submesh at the command's place (null: none
    // there, nothing changes): the command receives the texture the slot holds, then the slot
    // takes the command's texture.
    void Run(ORVEL* a_pOrvel, OBS_SEQ_COMMAND* a_pCmd, int* a_pSlot);
    // Puts a_nTexture (-1 for none) into a_rSlot, the texture of the submesh at place a_nPlace; a
    // texture an earlier swap put there is released.
    void Swap(ORVEL* a_pOrvel, int a_nPlace, int& a_rSlot, int a_nTexture);
    // Each swapped place's own texture goes back into its slot (a_Slot gives the slot of a place, or
    // null when the mesh has it no more); the textures put in are released.
    void Restore(ORVEL* a_pOrvel, const std::function<int*(int)>& a_Slot);
    bool IsEmpty() const { return m_Own.empty(); }

private:
    std::vector<std::pair<int, int>> m_Own;  // place, its own texture
};
