"""The build of `pip install .`: setuptools hands the extension module `quadrelle` to CMake,
which builds the target quadrelle_python alone (no window, no tests, no MPI) in a folder of
its own, build-python/, apart from the developer's build/."""
import os
import pathlib
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent


def project_version():
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    match = re.search(r"project\(Quadrelle VERSION ([0-9.]+)", text)
    if not match:
        sys.exit("setup.py: no project version in CMakeLists.txt")
    return match.group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        target = pathlib.Path(self.get_ext_fullpath(ext.name)).resolve()
        tree = pathlib.Path(self.build_temp).resolve() / "cmake"
        tree.mkdir(parents=True, exist_ok=True)
        configure = [
            "cmake", "-S", str(ROOT), "-B", str(tree),
            "-DCMAKE_BUILD_TYPE=Release",
            "-DQUADRELLE_GUI=OFF", "-DQUADRELLE_TESTS=OFF", "-DQUADRELLE_BENCH=OFF",
            "-DQUADRELLE_MPI=OFF", "-DQUADRELLE_PYTHON=ON",
            # The interpreter pip runs (a venv's too) is the one the module is built for.
            f"-DPython_EXECUTABLE={sys.executable}",
        ]
        if shutil.which("ninja") and not (tree / "CMakeCache.txt").exists():
            configure += ["-G", "Ninja"]
        subprocess.run(configure, check=True)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(os.cpu_count() or 2)
        subprocess.run(["cmake", "--build", str(tree), "--target", "quadrelle_python", "-j", jobs],
                       check=True)
        built = sorted((tree / "python").glob("quadrelle*.so"))
        if not built:
            sys.exit(f"setup.py: CMake built no module in {tree / 'python'}")
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built[0], target)


setup(
    version=project_version(),
    ext_modules=[Extension("quadrelle", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    packages=[],
    py_modules=[],
    options={"build": {"build_base": "build-python"}},
)
