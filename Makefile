BUILD_DIR := build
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

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

bench: build
	bench/run_all.sh $(BUILD_DIR)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD_DIR)
