#!/usr/bin/env python3
"""The web page in a real browser: Debian's chromium, headless, driven through chromedriver,
against a real `quadrelle serve` on 127.0.0.1 with a port of its own.

  webapp_browser.py QUADRELLE OUTDIR              the test (ctest webapp_browser)
  webapp_browser.py QUADRELLE OUTDIR --measure N  also time Solve -> maneuver on screen for N
                                                  random cubes, and the first load

Exit 77 (ctest's skip) when chromium, chromedriver or selenium is missing. Every maneuver the
page shows is replayed on a cube model of this file's own (the sticker moves of the facelet
numbering), not by the program.
"""
import json
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SKIP = 77
CHROMIUM = shutil.which("chromium") or "/usr/bin/chromium"
CHROMEDRIVER = shutil.which("chromedriver") or "/usr/bin/chromedriver"

try:
    from selenium import webdriver
    from selenium.common.exceptions import TimeoutException
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError:
    webdriver = None

# ---------------------------------------------------------------- an independent cube model

FACES = "URFDLB"
SOLVED = "".join(f * 9 for f in FACES)
# Where the sticker at position i goes under the clockwise quarter turn of each face.
FACELET_MOVE = {
    "U": "2 5 8 1 4 7 0 3 6 18 19 20 12 13 14 15 16 17 36 37 38 21 22 23 24 25 26 27 28 29 30 31 "
         "32 33 34 35 45 46 47 39 40 41 42 43 44 9 10 11 48 49 50 51 52 53",
    "R": "0 1 51 3 4 48 6 7 45 11 14 17 10 13 16 9 12 15 18 19 2 21 22 5 24 25 8 27 28 20 30 31 "
         "23 33 34 26 36 37 38 39 40 41 42 43 44 35 46 47 32 49 50 29 52 53",
    "F": "0 1 2 3 4 5 9 12 15 29 10 11 28 13 14 27 16 17 20 23 26 19 22 25 18 21 24 38 41 44 30 31 "
         "32 33 34 35 36 37 8 39 40 7 42 43 6 45 46 47 48 49 50 51 52 53",
    "D": "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 51 52 53 18 19 20 21 22 23 15 16 17 29 32 35 28 31 "
         "34 27 30 33 36 37 38 39 40 41 24 25 26 45 46 47 48 49 50 42 43 44",
    "L": "18 1 2 21 4 5 24 7 8 9 10 11 12 13 14 15 16 17 27 19 20 30 22 23 33 25 26 53 28 29 50 "
         "31 32 47 34 35 38 41 44 37 40 43 36 39 42 45 46 6 48 49 3 51 52 0",
    "B": "42 39 36 3 4 5 6 7 8 9 10 0 12 13 1 15 16 2 18 19 20 21 22 23 24 25 26 27 28 29 30 31 "
         "32 17 14 11 33 37 38 34 40 41 35 43 44 47 50 53 46 49 52 45 48 51",
}
FACELET_MOVE = {f: [int(x) for x in t.split()] for f, t in FACELET_MOVE.items()}


def turned(cube, maneuver):
    """The 54 letters after the maneuver (face letters with 2 or ')."""
    stickers = list(cube)
    for move in maneuver.split():
        m = re.fullmatch(r"([URFDLB])(2|'|)", move)
        if not m:
            raise ValueError(f"not a move: {move!r} in {maneuver!r}")
        for _ in range({"": 1, "2": 2, "'": 3}[m.group(2)]):
            out = [""] * 54
            for i, to in enumerate(FACELET_MOVE[m.group(1)]):
                out[to] = stickers[i]
            stickers = out
    return "".join(stickers)


def random_scramble(rng, length=25):
    moves, last = [], None
    while len(moves) < length:
        face = rng.choice(FACES)
        if face == last:
            continue
        last = face
        moves.append(face + rng.choice(["", "2", "'"]))
    return " ".join(moves)


# ---------------------------------------------------------------- the service and the browser

class Serve:
    def __init__(self, program):
        self.proc = subprocess.Popen([program, "serve", "--port", "0"], stderr=subprocess.PIPE,
                                     stdout=subprocess.DEVNULL, text=True)
        deadline = time.time() + 120
        self.port = None
        while time.time() < deadline:
            line = self.proc.stderr.readline()
            if not line:
                break
            m = re.search(r"listening on http://127\.0\.0\.1:(\d+)/", line)
            if m:
                self.port = int(m.group(1))
                break
        if not self.port:
            self.stop()
            raise RuntimeError("quadrelle serve did not start listening")
        # Its request log must not fill the pipe.
        self.log = []
        import threading
        threading.Thread(target=lambda: self.log.extend(self.proc.stderr), daemon=True).start()

    def url(self, path):
        return f"http://127.0.0.1:{self.port}{path}"

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(30)
            except subprocess.TimeoutExpired:
                self.proc.kill()


def browser(width, height, downloads):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for arg in ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--user-data-dir=" + tempfile.mkdtemp(prefix="qd-chromium-"),
                f"--window-size={width},{height}"]:
        options.add_argument(arg)
    # Chromium's sandbox refuses to run as root; only then is it switched off.
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.add_experimental_option("prefs", {"download.default_directory": downloads,
                                              "download.prompt_for_download": False})
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    driver.execute_cdp_cmd("Page.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads})
    return driver


failures = []


def check(condition, what):
    if condition:
        print("ok  ", what)
    else:
        print("FAIL", what)
        failures.append(what)
    return condition


def wait_for(driver, condition, seconds=60, what="a condition"):
    try:
        return WebDriverWait(driver, seconds, poll_frequency=0.05).until(lambda d: condition(d))
    except TimeoutException:
        return None


def text_of(driver, element_id):
    return driver.find_element(By.ID, element_id).text


def visible(driver, element_id):
    return driver.find_element(By.ID, element_id).is_displayed()


def net_letters(driver):
    return driver.execute_script(
        "return Array.from(document.querySelectorAll('#net .sticker'))"
        ".sort((a, b) => a.dataset.index - b.dataset.index).map(s => s.dataset.face).join('')")


def result_after(driver, button_id, seconds=60):
    """Clicks the button and waits until a new result (or an error) is on the screen."""
    driver.execute_script("document.getElementById('result').hidden = true;"
                          "document.getElementById('result-maneuver').textContent = '';")
    driver.find_element(By.ID, button_id).click()
    return wait_for(driver, lambda d: not d.find_element(By.ID, "solve").get_attribute("disabled")
                    and (visible(d, "result") or visible(d, "solve-error")
                         or visible(d, "text-error") or visible(d, "net-error")), seconds)


def set_text(driver, element_id, text):
    e = driver.find_element(By.ID, element_id)
    e.clear()
    # Pasted, not typed: one input event, as a paste makes.
    driver.execute_script("arguments[0].value = arguments[1];"
                          "arguments[0].dispatchEvent(new Event('input'));", e, text)


def paint(driver, target):
    """Paints the net from the solved cube to the target with clicks on palette and stickers."""
    driver.find_element(By.ID, "net-solved").click()
    stickers = {int(s.get_attribute("data-index")): s
                for s in driver.find_elements(By.CSS_SELECTOR, "#net .sticker")}
    for face in FACES:
        todo = [i for i in range(54) if target[i] == face and SOLVED[i] != face]
        if not todo:
            continue
        driver.find_element(By.CSS_SELECTOR, f"#palette button[data-face='{face}']").click()
        for i in todo:
            stickers[i].click()


def run_checks(driver, serve, outdir, downloads):
    rng = random.Random(43)
    driver.get(serve.url("/app/"))
    check(wait_for(driver, lambda d: "quadrelle" in text_of(d, "service-state"), 30),
          "the page loads and finds its service")

    # A pasted scramble, solved; the net shows its cube and the maneuver solves it.
    scramble = "R U F' L2 D B' R2 U' F D2 L B"
    set_text(driver, "cube-text", scramble)
    result_after(driver, "solve")
    maneuver = text_of(driver, "result-maneuver")
    check(turned(turned(SOLVED, scramble), maneuver) == SOLVED,
          f"the shown maneuver {maneuver!r} solves the scramble")
    check(net_letters(driver) == turned(SOLVED, scramble), "the net shows the scrambled cube")
    length = len(maneuver.split())
    check(text_of(driver, "result-length").startswith(f"{length} moves"), "the length is shown")
    check(length <= 20, "the stop length of 20 holds")

    # A wrong text: the error is shown at the character where it is wrong.
    set_text(driver, "cube-text", "R U X2 F")
    result_after(driver, "solve")
    check(visible(driver, "text-error"), "a wrong maneuver shows an error")
    marks = driver.find_elements(By.CSS_SELECTOR, "#text-error-place mark")
    check(len(marks) == 1 and marks[0].text == "X", "the error marks the wrong character")
    check(driver.execute_script("return document.getElementById('cube-text').selectionStart") == 4,
          "the cursor is put on the wrong character")

    # A painted cube: the cube of "F R'" by clicks, then solved.
    target = turned(SOLVED, "F R'")
    paint(driver, target)
    check(net_letters(driver) == target, "clicks paint the net")
    result_after(driver, "use-net")
    maneuver = text_of(driver, "result-maneuver")
    check(turned(target, maneuver) == SOLVED, f"the painted cube is solved by {maneuver!r}")

    # Invalid painted cubes: a colour ten times, and a corner twisted in place.
    paint(driver, SOLVED[:8] + "R" + SOLVED[9:])
    result_after(driver, "use-net")
    check(visible(driver, "net-error") and "nine" in text_of(driver, "net-error"),
          "a colour on ten stickers is refused at once: " + text_of(driver, "net-error"))
    twisted = list(SOLVED)
    twisted[8], twisted[9], twisted[20] = "R", "F", "U"  # URF turned once
    paint(driver, "".join(twisted))
    result_after(driver, "use-net")
    check(visible(driver, "net-error") and text_of(driver, "net-error") != "",
          "a twisted corner gets the server's error: " + text_of(driver, "net-error"))

    # The player exists, holds the solution, and plays.
    set_text(driver, "cube-text", "R U R' U'")
    result_after(driver, "solve")
    check(driver.execute_script("return !!document.querySelector('twisty-player')"),
          "the 3D player element is on the page")
    driver.set_script_timeout(30)
    played = driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        const p = document.querySelector('twisty-player');
        (async () => {
          const alg = (await p.experimentalGet.alg()).toString();
          const before = await p.experimentalGet.timestamp();
          p.play();
          await new Promise(r => setTimeout(r, 1500));
          const after = await p.experimentalGet.timestamp();
          p.pause();
          done({alg, before, after});
        })().catch(e => done({error: String(e)}));""")
    check(played.get("alg") == text_of(driver, "result-maneuver"),
          f"the player holds the solution: {played}")
    check(played.get("after", 0) > played.get("before", 0), "the player plays")

    # Optimal: proven, and a long one followed and cancelled.
    set_text(driver, "cube-text", "R U F")
    result_after(driver, "optimal")
    check(text_of(driver, "result-optimal") == "proven optimal" and
          len(text_of(driver, "result-maneuver").split()) == 3, "Optimal proves a 3-move solution")
    set_text(driver, "time-limit", "60")
    set_text(driver, "cube-text", "R U2 F' D L2 B R' U F2 D' L B2 U' R2 F D2 L' B U")
    driver.find_element(By.ID, "optimal").click()
    check(wait_for(driver, lambda d: "depth" in text_of(d, "progress"), 30),
          "an optimal search shows its depth: " + text_of(driver, "progress"))
    driver.find_element(By.ID, "cancel").click()
    check(wait_for(driver, lambda d: text_of(d, "solve-error") == "Cancelled.", 30),
          "Cancel ends the optimal search")
    set_text(driver, "time-limit", "10")

    # The batch: 20 random cubes, one after another, and the maneuver file.
    cubes = [random_scramble(rng) for _ in range(20)]
    lines = [c + f"   //cube {n + 1}" if n % 2 == 0 else c for n, c in enumerate(cubes)]
    set_text(driver, "batch-text", "\n".join(lines))
    driver.find_element(By.ID, "batch-run").click()
    check(wait_for(driver, lambda d: text_of(d, "batch-count").startswith("20 of 20"), 240),
          "the batch runs through 20 cubes: " + text_of(driver, "batch-count"))
    check(text_of(driver, "batch-count") == "20 of 20, 20 solved", "all 20 are solved")
    check(driver.execute_script("return document.getElementById('batch-progress').value") == 20,
          "the progress bar is full")
    rows = driver.find_elements(By.CSS_SELECTOR, "#batch-table tbody tr")
    solved = sum(1 for row, c in zip(rows, cubes)
                 if turned(turned(SOLVED, c), row.find_elements(By.TAG_NAME, "td")[2].text) == SOLVED)
    check(len(rows) == 20 and solved == 20, f"each row's maneuver solves its cube ({solved} of 20)")
    driver.find_element(By.ID, "batch-download").click()
    path = os.path.join(downloads, "batch.txt")
    deadline = time.time() + 20
    while not os.path.exists(path) and time.time() < deadline:
        time.sleep(0.1)
    if check(os.path.exists(path), "the maneuver file is downloaded"):
        with open(path, newline="") as f:
            text = f.read()
        file_lines = text.split("\r\n")
        check(file_lines[-1] == "" and len(file_lines) == 21, "20 lines, each ended by CR LF")
        made = sum(1 for line, c in zip(file_lines, cubes)
                   if turned(SOLVED, line.split(" (")[0]) == turned(SOLVED, c))
        check(made == 20, f"each line's generator makes its cube ({made} of 20)")
        check(file_lines[0].endswith("   //cube 1"), "names are kept: " + file_lines[0])

    # Screenshots: the desktop size now, then a phone's.
    driver.save_screenshot(os.path.join(outdir, "webapp-desktop.png"))
    driver.set_window_size(390, 844)
    driver.execute_script("window.scrollTo(0, 0)")
    time.sleep(0.5)
    overflow = driver.execute_script(
        "return document.documentElement.scrollWidth - document.documentElement.clientWidth")
    check(overflow <= 0, f"nothing sticks out sideways at phone width ({overflow} px)")
    driver.save_screenshot(os.path.join(outdir, "webapp-phone.png"))
    driver.execute_script("document.getElementById('solve-section').scrollIntoView()")
    time.sleep(0.3)
    driver.save_screenshot(os.path.join(outdir, "webapp-phone-solve.png"))
    driver.execute_script("document.getElementById('batch-table').scrollIntoView()")
    time.sleep(0.3)
    driver.save_screenshot(os.path.join(outdir, "webapp-phone-batch.png"))

    # Stop gives up the cube being solved, an optimal one too, and solves no more.
    driver.find_element(By.ID, "batch-optimal").click()
    set_text(driver, "batch-text", "R U2 F' D L2 B R' U F2 D' L B2 U' R2 F D2 L' B U\nR U")
    driver.find_element(By.ID, "batch-run").click()
    wait_for(driver, lambda d: text_of(d, "batch-count") == "" or
             d.find_element(By.ID, "batch-stop").is_enabled(), 10)
    time.sleep(1)
    driver.find_element(By.ID, "batch-stop").click()
    check(wait_for(driver, lambda d: d.find_element(By.ID, "batch-run").is_enabled(), 20),
          "Stop ends an optimal batch at once")
    rows = driver.find_elements(By.CSS_SELECTOR, "#batch-table tbody tr")
    check(len(rows) == 1 and "cancelled" in rows[0].text and
          text_of(driver, "batch-count") == "1 of 2, 0 solved",
          f"the stopped cube is marked, the rest not tried: {[r.text for r in rows]}, "
          f"{text_of(driver, 'batch-count')}")
    driver.find_element(By.ID, "batch-optimal").click()

    errors = [e for e in driver.get_log("browser") if e["level"] == "SEVERE"]
    # The refused cubes above are answered 422 on purpose; the browser logs those.
    errors = [e for e in errors if " 422 " not in e["message"] and "(Unprocessable" not in e["message"]
              and " 409 " not in e["message"] and "(Conflict)" not in e["message"]]
    check(not errors, f"no script errors in the console: {errors}")


def measure(driver, serve, count):
    rng = random.Random(7)
    times = []
    driver.set_script_timeout(120)
    for _ in range(count):
        set_text(driver, "cube-text", random_scramble(rng))
        ms = driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const out = document.getElementById('result-maneuver');
            out.textContent = '';
            const t0 = performance.now();
            new MutationObserver((_, obs) => {
              if (!out.textContent) return;
              obs.disconnect();
              requestAnimationFrame(() => done(performance.now() - t0));
            }).observe(out, {childList: true, characterData: true, subtree: true});
            document.getElementById('solve').click();""")
        times.append(ms)
    times.sort()
    p = lambda q: times[min(len(times) - 1, int(q * len(times)))]
    print(f"measure: Solve -> maneuver on screen over {count} random cubes: "
          f"p50 {p(0.50):.0f} ms, p99 {p(0.99):.0f} ms, max {times[-1]:.0f} ms")


def first_load(driver, serve):
    driver.get("about:blank")
    driver.get(serve.url("/app/"))
    wait_for(driver, lambda d: d.execute_script("return !!document.querySelector('twisty-player')"
                                                " && document.readyState === 'complete'"), 30)
    time.sleep(1.0)
    info = driver.execute_script("""
        const nav = performance.getEntriesByType('navigation')[0];
        const res = performance.getEntriesByType('resource');
        const bytes = res.reduce((n, r) => n + (r.transferSize || r.encodedBodySize || 0), nav.transferSize || 0);
        const end = Math.max(nav.loadEventEnd, ...res.map(r => r.responseEnd));
        return {files: res.length + 1, bytes, load: nav.loadEventEnd, all: end};""")
    print(f"measure: first load {info['files']} files, {info['bytes'] / 1024:.0f} KiB, load event "
          f"{info['load']:.0f} ms, last file {info['all']:.0f} ms")


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    program, outdir = sys.argv[1], sys.argv[2]
    count = int(sys.argv[4]) if len(sys.argv) > 4 and sys.argv[3] == "--measure" else 0
    if webdriver is None or not os.path.exists(CHROMIUM) or not os.path.exists(CHROMEDRIVER):
        print("webapp_browser: chromium, chromedriver or python3-selenium is missing: skipped "
              "(scripts/install-deps installs them)")
        return SKIP
    os.makedirs(outdir, exist_ok=True)
    downloads = tempfile.mkdtemp(prefix="qd-downloads-")
    serve = Serve(program)
    driver = None
    try:
        driver = browser(1280, 1000, downloads)
        run_checks(driver, serve, outdir, downloads)
        if count:
            driver.set_window_size(1280, 1000)
            first_load(driver, serve)
            driver.get(serve.url("/app/"))
            wait_for(driver, lambda d: "quadrelle" in text_of(d, "service-state"), 30)
            measure(driver, serve, count)
    finally:
        if driver:
            driver.quit()
        serve.stop()
        shutil.rmtree(downloads, ignore_errors=True)
    print(f"webapp_browser: {len(failures)} failed" + (": " + "; ".join(failures) if failures else ""))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
