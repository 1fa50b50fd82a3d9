/*
 * Hands the process arguments to MainMod::Main and returns its result.
 */
#include "app/application.h"

int main(int argc, char** argv) { return MainMod::Main(argc, argv); }
