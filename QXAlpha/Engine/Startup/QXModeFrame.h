// The frame of a mode's loop (field, battle): ticks as the clock asks, the mode's scene through the
// world and camera, the interface without fog, then the frame is shown.
#pragma once

class QXDealer;

// The drawing: the scene pass, then the interface pass.
void QXDrawModeScene(QXDealer* a_pDealer);
// The dealer's tree queued and drawn through g_pWorld and g_pCamera, on the queue as the caller
// left it.
void QXDrawScenePass(QXDealer* a_pDealer);
// The mouse cursor and the window system, queued afresh and drawn without fog, which stays as it
// was for the next frame.
void QXDrawInterfacePass();
// One frame: ticks, drawing, the dealer's AfterFrame, presentation and the message pump; false once
// the window closed.
bool QXRunModeFrame(QXDealer* a_pDealer);
