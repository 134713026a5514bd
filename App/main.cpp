/*
 * Hands the command line to KorvelApp and returns its exit code.
 */
#include "App/KorvelApp.h"

int main(int argc, char* argv[]) {
    return KorvelApp::main(argc, argv);
}
