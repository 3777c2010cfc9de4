"""The installed module: imported from the prefix given, it solves a cube."""
import os
import sys

import quadrelle

prefix = sys.argv[1]
if not os.path.realpath(quadrelle.__file__).startswith(os.path.realpath(prefix)):
    sys.exit("quadrelle came from %s, not from %s" % (quadrelle.__file__, prefix))
s = quadrelle.Tables(os.environ["QUADRELLE_DATA_DIR"]).solve("R U R' U' F2")
if not quadrelle.apply("R U R' U' F2", s.maneuver).is_solved():
    sys.exit("%s does not solve the cube" % s.maneuver)
print(quadrelle.__file__, s)
