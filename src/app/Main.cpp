// The game's program: tessaron [--profile DIR] [--server HOST[:PORT]] [--debug] [--help] [game arguments...]
#include "app/host/Host.h"

int main(int argc, char** argv) {
    return app::RunProgram(argc, argv);
}
