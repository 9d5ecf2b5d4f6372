package shop.app;

import java.util.ArrayList;
import java.util.List;

/** Hands events to its listeners in the order they came. */
public class EventBus {
    private final List<Listener> listeners = new ArrayList<Listener>();
    private int sent;

    public void subscribe(Listener listener) {
        listeners.add(listener);
    }

    public void publish(String event, Object source) {
        sent++;
        for (int i = 0; i < listeners.size(); i++) {
            listeners.get(i).heard(event, source);
        }
    }

    public void publish(String event) {
        publish(event, this);
    }

    public int sent() {
        return sent;
    }

    /** A listener that counts what it hears. */
    public static class Counting implements Listener {
        int count;
        String last;

        public void heard(String event, Object source) {
            count++;
            last = event;
        }
    }
}
