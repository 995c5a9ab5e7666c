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

} // namespace kv
