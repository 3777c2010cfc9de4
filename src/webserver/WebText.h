// The bytes of the web service: how a request line becomes a path, which command a path names,
// the two response forms and the face page. Nothing here touches a socket or the list, so every
// byte the service sends can be checked on its own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qd {

// The commands of the service, in the order a path is matched against them.
enum class WebCommand {
  Refuse,    // empty path, or "Add and Solve" is disabled
  File,      // "gif" and "faces": a file of the web folder
  FacePage,  // "?m=": solve and draw the cube
  GetLast,   // "?getLast": the last entry's maneuver
  Status,    // "?status": the scanner's preview colours
  Connect,   // "?connect": choose a capture device
  Clear,     // "?clear": "Clear Main Window"
  Scan,      // "?scan": scan one face
  Solve,     // anything else without "?transfer": solve and answer the maneuver
  Transfer,  // "?transfer": "Solve Scanned Cube"
};

// The face 0..5 (U R F D L B) a facelet letter of a request names, in either case; else -1.
int faceOfRequestLetter(char c);

// A short lower-case name for the request log ("file", "face-page", ...).
std::string_view webCommandName(WebCommand command);

// The service reads at most this many bytes of a request.
constexpr size_t kMaxRequestBytes = 5001;
// A connection that sends nothing for this long is closed without a response; one that sent
// part of a request is answered with what came.
constexpr int kRequestTimeoutMs = 10000;
// While other clients wait for their turn, a connection that has sent nothing for this long
// is closed without a response.
constexpr int kIdleWhileOthersWaitMs = 2000;

// The bytes read so far are the whole request: the headers have ended (with the body a
// Content-Length announces, for a POST), kMaxRequestBytes have come, a zero or control byte
// came (the text ends there), or the bytes cannot begin a request line (a method in capitals
// and a blank): waiting will not make a request of them.
bool requestComplete(std::string_view bytes);

// The request text as read: everything up to the first zero byte.
std::string requestTextOf(std::string_view bytes);
// The text between the first "GET" and the first "HTTP" after it, trimmed of blanks and control
// characters, without one leading "/". Empty when either word is missing.
std::string requestPath(std::string_view request);
// The first matching command; addAndSolveEnabled false refuses every path.
WebCommand chooseCommand(std::string_view path, bool addAndSolveEnabled);

// "HTTP/1.0 200 OK", a blank line and the text wrapped in <HTML><BODY> lines.
std::string pageForm(std::string_view text);
// "HTTP/1.0 200 OK", the fixed Last-Modified line, a blank line and the content.
std::string documentForm(std::string_view content);
std::string invalidRequestPage();
std::string donePage();

// A maneuver without its length comment: the ten characters from the one before the first " ("
// go (the blank that ends the last move, then the comment). Unchanged without " (".
std::string withoutLengthComment(std::string_view maneuver);

// The colour names of the face images by digit 0..5.
inline constexpr std::string_view kFaceColourNames[6] = {"red",   "green",  "blue",
                                                         "white", "orange", "yellow"};

// The six digits of a face-page path ("?m=" + six digits 0..5 + 54 letters, 63 characters) in
// face order U R F D L B; nullopt when the path has another length or a digit is not 0..5.
std::optional<std::string> facePageDigits(std::string_view path);
// The 54 image lines of the face page: each facelet letter (u r f d l b) names the face whose
// colour (by its digit) the facelet shows, placed for its face group and position. A facelet
// whose character names no face gets no image.
std::string faceImageLines(std::string_view path, std::string_view faceImageBaseUrl);

}  // namespace qd
