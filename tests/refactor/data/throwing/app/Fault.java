package app;

class Fault extends Exception {
    Fault(String message) {
        super(message);
    }
}
