# Two commands: `make run` and `make test`. Both install what is missing first.
BUILD_DIR ?= build
ASAN_DIR ?= build-asan
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# The sanitizer half: Clang's AddressSanitizer and UndefinedBehaviorSanitizer.
# Clang compiles it in half the time GCC takes with the sanitizers on.
ASAN_CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Debug -DKOSTICKOVNA_SANITIZE=ON -DCMAKE_CXX_COMPILER=clang++

.PHONY: run test check build deps with-tests test-release test-asan repeat-busy package dist fuzz bench clean windows-qt windows test-windows bench-windows mutate-windows

deps:
	@tools/install-deps test

# Hardened whatever CXXFLAGS or LDFLAGS the caller has (packaging/BuildFlags.cmake).
# A build folder first made by `make run` has no tests, whose packages that
# command does not install; the targets that need them turn them on.
$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKOSTICKOVNA_HARDENING=ON $(CMAKE_FLAGS)

with-tests: $(BUILD_DIR)/build.ninja
	@grep -q '^BUILD_TESTING:BOOL=ON' $(BUILD_DIR)/CMakeCache.txt || cmake -S . -B $(BUILD_DIR) -DBUILD_TESTING=ON >/dev/null

build: deps with-tests
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The display is checked first and only the game itself is built, so a
# newcomer sees the window without waiting for the tests.
run:
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ] && [ -z "$$QT_QPA_PLATFORM" ]; then \
	  echo "make run: no display found (DISPLAY and WAYLAND_DISPLAY are unset)."; \
	  echo "Start it from a desktop session, or under a virtual one: xvfb-run make run"; \
	  exit 1; \
	fi
	@tools/install-deps run
	@$(MAKE) --no-print-directory $(BUILD_DIR)/build.ninja CMAKE_FLAGS="-DBUILD_TESTING=OFF $(CMAKE_FLAGS)"
	cmake --build $(BUILD_DIR) -j $(JOBS) --target kostickovna
	$(BUILD_DIR)/app/kostickovna

# The whole suite, then the same suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer; both halves always run, and the last line sums
# them up.
test: deps
	@tools/run-suites $(BUILD_DIR) $(ASAN_DIR) $(JOBS) "$(CMAKE_FLAGS)" "$(ASAN_CMAKE_FLAGS)"

# The quick answer while working: rebuilds what a change touches in the
# Release build and runs the rules and widget tests (labelled quick) there.
# `make test` stays the full gate.
check: with-tests
	cmake --build $(BUILD_DIR) -j $(JOBS) --target core_tests gui_tests hidpi_tests
	ctest --test-dir $(BUILD_DIR) -L quick -j $(JOBS) --output-on-failure

test-release: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

test-asan: deps
	cmake -S . -B $(ASAN_DIR) -G Ninja $(ASAN_CMAKE_FLAGS) $(CMAKE_FLAGS)
	cmake --build $(ASAN_DIR) -j $(JOBS)
	ctest --test-dir $(ASAN_DIR) --output-on-failure -j $(JOBS)

# A timing-sensitive test's check: the tests TESTS names (a ctest -R regex)
# REPEATS times (20) on two cores (CORES=A,B, else the last two) that a loop
# on each keeps busy, in the Release build.
REPEATS ?= 20
repeat-busy: build
	@tools/repeat-busy $(BUILD_DIR) '$(TESTS)' $(REPEATS) $(CORES)

# A Debian package of the game: build/kostickovna_<version>_<arch>.deb
package: build
	cmake --build $(BUILD_DIR) --target package

# The release tarball of the committed tree: build/kostickovna-<version>.tar.gz
dist: $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) --target dist

# Fuzzes the version note walker for FUZZ_SECONDS (60 by default).
fuzz: deps
	fuzz/run $(FUZZ_SECONDS)

# Start-up time and memory against a bare Qt window, and the core's benchmarks.
bench: build
	bench/run

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) build-fuzz

# Windows: the zip and the installer in build-windows/, built in Debian 13
# (directly there, elsewhere in a Debian 13 system through tools/debian);
# Qt for Windows is built once and cached (docs/windows.md).
WINDOWS_DIR ?= build-windows
QT_JOBS ?= $(JOBS)
ON_DEBIAN_13 := $(shell . /etc/os-release 2>/dev/null && [ "$$VERSION_ID" = 13 ] && echo yes)
# Set by tools/windows/in-debian: where the files to copy back go.
WINDOWS_EXPORT ?=
# ctest's options for the game's suite under Wine, e.g. -R AboutDialog.
WINDOWS_CTEST_ARGS ?=

windows-qt:
ifeq ($(ON_DEBIAN_13),yes)
	@tools/install-deps windows
	tools/windows/build-qt $(QT_JOBS)
else
	tools/windows/in-debian windows-qt QT_JOBS=$(QT_JOBS)
endif

windows:
ifeq ($(ON_DEBIAN_13),yes)
	@tools/install-deps windows
	JOBS=$(JOBS) QT_JOBS=$(QT_JOBS) tools/windows/build $(WINDOWS_DIR)
	@if [ -n "$(WINDOWS_EXPORT)" ]; then cp $(WINDOWS_DIR)/*-win64.zip $(WINDOWS_DIR)/*-setup.exe $(WINDOWS_EXPORT)/; fi
else
	tools/windows/in-debian windows JOBS=$(JOBS) QT_JOBS=$(QT_JOBS)
endif

# The Windows files and the game's suite cross-built, all run under Wine
# (tools/windows/test, docs/windows.md).
test-windows:
ifeq ($(ON_DEBIAN_13),yes)
	@$(MAKE) --no-print-directory windows WINDOWS_EXPORT=
	@status=0; JOBS=$(JOBS) QT_JOBS=$(QT_JOBS) WINDOWS_CTEST_ARGS='$(WINDOWS_CTEST_ARGS)' \
	  tools/windows/test $(WINDOWS_DIR) || status=$$?; \
	if [ -n "$(WINDOWS_EXPORT)" ]; then \
	  cp $(WINDOWS_DIR)/*-win64.zip $(WINDOWS_DIR)/*-setup.exe $(WINDOWS_EXPORT)/; \
	  if [ -d $(WINDOWS_DIR)/screenshots ]; then cp -r $(WINDOWS_DIR)/screenshots $(WINDOWS_EXPORT)/; fi; \
	fi; exit $$status
else
	tools/windows/in-debian test-windows JOBS=$(JOBS) QT_JOBS=$(QT_JOBS) WINDOWS_CTEST_ARGS="$(WINDOWS_CTEST_ARGS)"
endif

# tools/mutate's faults of the Windows code, each tried with the Windows
# tests it names; elsewhere than Debian 13, tools/mutate copies the tree and
# runs this target on the copy in a Debian 13 system (tools/debian 13 --here).
# MUTATE_ARGS: fault names, or tools/mutate's options.
MUTATE_ARGS ?=
mutate-windows:
ifeq ($(ON_DEBIAN_13),yes)
	@tools/install-deps windows
endif
	tools/mutate --windows --jobs $(JOBS) $(MUTATE_ARGS)

# The game's start-up under Wine against a bare Qt window built the same way.
bench-windows:
ifeq ($(ON_DEBIAN_13),yes)
	@$(MAKE) --no-print-directory windows WINDOWS_EXPORT=
	tools/windows/bench $(WINDOWS_DIR)
else
	tools/windows/in-debian bench-windows JOBS=$(JOBS) QT_JOBS=$(QT_JOBS)
endif
