#pragma once

// The program's entry: makes the application object, hands a second start over to the running
// instance, builds the one AppDelegate and runs the event loop with the start-up sequence on its
// first turn.
class KorvelApp {
public:
    KorvelApp() = delete;

    static int main(int argc, char* argv[]);
};
