# The two everyday commands are `make play` and `make test`; see README.md.
BUILD      ?= build
PREFIX     ?= /usr/local
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
# CMAKE_ARGS apply when $(BUILD) is first configured; `make clean` to change them.
CMAKE_ARGS ?=

.PHONY: all play test tested bench gif web dosbox install deb clean

CACHE     := $(BUILD)/CMakeCache.txt
DEPS_PLAY := $(BUILD)/.deps-play
DEPS_TEST := $(BUILD)/.deps-test

# A full configure runs only when $(BUILD) has no cache; after that `cmake --build` reruns CMake
# by itself when a CMakeLists.txt changes. `make` and `make play` leave the tests and benchmarks
# out, so that they need no test tools; the targets that need them switch them on once.
all: $(DEPS_PLAY)
	@test -f $(CACHE) || cmake -S . -B $(BUILD) -DANSINTRO_TESTS=OFF $(CMAKE_ARGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

tested: $(DEPS_TEST)
	@grep -qs '^ANSINTRO_BENCH:BOOL=ON' $(CACHE) || \
	  cmake -S . -B $(BUILD) -DANSINTRO_TESTS=ON -DANSINTRO_BENCH=ON $(CMAKE_ARGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

# The package check runs once for each group, and again only when the script changes.
$(DEPS_PLAY) $(DEPS_TEST): $(BUILD)/.deps-%: scripts/install-deps.sh
	@scripts/install-deps.sh $*
	@mkdir -p $(BUILD) && touch $@

play: all
	$(BUILD)/ansintro play $(BUILD)/INTRO.EXE

test: tested
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: tested
	cmake --build $(BUILD) --target bench

# The animated GIF at the top of README.md: the whole run, looping, the credit held a while.
gif: all
	@mkdir -p docs
	$(BUILD)/ansintro render $(BUILD)/INTRO.EXE -o docs/intro.gif --loop --hold 6

# docs/index.html, linked from README.md beside the GIF: the intro on a web page that plays it.
# The page's WebAssembly needs em++ (the test set); a build configured before it was installed
# is configured again so that CMake finds it.
web: $(DEPS_TEST) all
	@grep -qs '^EMXX_EXECUTABLE:FILEPATH=/' $(CACHE) || cmake -S . -B $(BUILD) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	@mkdir -p docs
	$(BUILD)/ansintro render $(BUILD)/INTRO.EXE -o docs/index.html

# INTRO.EXE in a real DOS, in a window. DOSBox's console writes the whole INT 21h/09h string
# in one step of no emulated time, so the animation itself never shows there.
dosbox: $(DEPS_TEST) all
	@echo "make dosbox: DOSBox runs INTRO.EXE from drive C: ($(BUILD))."
	@echo "  You will see the screen darken (the palette fade takes emulated time), then"
	@echo "  at once the closing credit with the DOS prompt below it. DOSBox 0.74 writes"
	@echo "  the program's one INT 21h/09h string in zero emulated time, so only the final"
	@echo "  screen is ever displayed; 'make play' shows the animation at a console's pace."
	@echo "  Type EXIT in DOSBox (or close its window) to come back."
	dosbox -c "mount c $(BUILD)" -c "c:" -c "intro"

# ansintro, INTRO.EXE, the docs, the bash completion and (where help2man is installed) the man page.
install: all
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package, ansintro_VERSION_ARCH.deb in $(BUILD), its version read from git as it is
# packed; help2man (the man page) and dpkg-dev come with the test set.
deb: $(DEPS_TEST) all
	@grep -qs '^HELP2MAN_EXECUTABLE:FILEPATH=/' $(CACHE) || cmake -S . -B $(BUILD) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD)
