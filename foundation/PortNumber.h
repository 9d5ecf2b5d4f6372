#pragma once

// A TCP port that a server listens on or a debugger connects to.
class PortNumber {
public:
    static constexpr int Lowest = 1;
    static constexpr int Highest = 65535;

    static constexpr bool isValid(int port) { return port >= Lowest && port <= Highest; }
};
