// What the page needs to know about cubes and maneuvers itself: the facelet layout of the net,
// inverting a maneuver for the player, and the lines of a maneuver file. Solving and reading
// notation are the server's.

export const FACES = "URFDLB";
export const SOLVED = FACES.split("").map((f) => f.repeat(9)).join("");

// Where each face sits in the 12 x 9 grid of the net: U above F, the row L F R B, D below F.
export const FACE_ORIGIN = {
  U: [0, 3], L: [3, 0], F: [3, 3], R: [3, 6], B: [3, 9], D: [6, 3],
};

// Grid row and column (0-based) of facelet i (9 * face + k, each face row by row).
export function netPlace(i) {
  const [row, col] = FACE_ORIGIN[FACES[Math.floor(i / 9)]];
  const k = i % 9;
  return [row + Math.floor(k / 3), col + (k % 3)];
}

export function isCentre(i) {
  return i % 9 === 4;
}

// What keeps 54 letters (with "." for a sticker not painted) from being a cube, as the page can
// tell before asking the server; null when each face letter is there nine times.
export function countProblem(facelets) {
  const missing = (facelets.match(/\./g) || []).length;
  if (missing) return `${missing} sticker${missing === 1 ? " is" : "s are"} not painted yet`;
  const counts = FACES.split("").map((f) => [f, facelets.split(f).length - 1]);
  const wrong = counts.filter(([, n]) => n !== 9);
  if (!wrong.length) return null;
  return "each colour must be on nine stickers: " +
    wrong.map(([f, n]) => `${f} has ${n}`).join(", ");
}

// "R U' F2" -> "F2 U R'".
export function invertManeuver(maneuver) {
  return maneuver.trim().split(/\s+/).filter(Boolean).reverse().map((m) => {
    if (m.endsWith("2")) return m;
    if (m.endsWith("'")) return m.slice(0, -1);
    return m + "'";
  }).join(" ");
}

// One line of a maneuver file for a solved cube: the generator (the solution inverted, each
// move followed by a blank), its length comment ("*" when proven optimal) and the name.
export function maneuverFileLine(solution, length, optimal, name) {
  const generator = invertManeuver(solution).split(" ").filter(Boolean).map((m) => m + " ").join("");
  let line = `${generator} (${length}f${optimal ? "*" : ""})`;
  // Lines of the file hold at most 298 characters; a name is cut to fit.
  const cleanName = (name || "").replace(/[\r\n]/g, " ").trim();
  line += cleanName ? "   //" + cleanName : " ";
  return line.slice(0, 298);
}

// A batch line: the cube text and the name after "//".
export function splitBatchLine(line) {
  const at = line.indexOf("//");
  if (at < 0) return { cube: line.trim(), name: "" };
  return { cube: line.slice(0, at).trim(), name: line.slice(at + 2).trim() };
}
