// The page: a cube from a text or a painted net, solved by the service's JSON API on the same
// origin, the solution played by <twisty-player>, and a batch of cubes solved one by one.
import {
  FACES, SOLVED, countProblem, invertManeuver, isCentre, maneuverFileLine, netPlace,
  splitBatchLine,
} from "./cube.js";

const $ = (id) => document.getElementById(id);

// cube.ini's default scheme, until the service tells its own.
let colors = {
  U: "#0000ff", R: "#ffff00", F: "#ff0000", D: "#008000", L: "#ffffff", B: "#ff8000",
  free: "#808080",
};
let facelets = SOLVED;        // what the net shows
let source = "text";          // what Solve sends: the text box, or the painted net
let paint = "U";
let running = null;           // {job, controller, poll} of the solve in flight
let batchStop = false;
let batchJob = null;          // the name of the batch's solve in flight, for Stop
const batchResults = [];

// ---------------------------------------------------------------- the service

async function api(path, options = {}) {
  let response;
  try {
    response = await fetch(path, { cache: "no-store", ...options });
  } catch (e) {
    if (e.name === "AbortError") throw e;
    throw { code: "offline", message: "the service does not answer: is quadrelle serve running?" };
  }
  let body = null;
  try {
    body = await response.json();
  } catch {
    throw { code: "bad_answer", message: `the service answered ${response.status} without JSON` };
  }
  if (!response.ok) throw body.error || { code: "error", message: `status ${response.status}` };
  return body;
}

function jobId() {
  const bytes = new Uint8Array(9);
  crypto.getRandomValues(bytes);
  return "page-" + Array.from(bytes, (b) => b.toString(16).padStart(2, "0")).join("");
}

async function loadStatus() {
  try {
    const s = await api("/api/v1/status");
    if (s.colors) colors = s.colors;
    $("time-limit").max = String(s.max_time_limit || 60);
    $("service-state").textContent =
      `${s.service} ${s.version}` + (s.huge_table ? " · huge table for Optimal" : "") +
      (s.ready ? "" : " — tables still loading");
    $("service-state").classList.toggle("bad", !s.ready);
  } catch (e) {
    $("service-state").textContent = e.message;
    $("service-state").classList.add("bad");
  }
  drawPalette();
  drawNet();
}

// ---------------------------------------------------------------- the net

function drawPalette() {
  const box = $("palette");
  box.replaceChildren();
  for (const f of FACES) {
    const b = document.createElement("button");
    b.type = "button";
    b.textContent = f;
    b.dataset.face = f;
    b.setAttribute("role", "radio");
    b.setAttribute("aria-checked", String(f === paint));
    b.title = `paint ${f}`;
    b.style.background = colors[f];
    b.addEventListener("click", () => {
      paint = f;
      drawPalette();
    });
    box.append(b);
  }
}

function drawNet() {
  const net = $("net");
  if (!net.children.length) {
    for (let i = 0; i < 54; i++) {
      const s = document.createElement("button");
      s.type = "button";
      s.className = "sticker" + (isCentre(i) ? " centre" : "");
      s.dataset.index = String(i);
      const [row, col] = netPlace(i);
      s.style.gridRow = String(row + 1);
      s.style.gridColumn = String(col + 1);
      s.addEventListener("click", () => paintSticker(i));
      net.append(s);
    }
  }
  for (const s of net.children) {
    const i = Number(s.dataset.index);
    const f = facelets[i];
    s.style.background = f === "." ? "" : colors[f];
    s.classList.toggle("empty", f === ".");
    s.setAttribute("aria-label", `${FACES[Math.floor(i / 9)]}${(i % 9) + 1}: ${f === "." ? "empty" : f}`);
    s.dataset.face = f;
  }
}

function paintSticker(i) {
  if (isCentre(i)) return;
  facelets = facelets.slice(0, i) + paint + facelets.slice(i + 1);
  source = "net";
  showNetProblem(null);
  drawNet();
}

function showNetProblem(message) {
  $("net-error").hidden = !message;
  $("net-error").textContent = message || "";
}

// ---------------------------------------------------------------- the text

function showTextError(text, error) {
  const box = $("text-error");
  const input = $("cube-text");
  if (!error) {
    box.hidden = true;
    input.classList.remove("wrong");
    return;
  }
  box.hidden = false;
  input.classList.add("wrong");
  const place = $("text-error-place");
  place.replaceChildren();
  if (error.position && error.position <= text.length + 1) {
    // The server counts characters from 1; a code point may be two UTF-16 units.
    const chars = Array.from(text);
    const at = error.position - 1;
    const mark = document.createElement("mark");
    mark.textContent = chars[at] ?? " ";
    place.append(chars.slice(0, at).join(""), mark, chars.slice(at + 1).join(""));
    const unit = chars.slice(0, at).join("").length;
    input.focus();
    input.setSelectionRange(unit, unit + (chars[at] ? chars[at].length : 0));
  }
  $("text-error-message").textContent = error.message;
}

// The cube of the text on the net, or where the text is wrong. True when it is a cube.
async function showText() {
  const text = $("cube-text").value;
  source = "text";
  try {
    const r = await api("/api/v1/cube?cube=" + encodeURIComponent(text));
    showTextError(text, null);
    facelets = r.facelets;
    showNetProblem(null);
    drawNet();
    return true;
  } catch (e) {
    showTextError(text, e);
    return false;
  }
}

// ---------------------------------------------------------------- solving

function setBusy(busy) {
  for (const id of ["solve", "optimal", "batch-run", "use-net", "use-text"]) $(id).disabled = busy;
  $("cancel").disabled = !busy;
}

function cubeToSend() {
  if (source === "net") {
    const problem = countProblem(facelets);
    if (problem) {
      showNetProblem(problem);
      return null;
    }
    return facelets;
  }
  return $("cube-text").value;
}

function showSolveError(message) {
  $("solve-error").hidden = !message;
  $("solve-error").textContent = message || "";
}

async function solve(mode) {
  const cube = cubeToSend();
  if (cube === null) return;
  if (!cube.trim()) {
    showTextError("", { message: "type a scramble or paint the net first" });
    return;
  }
  showSolveError(null);
  $("result").hidden = true;
  const job = jobId();
  const controller = new AbortController();
  const started = performance.now();
  const body = {
    cube, mode, job,
    stop_at: Number($("stop-at").value) || 20,
    time_limit: Number($("time-limit").value) || 10,
  };
  running = { job, controller, poll: null };
  setBusy(true);
  $("progress").textContent = mode === "optimal" ? "Optimal search starting…" : "Solving…";
  if (mode === "optimal") running.poll = setInterval(() => pollJob(job, started), 400);
  try {
    const r = await api("/api/v1/solve", {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify(body),
      signal: controller.signal,
    });
    if (source === "text") showTextError(cube, null);
    showNetProblem(null);
    facelets = r.facelets;
    drawNet();
    showResult(r, performance.now() - started);
  } catch (e) {
    if (e.code === "invalid_cube" && source === "text") showTextError(cube, e);
    else if (e.code === "invalid_cube") showNetProblem(e.message);
    else if (e.code === "cancelled") showSolveError("Cancelled.");
    else if (e.name !== "AbortError") showSolveError(e.message);
    // The text was a cube all the same: the net shows it.
    if (source === "text" && e.code !== "invalid_cube" && e.name !== "AbortError") showText();
  } finally {
    if (running && running.poll) clearInterval(running.poll);
    running = null;
    $("progress").textContent = "";
    setBusy(false);
  }
}

async function pollJob(job, started) {
  try {
    const s = await api("/api/v1/jobs/" + job);
    if (running && running.job === job) {
      const depth = s.depth ? `depth ${s.depth}` : "starting";
      $("progress").textContent =
        `Optimal search: ${depth}, ${s.seconds.toFixed(1)} s` +
        (s.state === "cancelling" ? " — cancelling…" : "");
    }
  } catch {
    // The job may have ended between two polls; the solve's own answer tells.
  }
}

async function cancel() {
  if (!running) return;
  $("cancel").disabled = true;
  try {
    await api("/api/v1/jobs/" + running.job, { method: "DELETE" });
  } catch {
    // Ended already: its answer comes anyway.
  }
}

function showResult(r, ms) {
  $("result").hidden = false;
  $("result-maneuver").textContent = r.maneuver || "(solved: no moves)";
  $("result-length").textContent = `${r.length} moves (${r.length}f${r.optimal ? "*" : ""})`;
  $("result-optimal").textContent = r.optimal ? "proven optimal" : "not proven optimal";
  $("result-time").textContent = `search ${r.seconds.toFixed(3)} s, on screen after ${(ms / 1000).toFixed(3)} s`;
  $("result").dataset.maneuver = r.maneuver;
  $("result").dataset.facelets = r.facelets;
  showInPlayer(r.maneuver);
}

// ---------------------------------------------------------------- the player

let playerReady = null;

function loadPlayer() {
  playerReady = import("./vendor/cubing/twisty-player.js").then(() => {
    const p = document.createElement("twisty-player");
    p.id = "player";
    p.setAttribute("puzzle", "3x3x3");
    p.setAttribute("visualization", "3D");
    p.setAttribute("control-panel", "bottom-row");
    p.setAttribute("background", "none");
    p.setAttribute("viewer-link", "none");
    p.setAttribute("hint-facelets", "none");
    $("player-box").append(p);
    $("player-note").textContent =
      "Start shows the cube before the solution; play, pause and step with the buttons.";
    return p;
  }).catch((e) => {
    $("player-note").textContent = "The 3D player could not be loaded: " + e.message;
    return null;
  });
}

async function showInPlayer(maneuver) {
  const p = await playerReady;
  if (!p) return;
  // The player starts from the solved cube: the inverse of the solution sets the cube up.
  p.experimentalSetupAlg = invertManeuver(maneuver || "");
  p.alg = maneuver || "";
  p.jumpToStart();
}

// ---------------------------------------------------------------- the batch

async function runBatch() {
  const lines = $("batch-text").value.split("\n").map(splitBatchLine).filter((l) => l.cube);
  if (!lines.length) return;
  const optimal = $("batch-optimal").checked;
  const tbody = $("batch-table").querySelector("tbody");
  tbody.replaceChildren();
  batchResults.length = 0;
  $("batch-table").hidden = false;
  const bar = $("batch-progress");
  bar.hidden = false;
  bar.max = lines.length;
  bar.value = 0;
  batchStop = false;
  setBusy(true);
  $("cancel").disabled = true;
  $("batch-stop").disabled = false;
  $("batch-download").disabled = true;
  let solved = 0;
  for (let n = 0; n < lines.length && !batchStop; n++) {
    const { cube, name } = lines[n];
    const row = tbody.insertRow();
    row.insertCell().textContent = String(n + 1);
    const c = row.insertCell();
    c.className = "cube";
    c.textContent = name ? `${cube}  //${name}` : cube;
    const man = row.insertCell();
    man.className = "man";
    man.textContent = "…";
    const len = row.insertCell();
    const sec = row.insertCell();
    batchJob = jobId();
    try {
      const r = await api("/api/v1/solve", {
        method: "POST",
        headers: { "Content-Type": "application/json" },
        body: JSON.stringify({
          cube, mode: optimal ? "optimal" : "fast", job: batchJob,
          stop_at: Number($("stop-at").value) || 20,
          time_limit: Number($("time-limit").value) || 10,
        }),
      });
      man.textContent = r.maneuver || "(solved)";
      len.textContent = `${r.length}${r.optimal ? "*" : ""}`;
      sec.textContent = r.seconds.toFixed(2);
      batchResults.push({ ...r, name: name || cube });
      solved++;
    } catch (e) {
      row.className = "failed";
      man.textContent = e.message;
    }
    bar.value = n + 1;
    $("batch-count").textContent = `${n + 1} of ${lines.length}, ${solved} solved`;
  }
  batchJob = null;
  $("batch-stop").disabled = true;
  $("batch-download").disabled = !batchResults.length;
  setBusy(false);
}

function downloadBatch() {
  const text = batchResults
    .map((r) => maneuverFileLine(r.maneuver, r.length, r.optimal, r.name) + "\r\n").join("");
  const url = URL.createObjectURL(new Blob([text], { type: "text/plain" }));
  const a = document.createElement("a");
  a.href = url;
  a.download = "batch.txt";
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

// ---------------------------------------------------------------- wiring

$("solve").addEventListener("click", () => solve("fast"));
$("optimal").addEventListener("click", () => solve("optimal"));
$("cancel").addEventListener("click", cancel);
$("use-text").addEventListener("click", showText);
$("cube-text").addEventListener("keydown", (e) => {
  if (e.key === "Enter") solve("fast");
});
$("cube-text").addEventListener("input", () => {
  source = "text";
  showTextError("", null);
});
$("use-net").addEventListener("click", () => {
  source = "net";
  solve("fast");
});
$("net-solved").addEventListener("click", () => {
  facelets = SOLVED;
  source = "net";
  showNetProblem(null);
  drawNet();
});
$("net-clear").addEventListener("click", () => {
  facelets = Array.from(SOLVED, (f, i) => (isCentre(i) ? f : ".")).join("");
  source = "net";
  showNetProblem(null);
  drawNet();
});
$("batch-run").addEventListener("click", runBatch);
$("batch-stop").addEventListener("click", () => {
  batchStop = true;
  $("batch-stop").disabled = true;
  // The cube being solved now is given up too (an optimal one may take its whole time limit).
  if (batchJob) api("/api/v1/jobs/" + batchJob, { method: "DELETE" }).catch(() => {});
});
$("batch-download").addEventListener("click", downloadBatch);

drawPalette();
drawNet();
loadPlayer();
loadStatus();
