package app;

import javax.swing.event.ListDataEvent;
import javax.swing.event.ListDataListener;

public class Changes implements ListDataListener, Runnable {
    int count;

    public void intervalAdded(final ListDataEvent e) {
        count++;
    }

    public void intervalRemoved(ListDataEvent e) {
        count--;
    }

    public void contentsChanged(ListDataEvent e) {
    }

    public void run() {
        count = 0;
    }
}
