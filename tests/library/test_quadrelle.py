"""The Python module as a script sees it: solves replayed with the module's own apply, bad
cubes, parallel threads and Ctrl-C."""
import os
import signal
import threading
import time
import unittest

import quadrelle

DATA_DIR = os.environ.get("QUADRELLE_DATA_DIR", ".")
SOLVED = "UUUUUUUUURRRRRRRRRFFFFFFFFFDDDDDDDDDLLLLLLLLLBBBBBBBBB"


def tables():
    if not hasattr(tables, "loaded"):
        tables.loaded = quadrelle.Tables(DATA_DIR)
    return tables.loaded


def with_stickers(changes):
    s = list(SOLVED)
    for i, c in changes.items():
        s[i] = c
    return "".join(s)


class Solve(unittest.TestCase):
    CUBES = [
        "R U R' U'",
        "F2 B2 U D' R L' F B",
        "D2 L' B R2 U' F D L2 B' R U2 F' L D2 B",
        quadrelle.Cube.random(seed=1).facelets,
        quadrelle.Cube.random(seed=2),
    ]

    def test_solutions_replay_on_their_cubes(self):
        for mode in ("fast", "classic", "triple"):
            for cube in self.CUBES:
                with self.subTest(mode=mode, cube=str(cube)):
                    s = tables().solve(cube, stop_at=20, mode=mode)
                    maneuver, length = s
                    self.assertLessEqual(length, 20)
                    self.assertEqual(length, len(maneuver.split()))
                    self.assertTrue(quadrelle.apply(cube, maneuver).is_solved())

    def test_optimal_solutions_replay_and_are_shortest(self):
        for scramble, shortest in [("R U", 2), ("R U R' U'", 4), ("R U2 R' U' R U' R'", 7)]:
            with self.subTest(scramble=scramble):
                depths = []
                s = tables().optimal(scramble, threads=2,
                                     progress=lambda depth, nodes: depths.append(depth))
                self.assertEqual(s.length, shortest)
                self.assertTrue(s.optimal)
                self.assertTrue(quadrelle.apply(scramble, s.maneuver).is_solved())
                self.assertEqual(depths[-1], shortest)

    def test_time_limit_returns_the_best_solution_found(self):
        cube = quadrelle.Cube.random(seed=3)
        s = tables().solve(cube, stop_at=12, time_limit=0.5)
        self.assertTrue(s.stopped)
        self.assertTrue(cube.apply(s.maneuver).is_solved())

    def test_two_threads_solving_at_once_give_correct_answers(self):
        faults = []
        started = threading.Barrier(2)

        def work(first):
            started.wait()
            for seed in range(first, first + 8):
                cube = quadrelle.Cube.random(seed=seed)
                s = tables().solve(cube, mode="classic" if seed % 2 else "fast")
                if not cube.apply(s.maneuver).is_solved() or s.length > 20:
                    faults.append((cube.facelets, s.maneuver))

        threads = [threading.Thread(target=work, args=(f,)) for f in (100, 200)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        self.assertEqual(faults, [])

    def test_a_search_lets_other_python_threads_run(self):
        # A solve of three seconds in another thread: this thread goes on meanwhile. Were the
        # GIL held through the search, this thread would get on only once the solve was over,
        # after more than twice the bound below.
        calling = threading.Event()
        loaded = tables()
        cube = quadrelle.Cube.random(seed=5)

        def solve():
            calling.set()
            loaded.solve(cube, stop_at=12, time_limit=3.0)

        solver = threading.Thread(target=solve)
        start = time.monotonic()
        solver.start()
        calling.wait()
        time.sleep(0.2)
        sum(i * i for i in range(1000))
        waited = time.monotonic() - start
        solver.join()
        self.assertLess(waited, 1.4)

    def test_ctrl_c_stops_a_search(self):
        # An optimal solve of a random cube runs for minutes; the signal must end it.
        timer = threading.Timer(0.3, lambda: os.kill(os.getpid(), signal.SIGINT))
        timer.start()
        try:
            with self.assertRaises(KeyboardInterrupt):
                tables().optimal(quadrelle.Cube.random(seed=4), threads=1)
        finally:
            timer.cancel()


class BadInput(unittest.TestCase):
    CASES = [
        ("", "empty cube"),
        ("R U X2", "unexpected character 'X' at position 5 of the maneuver (moves are U R F D "
                   "L B, Rw or r, M E S and x y z, each optionally followed by 2, ' or 2'; "
                   "groups (...)3, [A, B] and [A: B])"),
        (with_stickers({8: "F", 9: "U", 20: "R"}),
         "twist error: the corner twists add up to 1 (mod 3) instead of 0; a corner is "
         "twisted in place"),
        (with_stickers({5: "R", 10: "U"}),
         "flip error: an odd number of edges is flipped; an edge is flipped in place"),
        (with_stickers({10: "F", 19: "R"}),
         "parity error: the corner and edge permutations have different parities; two pieces "
         "are swapped"),
    ]

    def test_a_bad_cube_raises_value_error_with_the_message(self):
        for text, message in self.CASES:
            for call in (quadrelle.Cube, tables().solve, tables().optimal):
                with self.subTest(text=text, call=call.__name__):
                    with self.assertRaises(ValueError) as caught:
                        call(text)
                    self.assertIsInstance(caught.exception, quadrelle.CubeError)
                    self.assertEqual(str(caught.exception), message)

    def test_bad_options_raise_value_error(self):
        for kwargs in ({"stop_at": 0}, {"stop_at": 31}, {"mode": "slow"}, {"time_limit": 0}):
            with self.subTest(**kwargs):
                with self.assertRaises(ValueError):
                    tables().solve("R U", **kwargs)
        with self.assertRaises(ValueError):
            quadrelle.apply("R U", "R Q")

    def test_missing_tables_raise_table_error(self):
        if tables().huge_loaded:
            self.skipTest("the huge table is loaded")
        with self.assertRaises(quadrelle.TableError) as caught:
            tables().optimal("R U", huge=True)
        self.assertIn("bigPF.prun", str(caught.exception))


class Cubes(unittest.TestCase):
    def test_moves_inverse_and_text(self):
        cube = quadrelle.Cube("R U R' U' F2")
        self.assertEqual(quadrelle.Cube(cube.facelets), cube)
        self.assertEqual(quadrelle.invert("R U R' U' F2"), "F2 U R U' R'")
        self.assertTrue(cube.apply(quadrelle.invert("R U R' U' F2")).is_solved())
        self.assertEqual(quadrelle.apply(quadrelle.Cube(), "F2 U R U' R'"), cube.inverse())
        self.assertTrue(quadrelle.Cube().is_solved())
        self.assertEqual(quadrelle.Cube.random(seed=9), quadrelle.Cube.random(seed=9))

    def test_pattern_search(self):
        found = quadrelle.search_patterns(["111111111"])
        self.assertEqual(found, [quadrelle.Cube()])
        self.assertEqual(len(quadrelle.search_patterns(["121212121"], limit=3)), 3)

    def test_incomplete_search(self):
        cube = quadrelle.Cube("R U")
        text = list(cube.facelets)
        for i in (33, 42, 53, 30, 43):
            text[i] = "."
        found = tables().search_incomplete("".join(text), max_depth=4)
        self.assertEqual(found[0], ("U' R'", 2, True))
        with self.assertRaises(ValueError):
            tables().search_incomplete("UUU")

    def test_symmetry_search(self):
        self.assertIn(quadrelle.Cube(), quadrelle.search_symmetric("Oh"))
        self.assertEqual(len(quadrelle.search_symmetric("D4h", limit=5)), 5)
        with self.assertRaises(ValueError):
            quadrelle.search_symmetric("Q7")


if __name__ == "__main__":
    unittest.main()
