# Cone Kitchen — the two commands a newcomer needs are `make run` and `make test`.
BUILD         ?= build
ASAN_BUILD    ?= build-asan
RELEASE_BUILD ?= build-release
JOBS          ?= $(shell nproc)
CMAKE_FLAGS   ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Our own builds treat warnings as errors; a plain cmake configure does not.
WERROR        ?= ON
RELEASE_FLAGS  = -DCMAKE_BUILD_TYPE=Release -DCONE_BENCHMARKS=OFF -DCONE_PRECOMPILED_TEST_HEADERS=OFF -DCONE_WERROR=$(WERROR)

WEB_BUILD     ?= build-web
WEB_PORT      ?= 8631
# Emscripten's JavaScript tools find Debian's acorn through Node's module path.
export NODE_PATH := $(if $(NODE_PATH),$(NODE_PATH):)/usr/share/nodejs

.PHONY: all deps configure build game run demo test asan release monkey bench golden art install package clean web web-unit serve-web test-web

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DCONE_WERROR=$(WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only what the game needs to start: the executable, its assets and its icon.
game: configure
	@cmake --build $(BUILD) -j $(JOBS) --target cone-kitchen assets icons manpage

run: game
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ] && [ "$$SDL_VIDEODRIVER" != "offscreen" ]; then \
	  echo "No display found: run 'make demo' to play the demo headless into $(BUILD)/demo/."; \
	else \
	  $(BUILD)/cone-kitchen $(ARGS); \
	fi

demo: game
	@mkdir -p $(BUILD)/demo
	@cd $(BUILD)/demo && ../cone-kitchen --headless --assets ../assets --script ../../tests/scenarios/demo.scn

# Every test: unit tests case by case and each binary whole and shuffled, the reference
# pictures, the scenarios, the monkeys, the JNI host and the shell tests.
test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# What the sanitizers add: memory and undefined-behaviour faults in the unit tests (each
# binary once, whole and shuffled), the scenarios, the JNI host, the monkeys (fewer events),
# the reference pictures (1024x680 only) and the fuzz harnesses' replays of their seeds and
# past findings.
asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCONE_SANITIZE=ON -DCONE_BENCHMARKS=OFF -DCONE_WERROR=$(WERROR) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -L 'whole|scenario|monkey|reference|fuzz'

# The optimised build a packager makes (-O3, no debug information), warnings as errors,
# and what the optimiser can change: the unit tests (each binary once, whole and shuffled)
# and the scenarios.
release: deps
	@cmake -S . -B $(RELEASE_BUILD) $(RELEASE_FLAGS) >/dev/null
	@cmake --build $(RELEASE_BUILD) -j $(JOBS)
	@ctest --test-dir $(RELEASE_BUILD) --output-on-failure -j $(JOBS) -L 'whole|scenario'

# A long monkey run over every shape and starting screen: make monkey EVENTS=1000000.
# Under the sanitizers: make asan, then BUILD=build-asan tools/monkey/run.sh EVENTS.
EVENTS ?= 200000
monkey: game
	@BUILD=$(BUILD) tools/monkey/run.sh $(EVENTS) 50000 $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b" --benchmark_min_time=0.2 || exit 1; done

# Rewrites the reference screenshots in tests/golden/ from the current build.
golden: build
	@CONE_GOLDEN_UPDATE=1 ctest --test-dir $(BUILD) -L reference --output-on-failure

# Runs every art generator (tools/art/make_*.py) into the tree: the generated pictures,
# layouts and the game's kitchen tables header. Commit what it writes; the "art" tests fail
# until the tree is what the generators give.
art:
	@python3 tools/art/regenerate.py

# Debian's layout: the game in $(PREFIX)/games, its assets in $(PREFIX)/share/cone-kitchen;
# stripped, as the package is.
PREFIX ?= /usr/local
install: game
	@cmake --install $(BUILD) --prefix $(PREFIX) --strip

# The Debian package, built from the Release configuration in $(RELEASE_BUILD)/ (the tree
# `make release` tests) and checked by lintian: install it with
# `apt install ./$(RELEASE_BUILD)/cone-kitchen_*.deb`.
package: deps
	@cmake -S . -B $(RELEASE_BUILD) $(RELEASE_FLAGS) >/dev/null
	@cmake --build $(RELEASE_BUILD) -j $(JOBS) --target cone-kitchen assets icons manpage
	@cd $(RELEASE_BUILD) && cpack -G DEB
	@out=$$(lintian --fail-on error,warning $(RELEASE_BUILD)/cone-kitchen_*.deb 2>&1); rc=$$?; \
	  printf '%s' "$$out" | grep -v '^running with root privileges is not recommended!$$'; exit $$rc

# The game in a browser: the static site $(WEB_BUILD)/site/ (index.html, game.js, game.wasm
# and game.data, the asset tree packed), built with Debian's Emscripten. The asset tree is
# the desktop build's (its tools, rsvg-convert and sox, run on the host).
web: configure
	@cmake --build $(BUILD) -j $(JOBS) --target assets
	@emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DCONE_WERROR=$(WERROR) \
	  -DCONE_WEB_ASSETS=$(abspath $(BUILD))/assets >/dev/null
	@cmake --build $(WEB_BUILD) -j $(JOBS)
	@echo "The site is in $(WEB_BUILD)/site/: make serve-web serves it."

# Under Node, built with Emscripten: the web platform's picture codec and text, and the unit
# tests of what the browser build compiles differently (its standard library reads the
# property lists' numbers, the options and the page's address).
web-unit: web
	@cmake --build $(WEB_BUILD) -j $(JOBS) --target web_unit_tests
	@ctest --test-dir $(WEB_BUILD) --output-on-failure

# Serves the site on this machine only: make serve-web [WEB_PORT=N].
serve-web: web
	@python3 scripts/serve-web $(WEB_BUILD)/site $(WEB_PORT)

# The browser tests (tests/web): the site, and the audio and host backends each alone,
# played in the system's headless Chromium through puppeteer-core (the version pinned in
# tests/web/package-lock.json; no browser is downloaded). One test file at a time.
WEB_TESTS = audio host game installed safearea storage
test-web: web
	@tests/web/build-probes.sh $(abspath $(WEB_BUILD))/probes
	@cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
	@cd tests/web && for t in $(WEB_TESTS); do \
	  CONE_WEB_SITE=$(abspath $(WEB_BUILD))/site CONE_WEB_PROBES=$(abspath $(WEB_BUILD))/probes \
	    node --test $$t.test.js || exit 1; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(RELEASE_BUILD) $(WEB_BUILD)
