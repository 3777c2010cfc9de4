// The texts the program shows in its message boxes, picked by name. The texts are shown as they
// are, so a change of wording here is a change of what users see (and of what tests expect).
#pragma once

#include <array>
#include <string_view>

namespace qd {

enum class Message {
  kTwistError,
  kFlipError,
  kParityError,
  kAlreadyOptimal,
  kNoBetterSolution,
  kDiscardPatternsWithoutGenerators,
  kCreateTablesFirst,
  kDiskSpaceLow,
  kBusy,
  kSaveBeforeExit,
  kDiscardMainWindow,
  kDiscardBeforeLoading,
  kColorsIncomplete,
  kUndefinedFacelets,
  kRamYouOnlyHave,
  kRamNeedAtLeast,
  kHugeTableRam,
  kHugeTableLoadFailed,
  kHugeTableWriteFailed,
  kHugeTableCreate,
  kWhiteFaceletsUnclear,
  kColorsUnresolved,
  kWhiteCenterNeeded,
  kCubeUnsolvable,
  kReallyQuit,
  kBufferEmpty,
  kWrongCommand,
  kIncompleteCube,
  kSearchAlreadyRunning,
  kTooManySearches,
  kReallyCloseWindow,
  kInconsistentColorsRemoved,
  kNoCaptureDeviceIndex,
  kCaptureDeviceFailed,
  kCenterTwistRam,
  kCenterTwistTableLoadFailed,
  kCenterTwistTableCreate,
  kCenterTwistTableWriteFailed,
  kCenterTwistTableConfirm,
  kRedOrangeUnclear,
  kBlueUnidentified,
  kGreenUnidentified,
  kWhiteYellowUnclear,
  kTooManyBlue,
  kTooManyGreen,
  kTooManyRedOrange,
  kNotEnoughBlue,
  kNotEnoughGreen,
  kNotEnoughRedOrange,
};

constexpr int kMessageCount = static_cast<int>(Message::kNotEnoughRedOrange) + 1;

std::string_view messageText(Message message);

// The lines of advice shown beside the web-cam picture, in display order.
extern const std::array<std::string_view, 8> webcamHint;

}  // namespace qd
