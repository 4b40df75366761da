# Cone Kitchen — the two commands a newcomer needs are `make run` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps configure build game run demo test asan bench golden install package clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only what the game needs to start: the executable, its assets and its icon.
game: configure
	@cmake --build $(BUILD) -j $(JOBS) --target cone-kitchen assets icons

run: game
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ] && [ "$$SDL_VIDEODRIVER" != "offscreen" ]; then \
	  echo "No display found: run 'make demo' to play the demo headless into $(BUILD)/demo/."; \
	else \
	  $(BUILD)/cone-kitchen $(ARGS); \
	fi

demo: game
	@mkdir -p $(BUILD)/demo
	@cd $(BUILD)/demo && ../cone-kitchen --headless --assets ../assets --script ../../tests/scenarios/demo.scn

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCONE_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b" --benchmark_min_time=0.2 || exit 1; done

# Rewrites the reference screenshots in tests/golden/ from the current build.
golden: build
	@CONE_GOLDEN_UPDATE=1 ctest --test-dir $(BUILD) -R Golden --output-on-failure

PREFIX ?= /usr/local
install: game
	@cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package in $(BUILD)/: install it with `apt install ./$(BUILD)/cone-kitchen_*.deb`.
package: build
	@cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
