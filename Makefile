# The two everyday commands are `make play` and `make test`; see README.md.
BUILD      ?= build
PREFIX     ?= /usr/local
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_ARGS ?=

.PHONY: all deps configure play test bench gif web dosbox install clean

all: configure
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_ARGS) >/dev/null

play: all
	$(BUILD)/ansintro play $(BUILD)/INTRO.EXE

test: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: all
	cmake --build $(BUILD) --target bench

# The animated GIF at the top of README.md: the whole run, looping, the credit held a while.
gif: all
	@mkdir -p docs
	$(BUILD)/ansintro render $(BUILD)/INTRO.EXE -o docs/intro.gif --loop --hold 6

# docs/index.html, linked from README.md beside the GIF: the intro on a web page that plays it.
web: all
	@mkdir -p docs
	$(BUILD)/ansintro render $(BUILD)/INTRO.EXE -o docs/index.html

# INTRO.EXE in a real DOS, in a window. DOSBox's console writes the whole INT 21h/09h string
# in one step of no emulated time, so the animation itself never shows there.
dosbox: all
	@echo "make dosbox: DOSBox runs INTRO.EXE from drive C: ($(BUILD))."
	@echo "  You will see the screen darken (the palette fade takes emulated time), then"
	@echo "  at once the closing credit with the DOS prompt below it. DOSBox 0.74 writes"
	@echo "  the program's one INT 21h/09h string in zero emulated time, so only the final"
	@echo "  screen is ever displayed; 'make play' shows the animation at a console's pace."
	@echo "  Type EXIT in DOSBox (or close its window) to come back."
	dosbox -c "mount c $(BUILD)" -c "c:" -c "intro"

install: all
	install -D -m 755 $(BUILD)/ansintro $(DESTDIR)$(PREFIX)/bin/ansintro
	install -D -m 644 $(BUILD)/INTRO.EXE $(DESTDIR)$(PREFIX)/share/ansintro/INTRO.EXE

clean:
	rm -rf $(BUILD)
