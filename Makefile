BUILD_DIR := build
SANITIZE_DIR := build-sanitize
JOBS := $(shell nproc)

.PHONY: all setup configure build run package test bench format clean

all: build

setup:
	tools/setup.sh

configure: setup
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Only what the program needs (it pulls in its stand-ins and the page); the tests are left for make test.
run: configure
	cmake --build $(BUILD_DIR) --target wordlark -j $(JOBS)
	$(BUILD_DIR)/wordlark

# The Debian package of what the program needs, built from its installed tree: build/wordlark_<version>_<arch>.deb.
package: configure
	cmake --build $(BUILD_DIR) --target wordlark -j $(JOBS)
	cd $(BUILD_DIR) && cpack

# The unit tests run twice: in a build of their own with the sanitizers (any report fails them), and with
# every other suite in the main build, whose summary closes the run. The sanitized build is optimised as the
# main one is: unoptimised, the link extraction's property tests run past their time-out.
test: build
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWORDLARK_SANITIZE=ON
	cmake --build $(SANITIZE_DIR) --target unit_tests -j $(JOBS)
	status=0; \
	ctest --test-dir $(SANITIZE_DIR) -L unit --output-on-failure -j $(JOBS) || status=1; \
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) || status=1; \
	exit $$status

bench: build
	bench/run_all.sh $(BUILD_DIR)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)
