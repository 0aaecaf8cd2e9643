/*
 * Entry point: hands the arguments to run_application and returns its exit code.
 */
#include "startup/run_application.h"

int main(int argc, char** argv) { return tamrodel::run_application(argc, argv); }
