// Keyboard for the helicopter in windowed mode: each key acts like the
// on-screen hold button of the same job (key down = pointer down, key up =
// pointer up), so a press on the ground still acts for one frame only.
//
//   W / Up      forward        S / Down    reverse
//   A / Left    left           D / Right   right
//   Q           turn left      E           turn right
//   Space       power up       Shift       power down
#pragma once

class HelicopterController;

void ApplyHelicopterKeys(HelicopterController& heli);
// The same from a game controller's direction, turn and shoulder buttons.
void ApplyHelicopterPad(HelicopterController& heli);
