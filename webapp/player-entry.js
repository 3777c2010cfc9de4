// The page's 3D player: the cubing package's <twisty-player> custom element, registered when
// this bundle loads. The page itself imports nothing else from npm.
import "cubing/twisty";
