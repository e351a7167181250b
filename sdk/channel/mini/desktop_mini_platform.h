// A stand-in mini platform for the desktop, so the mini-game path can be
// seen once without a mini-game host: `transport3d --mini-game` runs the
// game with GameSetting.appChannelType TiKTok. The bridge then chooses
// MiniGameManager, which makes "TiTokInterfaceMini" — the class here. It
// reads a built-in ad configuration into TovControl and hands it ad objects
// that load one second after they are asked and show as simple cards drawn
// with the engine UI (each with a close button). Analytics go to a
// "PelGravityEngine" that writes its events to the engine log.
#pragma once

namespace PelSDK {

// Registers "TiTokInterfaceMini" and "PelGravityEngine" and puts a
// persistent GameSetting (TiKTok, GravityEngine) in front of the scenes.
// Call after the engine exists and before the first scene.
void InstallDesktopMiniPlatform();

// The built-in ad configuration (an AdvertParams record as JSON text).
const char* DesktopMiniAdConfig();

}  // namespace PelSDK
