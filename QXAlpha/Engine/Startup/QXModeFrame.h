// The frame of a mode's loop (field, battle): ticks as the clock asks, the mode's scene through the
// world and camera, the interface without fog, then the frame is shown.
#pragma once

class QXDealer;

// The drawing: the dealer's tree through g_pWorld and g_pCamera, the mouse cursor, then the window
// system without fog, which stays as it was for the next frame.
void QXDrawModeScene(QXDealer* a_pDealer);
// One frame: ticks, drawing, the dealer's AfterFrame, presentation and the message pump; false once
// the window closed.
bool QXRunModeFrame(QXDealer* a_pDealer);
