// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The key codes the window's key handler receives: the virtual-key codes of the classic game's
// platform, which the backend makes from its own. Letters come as their capitals.
namespace kv {

inline constexpr int kKeyReturn = 13;
inline constexpr int kKeySpace = 32;
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeyPause = 19;
inline constexpr int kKeyP = 'P';
inline constexpr int kKeyM = 'M';
// The build tools: 1 to 4, or their initials.
inline constexpr int kKey1 = '1';
inline constexpr int kKey2 = '2';
inline constexpr int kKey3 = '3';
inline constexpr int kKey4 = '4';
inline constexpr int kKeyW = 'W';
inline constexpr int kKeyI = 'I';
inline constexpr int kKeyH = 'H';
inline constexpr int kKeyG = 'G';
// The level editor: T tries the level, Z undoes, Y redoes. Watching a replay: S or the right
// arrow steps, T takes over.
inline constexpr int kKeyT = 'T';
inline constexpr int kKeyS = 'S';
inline constexpr int kKeyRight = 39;
inline constexpr int kKeyZ = 'Z';
inline constexpr int kKeyY = 'Y';

} // namespace kv
