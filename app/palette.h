// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's colours, in one place.
#include "platform/picture.h"

namespace kv::palette {

inline constexpr uint32_t kBlack = rgba(0, 0, 0);
inline constexpr uint32_t kWhite = rgba(255, 255, 255);
// The areas of the panel, as they show where no picture covers them.
inline constexpr uint32_t kTopBar = rgba(128, 0, 128);
inline constexpr uint32_t kBoard = rgba(0, 128, 0);
inline constexpr uint32_t kBottomFrame = rgba(0, 255, 0);
inline constexpr uint32_t kSideFrame = rgba(128, 128, 0);
inline constexpr uint32_t kPictureStore = rgba(192, 192, 192);
// A gauge is green, and blinks red while it runs low; its empty part is red.
inline constexpr uint32_t kGaugeFull = rgba(0, 128, 0);
inline constexpr uint32_t kGaugeLow = rgba(255, 0, 0);
inline constexpr uint32_t kGaugeEmpty = rgba(255, 0, 0);
// The line that says the computer's gold house is hidden: the gold of the gold house.
inline constexpr uint32_t kNoticeGold = rgba(255, 214, 96);
// The title screen's box over the idle board, and the mark of a new best on a won level's panel.
inline constexpr uint32_t kTitleBox = rgba(0, 80, 0);
inline constexpr uint32_t kTitleFrame = rgba(0, 160, 0);
inline constexpr uint32_t kRecordMark = rgba(255, 230, 60);

// The bar of a replay being watched: the pause notice's gold frame and dark green inside.
inline constexpr uint32_t kReplayBarFrame = rgba(214, 176, 72);
inline constexpr uint32_t kReplayBarInside = rgba(24, 32, 24);
inline constexpr uint32_t kReplayButtonBack = rgba(56, 72, 48);
inline constexpr uint32_t kReplayButtonChosen = rgba(214, 176, 72);

} // namespace kv::palette
