# Two commands do everything on a fresh Debian 12 machine:
#   make play   set up, build and start the game
#   make test   set up, build and run every test
# and `make fuzz SECONDS=N` builds the libFuzzer targets with clang and runs
# each for N seconds. `make web` builds the game for the browser into
# build/web/ (see the README); then
#   make serve-web  build it and serve it (on every interface, port PORT)
#   make test-web   build it and play it in headless Chromium at a phone's size
PRESET ?= default
BUILD_DIR := build/$(PRESET)
JOBS ?= $(shell nproc)
ARGS ?=
SECONDS ?= 60
PORT ?= 8080
HOST ?= 0.0.0.0

.PHONY: all setup build test play bench fuzz web serve-web test-web clean format format-check tidy

all: build

setup:
	@bash scripts/setup.sh $(PRESET)

$(BUILD_DIR)/build.ninja: | setup
	cmake --preset $(PRESET)

build: setup $(BUILD_DIR)/build.ninja
	cmake --build --preset $(PRESET) -j $(JOBS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

play: build
	./$(BUILD_DIR)/src/firecrew $(ARGS)

bench: build
	@for b in $(BUILD_DIR)/bench/*_bench; do [ -x "$$b" ] && "$$b"; done

fuzz:
	@bash scripts/setup.sh fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	@bash scripts/fuzz.sh build/fuzz $(SECONDS)

# The browser build: Bullet and Recast/Detour for WebAssembly from Debian's
# sources (built once into a cache outside the clone), then the page into
# build/web/, then a check that the module compiles and what it weighs.
web:
	@bash scripts/setup.sh web
	@mkdir -p build
	@deps=$$(JOBS=$(JOBS) bash scripts/web-deps.sh) || exit 1; \
	  NODE_PATH=/usr/share/nodejs cmake --preset web -DFIRECREW_WEB_DEPS="$$deps" >build/web-configure.log 2>&1 || \
	  { cat build/web-configure.log >&2; exit 1; }
	NODE_PATH=/usr/share/nodejs cmake --build --preset web -j $(JOBS)
	@node scripts/web-check.mjs build/web

serve-web: web
	node scripts/serve-web.mjs --root build/web --host $(HOST) --port $(PORT)

# npm ci runs again only when the lock file changed since the last install
# (npm writes node_modules/.package-lock.json on each install).
node_modules/.package-lock.json: package.json package-lock.json
	npm ci --no-audit --no-fund
	@touch $@

test-web:
	@bash scripts/setup.sh web
	$(MAKE) web
	$(MAKE) node_modules/.package-lock.json
	node tests/web/run.mjs

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

# Fails, naming the files, when a tracked source is not formatted.
format-check:
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

tidy: build
	git ls-files 'src/*.cpp' | xargs clang-tidy -p $(BUILD_DIR) --quiet

clean:
	rm -rf build
