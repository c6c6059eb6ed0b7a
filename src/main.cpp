#include "app/run.h"

int main(int argc, char** argv) { wordlark::run(argc, argv); }
