"""quadrelle.Tables() without a folder takes the one the command line takes without --data-dir:
$QUADRELLE_DATA_DIR, else $XDG_CACHE_HOME/quadrelle, else ~/.cache/quadrelle. Each case runs in
a fresh interpreter, since tables load once per process; the test tables are linked into the
folder expected, so nothing is built."""
import os
import subprocess
import sys
import tempfile
import unittest

TABLES = os.environ["QUADRELLE_DATA_DIR"]
FILES = ["RawFlipSlice", "flipUDslice.move", "coordTables.move", "phase1PF.prun", "phase2P.prun",
         "fullCornerF.prun"]


def link_tables(folder):
    os.makedirs(folder, exist_ok=True)
    for f in FILES:
        os.symlink(os.path.join(os.path.abspath(TABLES), f), os.path.join(folder, f))


def data_dir_of(env):
    run = subprocess.run(
        [sys.executable, "-c", "import quadrelle; t = quadrelle.Tables(); print(t.data_dir);"
         " print(t.solve(\"R U R' U'\").length)"],
        env=env, capture_output=True, text=True, timeout=300)
    return run.returncode, run.stdout.split(), run.stderr


class DefaultFolder(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.addCleanup(self.work.cleanup)
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("QUADRELLE_DATA_DIR", "XDG_CACHE_HOME", "HOME")}

    def test_the_variable_comes_first(self):
        folder = os.path.join(self.work.name, "named")
        link_tables(folder)
        home = os.path.join(self.work.name, "home")
        link_tables(os.path.join(home, ".cache", "quadrelle"))
        rc, out, err = data_dir_of({**self.env, "QUADRELLE_DATA_DIR": folder, "HOME": home})
        self.assertEqual(rc, 0, err)
        self.assertEqual(out, [folder, "4"])

    def test_then_the_xdg_cache_then_the_home_cache(self):
        cache = os.path.join(self.work.name, "cache")
        link_tables(os.path.join(cache, "quadrelle"))
        home = os.path.join(self.work.name, "home")
        link_tables(os.path.join(home, ".cache", "quadrelle"))
        rc, out, err = data_dir_of({**self.env, "XDG_CACHE_HOME": cache, "HOME": home})
        self.assertEqual(rc, 0, err)
        self.assertEqual(out, [os.path.join(cache, "quadrelle"), "4"])
        rc, out, err = data_dir_of({**self.env, "HOME": home})
        self.assertEqual(rc, 0, err)
        self.assertEqual(out, [os.path.join(home, ".cache", "quadrelle"), "4"])

    def test_no_folder_to_be_had_is_a_table_error(self):
        rc, out, err = data_dir_of(self.env)
        self.assertNotEqual(rc, 0)
        self.assertIn("quadrelle.TableError", err)
        self.assertIn("QUADRELLE_DATA_DIR", err)


if __name__ == "__main__":
    unittest.main()
