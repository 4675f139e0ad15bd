# The two everyday commands are `make play` and `make test`; see README.md.
BUILD      ?= build
PREFIX     ?= /usr/local
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_ARGS ?=

.PHONY: all deps configure play test bench dosbox install clean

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

install: all
	install -D -m 755 $(BUILD)/ansintro $(DESTDIR)$(PREFIX)/bin/ansintro

clean:
	rm -rf $(BUILD)
