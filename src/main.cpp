#include "app/run.h"

int main(int argc, char** argv) { return wordlark::run(argc, argv); }
