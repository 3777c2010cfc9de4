/*
 * Maps each message name to a fixed English text and holds the lines of web-cam advice. The lookup
 * is one switch over string literals, with no state and no formatting, so sizes, limits and
 * durations in the texts are plain words that must be kept in step by hand with the code they
 * describe. Showing a text, asking its question or carrying out what it announces is left to the
 * caller.
 */
#include "platform/Messages.h"

#include <stdexcept>
#include <string>

namespace qd {

// The view points at a string literal, so it stays valid for the whole run and can be kept without
// copying. The switch has no default, which lets compilers warn when an enumerator lacks a case. A
// value outside the enum, such as kMessageCount cast to Message (49), matches no case, reaches the
// throw at the end and is named there by its number.
std::string_view messageText(Message message) {
  // One text a line, as shown: long lines are kept whole so that a text can be found by grep.
  // clang-format off
  switch (message) {
    // This text and the next two announce a change to the cube; the lookup itself changes nothing.
    case Message::kTwistError:
      return "Twist Error. The twist of the URF-Corner will be changed.";
    case Message::kFlipError:
      return "Flip Error. The flip of the UF-Corner will be changed.";
    case Message::kParityError:
      return "Parity Error. The UF-Edge and the DF-Edge will be exchanged.";
    // Texts ending in a question need a box that lets the user decline, not just an OK button.
    case Message::kAlreadyOptimal:
      return "The maneuver already is optimal. If you proceed you may loose optimality. Proceed?";
    case Message::kNoBetterSolution:
      return "The Two-Phase-Algorithm can not find a better solution.";
    case Message::kDiscardPatternsWithoutGenerators:
      return "All patterns without generators in the Output Window will be discarded. Continue anyway?";
    // The 65 MB here is repeated in the disk space text below; change both together.
    case Message::kCreateTablesFirst:
      return "Before the first run, Quadrelle needs to create files in your Quadrelle folder. This may take up to 15 minutes and about 65 MB of space on your harddisk. Proceed?";
    case Message::kDiskSpaceLow:
      return "There are less than 65 MB disk space left in your Quadrelle folder. The program will exit.";
    case Message::kBusy:
      return "Quadrelle is busy. Please wait.";
    case Message::kSaveBeforeExit:
      return "Do you want to save the cubes in the Main Window before exiting Quadrelle?";
    case Message::kDiscardMainWindow:
      return "All changes to the Main Window will be discarded. Proceed?";
    case Message::kDiscardBeforeLoading:
      return "Do you want to discard the Cubes in the Main Window before loading the maneuvers?";
    case Message::kColorsIncomplete:
      return "The definition of the facelet colors is incomplete!";
    case Message::kUndefinedFacelets:
      return "There are still undefined facelets in the Facelet Editor.";
    // This text and the next are two halves of one sentence around a number. This half ends
    // without a space and the other begins with one, so the caller adds only the space before the
    // number: "You only have" + " 64" + " MB of RAM installed...".
    case Message::kRamYouOnlyHave:
      return "You only have";
    case Message::kRamNeedAtLeast:
      return " MB of RAM installed on your machine. You need at least 90 MB. The program will exit.";
    case Message::kHugeTableRam:
      return "Not enough RAM. Quadrelle needs 850 MB. Please close all other applications.";
    // The 673 MB file size also stands in the write and create texts that follow; the 850 MB above
    // is the memory needed, a separate figure.
    case Message::kHugeTableLoadFailed:
      return "Unable to load the 673 MB Huge Optimal Solver Table.";
    case Message::kHugeTableWriteFailed:
      return "Unable to write the 673 MB Huge Optimal Solver Table.";
    case Message::kHugeTableCreate:
      return "Quadrelle will now create a 673 MB file in your Quadrelle folder. This will take up to 4 hours. Proceed?";
    case Message::kWhiteFaceletsUnclear:
      return "Could not uniquely identify the white facelets. Try to reduce the brightness!";
    case Message::kColorsUnresolved:
      return "Could not resolve the colors due to wrong input.";
    case Message::kWhiteCenterNeeded:
      return "Please place a white facelet in the Web Cam center position!";
    case Message::kCubeUnsolvable:
      return "Cube cannot be solved. Missing or wrong facelet colors!";
    case Message::kReallyQuit:
      return "Do you really want to quit?";
    case Message::kBufferEmpty:
      return "Buffer is empty!";
    case Message::kWrongCommand:
      return "Wrong command!";
    case Message::kIncompleteCube:
      return "You cannot solve an incomplete cube!";
    case Message::kSearchAlreadyRunning:
      return "The search for some selected cubes already is running. Action aborted.";
    // The 500 is part of the wording, not read from a constant, so a changed limit has to be
    // changed here too.
    case Message::kTooManySearches:
      return "You may not start more than 500 searches at the same time.";
    case Message::kReallyCloseWindow:
      return "Do you really want to close this window? All results not saved so far will be lost.";
    case Message::kInconsistentColorsRemoved:
      return "Some inconsistent facelet colors have been removed. Please verify the configuration!";
    case Message::kNoCaptureDeviceIndex:
      return "Error. No valid capture device index!";
    case Message::kCaptureDeviceFailed:
      return "Could not initialize capture device!";
    case Message::kCenterTwistRam:
      return "Not enough RAM to solve center-twisted Cubes.";
    // The 430 MB size appears in four texts: this one and the next three.
    case Message::kCenterTwistTableLoadFailed:
      return "Unable to load the 430 MB Solver Table for center-twisted Cubes.";
    case Message::kCenterTwistTableCreate:
      return "Quadrelle will now create a 430 MB file in your Quadrelle folder. This will take up to 4 hours. Proceed?";
    case Message::kCenterTwistTableWriteFailed:
      return "Unable to write the 430 MB Solver Table for center-twisted cubes.";
    case Message::kCenterTwistTableConfirm:
      return "Solving center-twisted Cubes needs a 430 MB table and about 500 MB of RAM. Proceed?";
    case Message::kRedOrangeUnclear:
      return "Could not distinguish some red and and orange facelets.";
    case Message::kBlueUnidentified:
      return "Could not identify all blue facelets.";
    case Message::kGreenUnidentified:
      return "Could not identify all green facelets.";
    case Message::kWhiteYellowUnclear:
      return "Could not distinguish some white and and yellow facelets.";
    // Red and orange share one text in both the "too many" and the "not enough" group, while blue
    // and green have their own.
    case Message::kTooManyBlue:
      return "Too many blue faclets.";
    case Message::kTooManyGreen:
      return "Too many green faclets.";
    case Message::kTooManyRedOrange:
      return "Too many red and orange facelets.";
    case Message::kNotEnoughBlue:
      return "Not enough blue faclets.";
    case Message::kNotEnoughGreen:
      return "Not enough green faclets.";
    // kMessageCount is computed from this enumerator, so it has to stay last in the enum; one
    // added after it would fall outside the count.
    case Message::kNotEnoughRedOrange:
      return "Not enough red and orange facelets";
  }
  // clang-format on
  throw std::out_of_range("messageText: no text for message " +
                          std::to_string(static_cast<int>(message)));
}

// The extern declaration in the header gives this const array external linkage; without it the
// array would be private to this source file. Its size is fixed at 8 there: a ninth line would not
// compile, and a removed one would leave an empty view at the end. The numbers 1 to 3 are part of
// the texts, so reordering those lines means renumbering them.
const std::array<std::string_view, 8> webcamHint = {
    "The Web Cam has to show in your direction.",
    "Position the cube in between you and the Web Cam.",
    "So you look at the F-face, the Web Cam at the B-face.",
    "After scanning a face turn the cube as depicted to scan the next face.",
    "Before scanning:",
    "1. Adjust the brightness and white balance in the Capture Device Configuration Dialog.",
    "2. Disable all automatic settings for brightness and white balance",
    "3. Read the help file for more details!",
};

}  // namespace qd
