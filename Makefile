# Quorvel Bot: `make demo` to try it, `make test` to check it.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
BUILD := build
# -noreset: without it the display resets whenever its last client leaves, and a
# test starting at that moment cannot connect.
XVFB := xvfb-run -a -s "-screen 0 1600x1200x24 -noreset"
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# Debian packages the build, the tests and the demo need.
PACKAGES := build-essential cmake pkg-config libwxgtk3.2-dev libgtest-dev libgmock-dev \
            googletest xvfb xauth nlohmann-json3-dev clang libclang-rt-14-dev curl \
            fonts-dejavu-core libmicrohttpd-dev libssl-dev openssl ca-certificates \
            apache2 nginx-light lighttpd libcurl4-openssl-dev libglib2.0-dev appstream desktop-file-utils file \
            groff-base xdotool x11-utils imagemagick libgtk-3-dev \
            libsecret-1-dev gnome-keyring dbus-daemon stress-ng libnotify-dev dunst \
            dbus python3 python3-dbus python3-gi tinyproxy dante-server clang-format \
            gettext locales clang-tidy-14

.PHONY: deps build test unit-tests package package-test asan-tests fuzz-smoke fuzz bench run demo \
        screenshots install clean test-under-load format format-check pot po-check tidy

deps:
	@missing=$$(for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; \
	  done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update -q && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $$missing; \
	fi
	@# The German window tests run under de_DE.UTF-8, which Debian generates on request.
	@locale -a | grep -qix 'de_DE\.utf-\?8' || { \
	  echo "Generating the de_DE.UTF-8 locale"; \
	  if [ -f /etc/locale.gen ]; then $(SUDO) sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen; fi; \
	  grep -qx 'de_DE.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null || \
	    echo 'de_DE.UTF-8 UTF-8' | $(SUDO) tee -a /etc/locale.gen >/dev/null; \
	  $(SUDO) locale-gen; \
	}

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)

test: deps format-check po-check build tidy unit-tests package-test asan-tests fuzz-smoke

# Debian 12's formatter, named with its version: another version lays code out differently.
CLANG_FORMAT ?= clang-format-14
# Every C++ file of ours: not the build trees (the compiled-in icons are generated
# there) and not the fuzz seeds, which are inputs, not code.
FORMAT_SOURCES = $(shell find . \( -path './build*' -o -path ./.git -o -path ./tests/fuzz/seeds \) \
                   -prune -o -type f \( -name '*.h' -o -name '*.cpp' \) -print | sort)

# Fails, naming each place, where a file differs from .clang-format's layout.
format-check:
	@echo "Checking the layout of $(words $(FORMAT_SOURCES)) files with $(CLANG_FORMAT)"
	@$(CLANG_FORMAT) --dry-run --Werror $(FORMAT_SOURCES) || { echo "make format lays them out"; exit 1; }

# Lays every file out as .clang-format says.
format:
	$(CLANG_FORMAT) -i $(FORMAT_SOURCES)

# The texts a player reads, from the sources into po/quorvel-bot.pot, and from there
# into each catalog of po/LINGUAS, where new texts wait untranslated.
pot:
	tools/update_pot.sh po/quorvel-bot.pot
	@for language in $$(grep -v '^#' po/LINGUAS); do \
	  msgmerge --quiet --update --backup=none --previous po/$$language.po po/quorvel-bot.pot; \
	  msgfmt --statistics -o /dev/null po/$$language.po; \
	done

# Fails when the template misses a marked text or a catalog has an untranslated or fuzzy one.
po-check:
	tools/check_po.sh

# Debian 12's linter, named with its version like the formatter.
CLANG_TIDY ?= clang-tidy-14
# The layers below the windows; the checks are in .clang-tidy.
TIDY_SOURCES = $(sort $(wildcard base/*.cpp files/*.cpp game/*.cpp queue/*.cpp net/*.cpp \
                                 keyring/*.cpp session/*.cpp))

# Fails, naming each place, where .clang-tidy's checks find a fault in the logic
# layers; compiled as the main build compiles them (its compile_commands.json).
tidy:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
	@echo "Checking $(words $(TIDY_SOURCES)) files with $(CLANG_TIDY)"
	@run-clang-tidy-14 -clang-tidy-binary $(CLANG_TIDY) -p $(BUILD) -j$(JOBS) -quiet \
	  $(TIDY_SOURCES) > $(BUILD)/tidy.log 2>&1 || { sed 's/\x1b\[[0-9;]*m//g' $(BUILD)/tidy.log | \
	  grep -v -e '^clang-tidy-14 ' -e ' warnings generated\.$$'; \
	  echo "The checks are in .clang-tidy; fix the code, or say on the line why not (NOLINT)"; exit 1; }

# Every test of the main build; the GUI tests need the virtual display.
unit-tests:
	NO_AT_BRIDGE=1 $(XVFB) ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

# `make test` LOAD_RUNS times in a row while stress-ng keeps every core busy, then
# the network, flow, world, interop and GUI tests five times each under the same
# load: a test that depends on the machine's speed fails here.
LOAD_RUNS ?= 3
test-under-load: deps
	LOAD_RUNS=$(LOAD_RUNS) tools/test_under_load.sh $(BUILD)

# Debian packages in $(BUILD)/packages: quorvel-bot and quorvel-bot-gameworld.
package: build
	rm -f $(BUILD)/packages/*.deb
	cmake --build $(BUILD) --target package -j$(JOBS)

# The packages unpacked into a scratch root: file lists, dependencies, stripped binaries.
package-test: package
	tests/install/check_packages.sh $(BUILD)

# The logic tests again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
asan-tests:
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_LOGIC_ONLY=ON \
	  -DQUORVEL_BUILD_GAMEWORLD=OFF \
	  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
	cmake --build build-asan -j$(JOBS)
	ctest --test-dir build-asan --output-on-failure -j$(JOBS)

FUZZ_CONFIGURE = cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DQUORVEL_LOGIC_ONLY=ON -DQUORVEL_BUILD_TESTS=OFF \
	  -DQUORVEL_BUILD_GAMEWORLD=OFF -DQUORVEL_FUZZ=ON

# Each fuzz target briefly over its seed corpus.
fuzz-smoke:
	$(FUZZ_CONFIGURE)
	cmake --build build-fuzz -j$(JOBS)
	FUZZ_JOBS=$(JOBS) tests/fuzz/run.sh build-fuzz smoke

# Each fuzz target for FUZZ_SECONDS seconds, the targets spread over the cores.
FUZZ_SECONDS ?= 600
fuzz:
	$(FUZZ_CONFIGURE)
	cmake --build build-fuzz -j$(JOBS)
	FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(JOBS) tests/fuzz/run.sh build-fuzz full

bench: build
	bench/run.sh $(BUILD)

run: build
	./$(BUILD)/quorvel-bot

demo: deps build
	tools/demo.sh $(BUILD)

# Pictures of each screen for the README and the metainfo, from the program as it is now.
screenshots: deps build
	tools/screenshots.sh $(BUILD) docs/screenshots

install: build
	cmake --install $(BUILD)

clean:
	rm -rf $(BUILD) build-asan build-fuzz
