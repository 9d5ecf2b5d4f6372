package shop.app;

/** Hears of events by name. */
public interface Listener {
    void heard(String event, Object source);
}
